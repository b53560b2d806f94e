/*
 * Holds the active tool and converts between canvas and layer pixels for the engines. Both
 * conversions use the active panel's grid origin and the board scale, and report false when no
 * panel or board is there to supply them.
 */
#include "tools/tool_engine.h"

#include <cmath>

#include "brushes/digitizer.h"
#include "brushes/tool_settings.h"
#include "document/active_elements.h"
#include "document/element_base.h"

std::shared_ptr<TToolEngine> ActiveToolEngine;
std::shared_ptr<TTool> ActiveTool;

TSuperBoard* EditedBoard() {
  return ActivePanel ? ActivePanel->GetBoard() : nullptr;
}

namespace {

// Truncation toward zero, held inside int32 for a pen far off the grid.
int32_t Truncated(double v) {
  // The test is written in the negative so that NaN, which fails both comparisons, is caught too;
  // it ends as INT32_MIN.
  if (!(v > -2147483648.0 && v < 2147483648.0)) return v > 0 ? INT32_MAX : INT32_MIN;
  return static_cast<int32_t>(v);
}

}  // namespace

bool PenInPanelPixels(int32_t& x, int32_t& y, int32_t factor) {
  TSuperBoard* board = EditedBoard();
  if (!ActivePanel || !board || !Digitazer || board->scale == 0) return false;
  x = Truncated(factor * (Digitazer->x - ActivePanel->xBitmapGrid) / board->scale);
  y = Truncated(factor * (Digitazer->y - ActivePanel->yBitmapGrid) / board->scale);
  return true;
}

bool LayerToCanvas(double x, double y, int32_t factor, double& canvasX, double& canvasY) {
  TSuperBoard* board = EditedBoard();
  if (!ActivePanel || !board || factor == 0) return false;
  canvasX = board->scale / factor * x + ActivePanel->xBitmapGrid;
  canvasY = board->scale / factor * y + ActivePanel->yBitmapGrid;
  return true;
}
