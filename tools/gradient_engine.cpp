/*
 * Runs a two-click state machine and paints the gradient on the second click. Logic stores the
 * start in panel pixels and moves to SET_DIRECTION; the next click reads the layer into a pixmap,
 * colours it and pastes it back. Draw uses the same state and start point to show the line in
 * between. The end colours are worked out anew on each call, so the colours at the second click
 * are the ones painted.
 */
#include "tools/gradient_engine.h"

#include "brushes/digitizer.h"
#include "brushes/other_tool_settings.h"
#include "brushes/painting_colors.h"
#include "document/active_elements.h"
#include "document/base_bitmap_layer.h"
#include "document/saved_bitmap.h"
#include "document/view_state.h"
#include "foundation/input_state.h"
#include "platform/canvas_painter.h"
#include "raster/color_adjustments.h"
#include "raster/pixmap_pools.h"
#include "tools/fill_source.h"

std::shared_ptr<TGradientEngine> GradientEngine;

namespace {

// The pointer at its whole canvas pixel, in panel pixels.
bool PointerInPanelPixels(int32_t& x, int32_t& y) {
  TSuperBoard* board = EditedBoard();
  if (!ActivePanel || !board || board->scale == 0 || !Digitazer) return false;
  // The pointer is cut to a whole canvas pixel before the grid offset and the zoom are removed:
  // pointer 250.7, grid 50 and scale 2 give 100.
  x = int32_t((int32_t(Digitazer->x) - ActivePanel->xBitmapGrid) / board->scale);
  y = int32_t((int32_t(Digitazer->y) - ActivePanel->yBitmapGrid) / board->scale);
  return true;
}

}  // namespace

int32_t TGradientEngine::Init(const std::shared_ptr<TGradientTool>& tool,
                              const std::shared_ptr<TBaseBitmapLayer>& layer) {
  GradientTool = tool;
  WorkingLayer = layer;
  FlushKeysBuffered();
  return 0;
}

int32_t TGradientEngine::Logic() {
  if (!GradientTool || !WorkingLayer || !PrimaryColor || !SecondaryColor) return 0;
  uint32_t a = uint32_t(PrimaryColor->RGBA), b = uint32_t(SecondaryColor->RGBA);
  int32_t alphaA = PrimaryColor->A, alphaB = SecondaryColor->A;
  // Colour and alpha both become 0. On an RGBA layer the step below then copies the low 24 bits of
  // a, so 0xFF204060 fades to 0x00204060.
  if (GradientTool->colorsKind == TGradientTool::PRIMARY_TO_TRANSPARENT) b = 0, alphaB = 0;
  if (alphaA == 0 && alphaB == 0) return 0;
  if (WorkingLayer->format == PF_RGBA8888) {
    // A transparent end keeps the hue of the other end.
    if (alphaA == 0)
      a = b & 0xFFFFFFu;
    else if (alphaB == 0)
      b = a & 0xFFFFFFu;
  } else {
    // Other formats get the bare alphas as their two end values, and the hue is dropped.
    a = uint32_t(alphaA);
    b = uint32_t(alphaB);
  }
  if (state == IDLE) {
    if (Mouse.h1 == 1 && PointerInPanelPixels(x1, y1)) state = SET_DIRECTION;
    return 0;
  }
  if (EscapeKeyHit != 0) {
    state = IDLE;
    return 0;
  }
  int32_t endX = 0, endY = 0;
  if (Mouse.h1 != 1 || !PointerInPanelPixels(endX, endY)) return 0;
  // A second click on the start pixel gives no direction, so it cancels.
  if (endX == x1 && endY == y1) {
    state = IDLE;
    return 0;
  }
  TBusyPointer busy;
  int32_t x0 = 0, y0 = 0;
  TPixmapRef pixmap =
      WorkingLayer->MakePixmapFromTiles(TBitmapTarget{PanelBuffer.get(), nullptr}, x0, y0, 0xA1);
  if (!pixmap || !pixmap->pixels) return 0;
  x2 = endX, y2 = endY;
  // Both points are shifted into the pixmap's own pixels: a start at 300 in a pixmap placed at 256
  // becomes 44.
  if (GradientTool->kind == TGradientTool::LINEAR)
    PixmapLinearGradient(pixmap, x1 - x0, y1 - y0, x2 - x0, y2 - y0, b, a);
  else if (GradientTool->kind == TGradientTool::RADIAL)
    PixmapRadialGradient(pixmap, x1 - x0, y1 - y0, x2 - x0, y2 - y0, b, a);
  WorkingLayer->PastePixmapComplete(pixmap, x0, y0, GradientTool->opacity, 1);
  state = IDLE;
  return 0;
}

int32_t TGradientEngine::Draw() {
  TSuperBoard* board = EditedBoard();
  if (state != SET_DIRECTION || !ActivePanel || !board || !Digitazer) return 0;
  // This reverses PointerInPanelPixels with the current grid and scale, so the line's start
  // follows a zoom.
  const double sx = ActivePanel->xBitmapGrid + x1 * board->scale;
  const double sy = ActivePanel->yBitmapGrid + y1 * board->scale;
  // A wide white line under a thin black one stays visible on light and dark pictures.
  SetLineWidth(3);
  SetDrawColor(255, 255, 255);
  MirroredDrawLine(sx, sy, Digitazer->x, Digitazer->y);
  SetLineWidth(1);
  SetDrawColor(0, 0, 0);
  MirroredDrawLine(sx, sy, Digitazer->x, Digitazer->y);
  SetDrawColor(255, 255, 255);
  return 0;
}
