/*
 * Hands both pixmaps to the shared PixmapsWriter, set up on first use, and blends only when it
 * accepts the placement.
 */
#include "widgets/base/paste_pixmap.h"

#include "raster/raster_compositing.h"
#include "raster/stroke_compositor.h"

void PastePixmap(const TPixmapRef& bottom, const TPixmapRef& top, int32_t x, int32_t y) {
  if (!bottom || !top || !bottom->pixels || !top->pixels) return;
  if (!PixmapsWriter) InitRasterCompositing();
  if (PixmapsWriter->SetPixmapOnPixmap(bottom, 0, 0, top, x, y)) PixmapsWriter->AlphaPaste();
}
