/*
 * Collects an outline from the pointer and hands it to the polygon rasterizer, whose mask then
 * changes the selection. Logic starts an outline or a move on a press, and later calls go to
 * SelectingStep or MoveStep until the state is IDLE again. Vertices gather in Points while the
 * same edges are marked as pixels in Tiles, which Draw shows together with the rubber band.
 * FinishOutline has to run before Reset, because Reset clears both the vertices and the add and
 * subtract flags.
 */
#include "tools/lasso_engine.h"

#include <algorithm>
#include <cmath>

#include "brushes/digitizer.h"
#include "brushes/other_tool_settings.h"
#include "document/active_elements.h"
#include "document/rasterizer.h"
#include "document/view_state.h"
#include "foundation/input_state.h"
#include "foundation/run_log.h"
#include "foundation/shortcuts.h"
#include "platform/canvas_painter.h"
#include "platform/system.h"
#include "raster/pixmap_pools.h"

std::shared_ptr<TLassoEngine> LassoEngine;

namespace {

TBrushPointRef PointAt(double x, double y) {
  auto p = std::make_shared<TBrushPoint>();
  p->Make(x, y);
  return p;
}

bool Held(const TShortCutRef& shortcut) {
  return shortcut && shortcut->IsDown() == 1;
}

}  // namespace

int32_t TLassoEngine::Init(const std::shared_ptr<TLassoTool>& tool,
                           const std::shared_ptr<TBaseBitmapLayer>&) {
  LassoTool = tool;
  if (Selection && Selection->GetPanel() != ActivePanel.get()) Selection->Reset();
  FlushKeysBuffered();
  return 0;
}

void TLassoEngine::Reset() {
  addToSelection = subtractFromSelection = 0;
  Points.clear();
  PointsToCursor.clear();
  // The tile pixmaps are made in PanelBuffer, so the tiles are dropped together with the rewind;
  // kept longer, they would show whatever the next user writes there. The state is left for the
  // caller to set.
  Tiles.clear();
  PreviousPoint = nullptr;
  if (PanelBuffer) PanelBuffer->ResetPosition();
  memoryUsage = 0;
}

void TLassoEngine::AddStartingPoint() {
  // Needs an active panel and a current xDigitazer and yDigitazer, both of which Logic sees to.
  // The add and subtract flags are set before this call and are not touched here.
  PreviousPoint = PointAt(xDigitazer, yDigitazer);
  Points.push_back(PreviousPoint);
  Tiles.assign(size_t(std::max(ActivePanel->nTilesX, 0)),
               std::vector<TSelectionTileRef>(size_t(std::max(ActivePanel->nTilesY, 0))));
  if (PanelBuffer) PanelBuffer->ResetPosition();
  WritePointToTile(int32_t(PreviousPoint->x), int32_t(PreviousPoint->y));
  // The mode is copied once per outline, so a changed setting takes effect at the next one.
  mode = LassoToolSettings ? LassoToolSettings->mode : 0;
  ShowSelectionLine = 1;
}

void TLassoEngine::WritePointToTile(int32_t x, int32_t y) {
  // Negative values must go before the division, which rounds towards zero and would put them in
  // column or row 0.
  if (x < 0 || y < 0 || !ActivePanel) return;
  const int32_t column = x / pixmapTileSize, row = y / pixmapTileSize;
  if (column >= ActivePanel->nTilesX || row >= ActivePanel->nTilesY) return;
  if (size_t(column) >= Tiles.size() || size_t(row) >= Tiles[size_t(column)].size()) return;
  TSelectionTileRef& tile = Tiles[size_t(column)][size_t(row)];
  if (!tile) {
    tile = std::make_shared<TSelectionTile>();
    tile->MakePixmaps(*PanelBuffer);
  }
  // Each level halves the position inside the tile: u = 13 marks pixels 13, 6, 3 and 1.
  const int32_t u = x % pixmapTileSize, v = y % pixmapTileSize;
  const TPixmapRef levels[4] = {tile->Pixmap100percent, tile->Pixmap50percent,
                                tile->Pixmap25percent, tile->Pixmap12percent};
  for (int32_t level = 0; level < 4; level++)
    levels[level]->WritePixel(u >> level, v >> level, 0xFFFFFFFFu);
  // The drawable image no longer matches the pixels, so it is dropped.
  tile->Image = nullptr;
}

void TLassoEngine::DeleteTileImages() {
  for (auto& column : Tiles)
    for (auto& tile : column)
      if (tile) tile->Image = nullptr;
}

int32_t TLassoEngine::Logic() {
  TSuperBoard* board = EditedBoard();
  if (ActivePanel && board && board->scale != 0 && Digitazer && Selection) {
    PenInPanelPixels(xDigitazer, yDigitazer);
    if (state == IDLE && Mouse.h1 == 1) {
      // The order of these cases matters. Without a mask a press starts a new outline whatever
      // keys are held; the add and subtract keys come before the move, so holding one lets an
      // outline begin inside the selection.
      if (!Selection->MPixmap) {
        Selection->Panel = ActivePanel;
        AddStartingPoint();
        state = SELECTING;
      } else if (Held(AddToSelectionShortcut)) {
        addToSelection = 1;
        AddStartingPoint();
        state = SELECTING;
      } else if (Held(SubtractFromSelectionShortcut)) {
        subtractFromSelection = 1;
        AddStartingPoint();
        state = SELECTING;
      } else if (Mouse.b1 == 1 && Selection->PointInsideMask(xDigitazer, yDigitazer)) {
        // The press is kept in canvas pixels, unlike the outline's points; MoveStep divides by the
        // zoom at the end.
        xMouse = int32_t(Digitazer->x);
        yMouse = int32_t(Digitazer->y);
        state = MOVE_SELECTION;
      } else {
        Reset();
        Selection->Reset();
        AddStartingPoint();
        state = SELECTING;
      }
    } else if (state == SELECTING) {
      SelectingStep();
    } else if (state == MOVE_SELECTION) {
      MoveStep();
    }
  }
  // Set on each call, even when there is no panel or pen.
  ready = state == IDLE ? 1 : 0;
  return 0;
}

void TLassoEngine::RectangleCorners(const TBrushPoint& p, int32_t& x1, int32_t& y1, int32_t& x2,
                                    int32_t& y2) const {
  // Sorting makes the drag direction irrelevant, and fractions are cut: a fixed corner (40.6,
  // 10.2) and a pointer at (12.9, 30.7) give 12, 10, 40, 30.
  x1 = int32_t(std::min(PreviousPoint->x, p.x));
  y1 = int32_t(std::min(PreviousPoint->y, p.y));
  x2 = int32_t(std::max(PreviousPoint->x, p.x));
  y2 = int32_t(std::max(PreviousPoint->y, p.y));
}

void TLassoEngine::SelectingStep() {
  if (EscapeKeyHit != 0) {
    Reset();
    state = IDLE;
    Selection->Set(nullptr, 0, 0, nullptr, 0, 1);
    return;
  }
  const TBrushPointRef p = PointAt(xDigitazer, yDigitazer);
  const bool clicked = Mouse.h1 == 1;
  if (mode == 2) {
    // PreviousPoint stays the fixed corner throughout. The fifth point repeats the first so that
    // Draw closes the frame.
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    RectangleCorners(*p, x1, y1, x2, y2);
    PointsToCursor = {PointAt(x1, y1), PointAt(x2, y1), PointAt(x2, y2), PointAt(x1, y2),
                      PointAt(x1, y1)};
  } else {
    // Switching between free hand and polygon in mid-outline keeps the vertices, since both modes
    // append to Points.
    if (LassoModeShortcut && LassoModeShortcut->IsHit()) mode = mode == 0 ? 1 : 0;
    const double dx = p->x - PreviousPoint->x, dy = p->y - PreviousPoint->y;
    const double d = std::sqrt(dx * dx + dy * dy);
    // Moves shorter than five panel pixels add no vertex. The test also keeps d away from 0 in the
    // divisions below.
    if (d >= 5.0) {
      const double x0 = PreviousPoint->x, y0 = PreviousPoint->y;
      if (mode == 0) {
        // Every whole step of the edge is drawn; the first step at or past
        // the pointer becomes the next vertex.
        double t = 0;
        // With d = 7.5 the loop marks steps 0 to 7 and leaves t at 8, so the new vertex lies half
        // a pixel past the pointer. It is marked as step 0 of the next edge.
        for (; t < d; t += 1) WritePointToTile(int32_t(x0 + t / d * dx), int32_t(y0 + t / d * dy));
        PreviousPoint = PointAt(x0 + t / d * dx, y0 + t / d * dy);
        Points.push_back(PreviousPoint);
      } else if (!clicked) {
        // Until a click only the rubber band follows the pointer; the tiles and Points stay as
        // they are.
        PointsToCursor = {PreviousPoint, p};
      } else {
        for (double t = 0; t < d; t += 1)
          WritePointToTile(int32_t(x0 + t / d * dx), int32_t(y0 + t / d * dy));
        PreviousPoint = p;
        Points.push_back(p);
      }
    }
  }
  bool finished;
  if (mode == 1) {
    const int64_t now = Millisecs();
    finished = EnterKeyHit != 0;
    if (clicked) {
      // Clicks at 1000 and 1300 ms end the polygon, clicks at 1000 and 1400 ms do not. The press
      // that starts the outline is not timed.
      finished = finished || now - timeClicked < 350;
      timeClicked = now;
    }
  } else {
    // Free hand and rectangle end when the button is released.
    finished = Mouse.b1 == 0;
  }
  if (!finished) return;
  if (!Points.empty()) {
    if (mode == 2) {
      int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      RectangleCorners(*p, x1, y1, x2, y2);
      // Replaces the lone starting point with the four corners; the closing point of the rubber
      // band is not repeated here.
      Points = {PointAt(x1, y1), PointAt(x2, y1), PointAt(x2, y2), PointAt(x1, y2)};
    }
    FinishOutline();
  }
  Reset();
  state = IDLE;
  FlushMouse();
}

void TLassoEngine::FinishOutline() {
  const int64_t start = Millisecs();
  RasterPolygon->Reset();
  // The rasterizer gets its own copy of the list, as Reset empties Points right afterwards.
  RasterPolygon->SetPoints(std::make_shared<TBrushPointArray>(Points));
  RasterPolygon->MakeAreaMask(TransformBuffer.get(), 1);
  // Without a fill pixmap the selection stays as it was.
  if (TPixmapRef mask = RasterPolygon->FillPixmap) {
    const int32_t antialias = LassoTool ? LassoTool->antialiasing : 0;
    const int32_t x = RasterPolygon->xArea, y = RasterPolygon->yArea;
    if (addToSelection == 1)
      Selection->Add(mask, x, y, ActivePanel.get(), antialias);
    else if (subtractFromSelection == 1)
      Selection->Subtract(mask, x, y, ActivePanel.get(), antialias);
    else
      Selection->Set(mask, x, y, ActivePanel.get(), antialias, 1);
  }
  DebugLine("making area time:", Millisecs() - start);
}

void TLassoEngine::MoveStep() {
  if (Mouse.b1 == 1) {
    // While the button is held only the offset in canvas pixels changes; the mask itself is placed
    // once, on release.
    Selection->dxMove = int32_t(Digitazer->x - xMouse);
    Selection->dyMove = int32_t(Digitazer->y - yMouse);
    return;
  }
  if (Selection->dxMove != 0 || Selection->dyMove != 0) {
    const double scale = EditedBoard()->scale;
    const TPixmapRef mask = Selection->MPixmap;
    // The offset is turned into panel pixels: x = 100 dragged by 30 at scale 2 becomes 115. A
    // press without movement skips this and sets nothing.
    Selection->Set(mask, int32_t(Selection->x + Selection->dxMove / scale),
                   int32_t(Selection->y + Selection->dyMove / scale), Selection->GetPanel(),
                   Selection->antialiasing, 1);
    Selection->dxMove = Selection->dyMove = 0;
  }
  state = IDLE;
}

int32_t TLassoEngine::Draw() {
  TSuperBoard* board = EditedBoard();
  if (state != SELECTING || !ActivePanel || !board) return 0;
  SetSelectionLinePulseColor(timeOld, reverse);
  DrawSelectionTiles(Tiles, *ActivePanel, 0, 0);
  const double scale = board->scale;
  const double gx = ActivePanel->xBitmapGrid, gy = ActivePanel->yBitmapGrid;
  // Starting at 1 means that an empty or one-point band draws nothing.
  for (size_t i = 1; i < PointsToCursor.size(); i++) {
    const TBrushPoint& a = *PointsToCursor[i - 1];
    const TBrushPoint& b = *PointsToCursor[i];
    MirroredDrawLine(float(gx + a.x * scale), float(gy + a.y * scale), float(gx + b.x * scale),
                     float(gy + b.y * scale));
  }
  // White and full alpha are put back for whatever is drawn next.
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(1);
  return 0;
}
