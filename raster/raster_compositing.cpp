/*
 * Fills the compositing globals for start-up: a stroke curve or writer object that is already set
 * is kept, so one may be installed beforehand, while the two blend functions are assigned again on
 * every call.
 */
#include "raster/raster_compositing.h"

#include "raster/alpha_curves.h"
#include "raster/blend_entry_points.h"
#include "raster/flood_fill.h"
#include "raster/same_size_operations.h"
#include "raster/stroke_compositor.h"

void InitRasterCompositing() {
  InitStrokeAlphaCurves();
  InitPixmapOperations();
  // Start-up picks the step curve instead when the current brush is one-tone.
  if (!StrokeAlphaCurve) StrokeAlphaCurve = LinearAlphaCurve;
  BlendOpaqueFunc = BlendPixmapsOpaque;
  BlendTransparentFunc = BlendPixmapsTransparent;
  if (!PixmapsWriter) PixmapsWriter = std::make_shared<TPixmapsWriteOptimized>();
  if (!SameSizePixmapsWriter)
    SameSizePixmapsWriter = std::make_shared<TPixmapsSameSizeWriteOptimized>();
}
