// The tool engine base: the behaviour of one bitmap or spline tool over time,
// stepped once per logic step (Logic) and drawing its feedback on the canvas
// once per repaint (Draw). Its settings live in a separate TTool; the engine
// keeps the layer it works on. Also the active engine and settings of the
// bitmap-layer mode, and the pen and board geometry every engine shares.
#pragma once

#include <cstdint>
#include <memory>

class TBaseBitmapLayer;
class TSuperBoard;
class TSuperPanel;
class TTool;

class TToolEngine {
 public:
  virtual ~TToolEngine() = default;
  // 0 while the engine cannot take interface events (a stroke still being
  // rendered, a lasso being drawn): the main loop drops gadget, menu, drop
  // and close events then.
  int32_t ready = 1;
  int32_t xDigitazer = 0, yDigitazer = 0;  // the pen in pixels of the working layer
  std::shared_ptr<TBaseBitmapLayer> WorkingLayer;
  int64_t memoryUsage = 0;

  // One logic step; the base does nothing.
  virtual int32_t Logic() { return 0; }
  // The canvas overlay; the base draws nothing.
  virtual int32_t Draw() { return 0; }
};

// The engine the bitmap-layer mode runs; null while none is chosen.
extern std::shared_ptr<TToolEngine> ActiveToolEngine;
// The settings of the tool in use on bitmap layers.
extern std::shared_ptr<TTool> ActiveTool;

// The board being edited (ActiveBoard), null when none is open.
TSuperBoard* EditedBoard();

// The pen (Digitazer) in pixels of the active panel, each
// Int(factor x (pen - grid origin) / board scale) truncated toward zero
// (factor: layer pixels per panel pixel). False, and x, y untouched, without
// an active panel or a board.
bool PenInPanelPixels(int32_t& x, int32_t& y, int32_t factor = 1);
// The canvas position of a position in layer pixels of the active panel:
// grid origin + position x board scale / factor. False without an active
// panel or a board.
bool LayerToCanvas(double x, double y, int32_t factor, double& canvasX, double& canvasY);
