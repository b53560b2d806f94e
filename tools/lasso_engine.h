// The lasso: a freehand outline, a polygon of clicked vertices or a
// rectangle, shown while drawn and turned by the polygon rasterizer into an
// area that replaces the selection, or is added to or taken from it. A drag
// inside the selection moves it. The outline is kept as opaque pixels in
// per-tile pixmaps at four zoom levels, drawn as one image per visible tile.
#pragma once

#include <memory>
#include <vector>

#include "brushes/brush_point.h"
#include "document/selection.h"
#include "tools/tool_engine.h"

class TLassoTool;

class TLassoEngine : public TToolEngine {
 public:
  static constexpr int32_t IDLE = 0, SELECTING = 1, MOVE_SELECTION = 2;

  std::shared_ptr<TLassoTool> LassoTool;
  std::vector<TBrushPointRef> Points;          // the outline's vertices, panel pixels
  TBrushPointRef PreviousPoint;                // the last vertex (a rectangle's fixed corner)
  std::vector<TBrushPointRef> PointsToCursor;  // the rubber band
  std::vector<std::vector<TSelectionTileRef>> Tiles;  // [column][row]
  int32_t addToSelection = 0, subtractFromSelection = 0;
  int32_t xMouse = 0, yMouse = 0;  // canvas position of a selection move's press
  int64_t timeClicked = 0;
  int32_t mode = 0;  // 0 free hand, 1 polygon, 2 rectangle
  int64_t timeOld = 0;
  int32_t reverse = 0;
  int32_t state = IDLE;

  int32_t Logic() override;
  int32_t Draw() override;
  // Keeps the settings (not the layer); a selection on another panel than
  // the active one is dropped without undo; key hits are flushed.
  virtual int32_t Init(const std::shared_ptr<TLassoTool>& tool,
                       const std::shared_ptr<TBaseBitmapLayer>& layer);
  virtual void AddStartingPoint();
  virtual void Reset();
  // Marks the panel pixel in the outline's tiles.
  virtual void WritePointToTile(int32_t x, int32_t y);
  // Drops the drawable images of the outline's tiles (after a zoom change).
  virtual void DeleteTileImages();

 private:
  void SelectingStep();
  void MoveStep();
  void FinishOutline();
  // The rectangle's corners from the fixed corner to the pointer.
  void RectangleCorners(const TBrushPoint& p, int32_t& x1, int32_t& y1, int32_t& x2,
                        int32_t& y2) const;
};

extern std::shared_ptr<TLassoEngine> LassoEngine;
