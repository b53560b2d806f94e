/*
 * Runs the part of a ruler that does not depend on its shape: placing, hovering, dragging,
 * projecting and drawing. Logic turns the pen into layer pixels, picks the marker under it, and
 * moves between IDLE and EDITED as Press accepts a drag and the button is let go. The kind's Drag
 * changes the geometry, UpdateRuler rebuilds from it, and the projection comes last so that it
 * sees the result. Draw reads the state Logic left behind and maps layer positions to the canvas
 * through LayerToCanvas.
 */
#include "tools/super_ruler.h"

#include <cmath>

#include "brushes/digitizer.h"
#include "document/active_elements.h"
#include "document/base_bitmap_layer.h"
#include "document/view_state.h"
#include "foundation/input_state.h"
#include "foundation/shortcuts.h"
#include "tools/bezier_ruler.h"
#include "tools/ellipse_ruler.h"
#include "tools/line_ruler.h"
#include "tools/tool_engine.h"

std::shared_ptr<TLineRuler> LineRuler;
std::shared_ptr<TEllipseRuler> EllipseRuler;
std::shared_ptr<TBezierRuler> BezierRuler;
std::shared_ptr<TLineRuler> MirrorLineRuler;
TSuperRulerRef ActiveRuler;

void MakeRulers() {
  if (!LineRuler) LineRuler = TLineRuler::Make();
  if (!EllipseRuler) EllipseRuler = TEllipseRuler::Make();
  if (!BezierRuler) BezierRuler = TBezierRuler::Make();
  if (!MirrorLineRuler) MirrorLineRuler = TLineRuler::Make();
}

TRulerMarkerRef TSuperRuler::AddMarker(int32_t kind) {
  auto marker = std::make_shared<TRulerMarker>();
  marker->Make(kind);
  Markers.push_back(marker);
  return marker;
}

double TSuperRuler::CanvasScale() const {
  TSuperBoard* board = EditedBoard();
  return board && WorkingLayer && WorkingLayer->tileSizeFactor != 0
             ? board->scale / WorkingLayer->tileSizeFactor
             : 1.0;
}

int32_t TSuperRuler::Logic(const std::shared_ptr<TBaseBitmapLayer>& layer) {
  TSuperBoard* board = EditedBoard();
  if (!layer || !ActivePanel || !board || board->scale == 0 || !Digitazer) return 0;
  // Another layer of the same panel does not take over: the ruler keeps its layer, and its place,
  // until that layer has no group or the panel changes.
  if (!WorkingLayer || !WorkingLayer->GetLayersGroup() ||
      WorkingLayer->GetPanel() != layer->GetPanel()) {
    WorkingLayer = layer;
    ResetPosition();
  }
  const double factor = WorkingLayer->tileSizeFactor;
  // The inverse of LayerToCanvas: a pen 30 canvas pixels right of the grid origin, at board scale
  // 2 and factor 4, is at layer x 60.
  xDigitazer = (Digitazer->x - ActivePanel->xBitmapGrid) / board->scale * factor;
  yDigitazer = (Digitazer->y - ActivePanel->yBitmapGrid) / board->scale * factor;
  if (state == IDLE) {
    if (HideRulerShortcut && HideRulerShortcut->IsHit()) hiden = (hiden + 1) % 3;
    MarkerMouseOver = nullptr;
    // The loop has no early exit, so where handles overlap the last one in Markers wins, which is
    // also the one drawn on top.
    for (const TRulerMarkerRef& marker : Markers)
      if (marker->DigitazerOver(xDigitazer, yDigitazer, CanvasScale())) MarkerMouseOver = marker;
    if (MarkerMouseOver && Mouse.b1 == 1 && hiden == 0 && Press(*MarkerMouseOver)) {
      xMouse = xDigitazer;
      yMouse = yDigitazer;
      state = EDITED;
    }
  } else if (Mouse.b1 == 1) {
    // The offset runs from the press, not from the last step, so Drag has to apply it to the
    // values Press stored, or the movement would add up.
    const double dx = xDigitazer - xMouse, dy = yDigitazer - yMouse;
    if ((std::fabs(dx) > 0.01 || std::fabs(dy) > 0.01) && MarkerMouseOver) {
      Drag(*MarkerMouseOver, dx, dy);
      UpdateRuler();
    }
  } else {
    state = IDLE;
  }
  // scaleBoardOld moves only on a rebuild, so small zoom steps add up: 1.0 to 1.06 does nothing,
  // and 1.12 then rebuilds.
  if (std::fabs(board->scale - scaleBoardOld) > 0.1) {
    UpdateRuler();
    scaleBoardOld = board->scale;
  }
  CalculateProjectedPoint(xDigitazer, yDigitazer);
  return 0;
}

void TSuperRuler::CalculateProjectedPoint(double x, double y) {
  double px = x, py = y;
  Project(x, y, px, py);
  if (!std::isfinite(px) || !std::isfinite(py)) px = x, py = y;
  xProjected = px;
  yProjected = py;
}

TBrushPointRef TSuperRuler::GetProjectedBrushPoint(const TBrushPoint& point) {
  // The result passes through xProjected and yProjected, so a call also moves the dot that Draw
  // shows.
  CalculateProjectedPoint(point.x, point.y);
  auto copy = std::make_shared<TBrushPoint>(point);
  copy->x = xProjected;
  copy->y = yProjected;
  return copy;
}

void TSuperRuler::DrawSegment(double x1, double y1, double x2, double y2) const {
  double ax = 0, ay = 0, bx = 0, by = 0;
  const int32_t factor = WorkingLayer->tileSizeFactor;
  if (!LayerToCanvas(x1, y1, factor, ax, ay) || !LayerToCanvas(x2, y2, factor, bx, by)) return;
  MirroredDrawLine(ax, ay, bx, by);
}

void TSuperRuler::DrawDot(double x, double y, double w) const {
  double cx = 0, cy = 0;
  if (!LayerToCanvas(x, y, WorkingLayer->tileSizeFactor, cx, cy)) return;
  MirroredDrawOval(cx - w / 2, cy - w / 2, w, w);
}

void TSuperRuler::DrawEnd(const TRulerMarker& end) const {
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(0.3f);
  DrawDot(end.x, end.y, 6);
  SetDrawColor(0, 0, 0);
  SetDrawAlpha(0.5f);
  DrawDot(end.x, end.y, 4);
}

void TSuperRuler::DrawOutline() const {
  for (size_t i = 2; i + 1 < xy.size(); i += 2) DrawSegment(xy[i - 2], xy[i - 1], xy[i], xy[i + 1]);
}

void TSuperRuler::Draw(int32_t mode) {
  if (!WorkingLayer || !WorkingLayer->GetLayersGroup() || !ActivePanel) return;
  const bool mirrorLine = this == static_cast<TSuperRuler*>(MirrorLineRuler.get());
  if (hiden == 0 || hiden == 1) {
    const float al = mode == 0 ? (hiden == 0 ? 0.6f : 0.4f) : (hiden == 0 ? 0.3f : 0.2f);
    // The wide white pass goes first so that the thin dark line lies on a light edge; shown and
    // idle, they use alpha 0.48 and 0.6.
    SetDrawAlpha(0.8f * al);
    SetLineWidth(3);
    SetDrawColor(255, 255, 255);
    DrawOutline();
    SetDrawAlpha(al);
    SetLineWidth(1);
    if (mirrorLine)
      SetDrawColor(0, 128, 0);
    else
      SetDrawColor(0, 0, 0);
    DrawOutline();
  }
  if (mode == 0) {
    if (hiden == 0 && state == IDLE) {
      SetDrawColor(255, 255, 255);
      SetDrawAlpha(0.6f);
      for (const TRulerMarkerRef& marker : Markers) {
        double cx = 0, cy = 0;
        if (LayerToCanvas(marker->x, marker->y, WorkingLayer->tileSizeFactor, cx, cy))
          marker->Draw(cx, cy);
      }
    }
    double cx = 0, cy = 0;
    const double s = CanvasScale();
    // LayerToCanvas has to stand before the range tests because it fills cx and cy. tileSize is in
    // layer pixels, so s turns the grid's extent into canvas pixels.
    if (!MarkerMouseOver && !mirrorLine &&
        LayerToCanvas(xProjected, yProjected, WorkingLayer->tileSizeFactor, cx, cy) &&
        cx >= ActivePanel->xBitmapGrid &&
        cx <= ActivePanel->xBitmapGrid + ActivePanel->nTilesX * WorkingLayer->tileSize * s &&
        cy >= ActivePanel->yBitmapGrid &&
        cy <= ActivePanel->yBitmapGrid + ActivePanel->nTilesY * WorkingLayer->tileSize * s) {
      SetDrawAlpha(1);
      SetDrawColor(255, 255, 255);
      MirroredDrawOval(cx - 3, cy - 3, 6, 6);
      SetDrawColor(255, 0, 0);
      MirroredDrawOval(cx - 2, cy - 2, 4, 4);
    }
  }
  if (hiden == 0) DrawKind(mode);
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(1);
  SetLineWidth(1);
}
