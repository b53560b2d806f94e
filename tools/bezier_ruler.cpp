/*
 * Keeps a cubic curve in four point markers and offers it as a ruler for pen samples. Press stores
 * the points, Drag sets markers from that store plus the offset, and UpdateRuler rebuilds what
 * depends on them: the outline xy, the Spline and the places of the three handle markers. Project
 * searches the Spline, not the markers, so samples follow a moved marker only after UpdateRuler;
 * CurvePoint reads the markers directly. Set lays the same shape between two new ends.
 */
#include "tools/bezier_ruler.h"

#include <cmath>

#include "document/active_elements.h"
#include "document/base_bitmap_layer.h"
#include "document/point_transforms.h"
#include "foundation/input_state.h"
#include "foundation/numbers.h"
#include "tools/degrees.h"
#include "tools/tool_engine.h"

std::shared_ptr<TBezierRuler> TBezierRuler::Make() {
  auto ruler = std::make_shared<TBezierRuler>();
  ruler->MarkerFirst = ruler->AddMarker(TRulerMarker::EMPTY);
  ruler->MarkerP1 = ruler->AddMarker(TRulerMarker::EMPTY);
  ruler->MarkerP2 = ruler->AddMarker(TRulerMarker::EMPTY);
  ruler->MarkerEnd = ruler->AddMarker(TRulerMarker::EMPTY);
  ruler->MarkerMove = ruler->AddMarker(TRulerMarker::MOVE);
  ruler->MarkerScale = ruler->AddMarker(TRulerMarker::SCALE);
  ruler->MarkerRotate = ruler->AddMarker(TRulerMarker::ROTATE);
  // Only the four curve points get a place here; Spline and the three handles are filled in by
  // UpdateRuler.
  ruler->MarkerFirst->Set(50, 50);
  ruler->MarkerEnd->Set(200, 200);
  ruler->MarkerP1->Set(100, 50);
  ruler->MarkerP2->Set(200, 150);
  return ruler;
}

void TBezierRuler::CurvePoint(double t, double& x, double& y) const {
  BezierPointAt(MarkerFirst->x, MarkerFirst->y, MarkerP1->x, MarkerP1->y, MarkerP2->x, MarkerP2->y,
                MarkerEnd->x, MarkerEnd->y, t, x, y);
}

void TBezierRuler::ResetPosition() {
  TSuperPanel* panel = WorkingLayer ? WorkingLayer->GetPanel() : nullptr;
  if (!panel) return;
  // A tenth of the panel's width serves both axes: for a width of 1000, u is 100 and the curve
  // runs from (300, 700) to (700, 300).
  const double u = panel->nTilesX * WorkingLayer->tileSize / 10;
  MarkerFirst->Set(3 * u, 7 * u);
  MarkerEnd->Set(7 * u, 3 * u);
  MarkerP1->Set(3 * u, 5 * u);
  MarkerP2->Set(5 * u, 2 * u);
  Spline.SetCoords(MarkerFirst->x, MarkerFirst->y, MarkerP1->x, MarkerP1->y, MarkerEnd->x,
                   MarkerEnd->y, MarkerP2->x, MarkerP2->y);
  if (TSuperBoard* board = EditedBoard()) scaleBoardOld = board->scale;
  UpdateRuler();
}

void TBezierRuler::UpdateRuler() {
  TSuperBoard* board = ActivePanel ? ActivePanel->GetBoard() : nullptr;
  // Outline points keep a distance that stays the same on screen: at board scale 2 it is 2.5
  // canvas units instead of 5.
  const double spacing = board && board->scale != 0 ? 5 / board->scale : 5;
  xy = {MarkerFirst->x, MarkerFirst->y};
  // The limit lies a little above 1 so that rounding in the added float steps cannot drop t = 1. A
  // point nearer than spacing to the last kept one is skipped, the curve's end included.
  for (float t = 0.05f; t < 1.001f; t += 0.05f) {
    double x = 0, y = 0;
    CurvePoint(t, x, y);
    if (std::hypot(x - xy[xy.size() - 2], y - xy.back()) >= spacing) {
      xy.push_back(x);
      xy.push_back(y);
    }
  }
  Spline.SetCoords(MarkerFirst->x, MarkerFirst->y, MarkerP1->x, MarkerP1->y, MarkerEnd->x,
                   MarkerEnd->y, MarkerP2->x, MarkerP2->y);
  MarkerMove->Set((MarkerFirst->x + MarkerEnd->x) / 2, (MarkerFirst->y + MarkerEnd->y) / 2);
  // The handles stand in a row at a constant distance on screen: an image 20 wide at scale 2 gives
  // g = 12.5, so the scale handle sits 12.5 and the rotate handle 25 to the right of the middle.
  const double g = ((MarkerMove->Image ? MarkerMove->Image->width : 0) + 5) / CanvasScale();
  MarkerScale->Set(MarkerMove->x + g, MarkerMove->y);
  MarkerRotate->Set(MarkerMove->x + 2 * g, MarkerMove->y);
}

bool TBezierRuler::Press(TRulerMarker& marker) {
  xStart = marker.x, yStart = marker.y;
  xFirst = MarkerFirst->x, yFirst = MarkerFirst->y;
  xEnd = MarkerEnd->x, yEnd = MarkerEnd->y;
  xP1 = MarkerP1->x, yP1 = MarkerP1->y;
  xP2 = MarkerP2->x, yP2 = MarkerP2->y;
  return true;
}

void TBezierRuler::RestoreStoredPoints() {
  MarkerFirst->Set(xFirst, yFirst);
  MarkerEnd->Set(xEnd, yEnd);
  MarkerP1->Set(xP1, yP1);
  MarkerP2->Set(xP2, yP2);
}

void TBezierRuler::Drag(TRulerMarker& marker, double dx, double dy) {
  if (&marker == MarkerFirst.get() || &marker == MarkerEnd.get() || &marker == MarkerP1.get() ||
      &marker == MarkerP2.get()) {
    marker.Set(xStart + dx, yStart + dy);
  } else if (&marker == MarkerMove.get()) {
    marker.Set(xStart + dx, yStart + dy);
    MarkerFirst->Set(xFirst + dx, yFirst + dy);
    MarkerEnd->Set(xEnd + dx, yEnd + dy);
    MarkerP1->Set(xP1 + dx, yP1 + dy);
    MarkerP2->Set(xP2 + dx, yP2 + dy);
  } else if (&marker == MarkerScale.get() || &marker == MarkerRotate.get()) {
    // dx counts from the press, so the points first go back to where they were then; applied to
    // points already changed, the effect would pile up with each call. Only sideways movement
    // counts: 100 over a chord 200 long passes 0.5 for scaling, and 40 passes 20 for turning.
    RestoreStoredPoints();
    const double cx = (xFirst + xEnd) / 2, cy = (yFirst + yEnd) / 2;
    if (&marker == MarkerScale.get())
      TransformPositionList(Markers, cx, cy, 0, 0, 0,
                            dx / std::hypot(xEnd - xFirst, yEnd - yFirst));
    else
      TransformPositionList(Markers, cx, cy, 0, 0, dx / 2, 0);
  }
}

void TBezierRuler::Project(double x, double y, double& px, double& py) {
  Spline.GetCoords(Spline.GetInterpolationClosestToPoint(x, y), px, py);
}

void TBezierRuler::Set(double x1, double y1, double x2, double y2,
                       const std::shared_ptr<TBaseBitmapLayer>& layer) {
  WorkingLayer = layer;
  auto clockwise = [](double ax, double ay, double bx, double by) {
    return double(GetAngleBetweenPointsClockwise(float(ax), float(ay), float(bx), float(by)));
  };
  // The curve is turned and stretched as a whole: both control arms turn by dAngle and grow by
  // ratio. A chord going from 100 to 200 long makes an arm of 50 one of 100. All of this is
  // measured before the markers are set below, since the old points are gone after that.
  const double angleOld = clockwise(MarkerFirst->x, MarkerFirst->y, MarkerEnd->x, MarkerEnd->y);
  const double angleNew = clockwise(x1, y1, x2, y2);
  const double dAngle = AngleDistance(float(angleOld), float(angleNew));
  const double ratio = std::hypot(x2 - x1, y2 - y1) /
                       std::hypot(MarkerEnd->x - MarkerFirst->x, MarkerEnd->y - MarkerFirst->y);
  const double d1 = std::hypot(MarkerP1->x - MarkerFirst->x, MarkerP1->y - MarkerFirst->y);
  const double d2 = std::hypot(MarkerP2->x - MarkerEnd->x, MarkerP2->y - MarkerEnd->y);
  const double angleP1 =
      std::fmod(clockwise(MarkerFirst->x, MarkerFirst->y, MarkerP1->x, MarkerP1->y) + dAngle, 360);
  const double angleP2 =
      std::fmod(clockwise(MarkerEnd->x, MarkerEnd->y, MarkerP2->x, MarkerP2->y) + dAngle, 360);
  MarkerFirst->Set(x1, y1);
  MarkerEnd->Set(x2, y2);
  MarkerP1->Set(x1 + d1 * ratio * CosDegrees(angleP1), y1 + d1 * ratio * SinDegrees(angleP1));
  MarkerP2->Set(x2 + d2 * ratio * CosDegrees(angleP2), y2 + d2 * ratio * SinDegrees(angleP2));
  hiden = 0;
  UpdateRuler();
}

std::vector<TBrushPointRef> TBezierRuler::GetAllBrushPoints() {
  std::vector<TBrushPointRef> points;
  // Gives 101 points at equal steps of t, which are not equal distances along the curve.
  for (float t = 0; t < 1.001f; t += 0.01f) {
    double x = 0, y = 0;
    CurvePoint(t, x, y);
    auto p = std::make_shared<TBrushPoint>();
    p->Make(x, y);
    p->pressure = 1.0;
    points.push_back(p);
  }
  return points;
}

void TBezierRuler::DrawKind(int32_t mode) {
  if (mode == 0) {
    const bool dragP1 = state == EDITED && MarkerMouseOver == MarkerP1;
    const bool dragP2 = state == EDITED && MarkerMouseOver == MarkerP2;
    // A wide, pale white line goes first and a thin black one over it, so the control lines stand
    // out on dark and light pictures alike.
    for (int pass = 0; pass < 2; pass++) {
      const int c = pass == 0 ? 255 : 0;
      SetDrawColor(c, c, c);
      SetLineWidth(pass == 0 ? 3.0f : 1.0f);
      SetDrawAlpha(pass == 0 ? 0.3f : 0.5f);
      // While a control point is dragged its black line runs on through its
      // end, showing the tangent the end will have.
      if (pass == 1 && dragP1)
        DrawSegment(MarkerP1->x, MarkerP1->y,
                    MarkerFirst->x + 5000 * (MarkerFirst->x - MarkerP1->x),
                    MarkerFirst->y + 5000 * (MarkerFirst->y - MarkerP1->y));
      else
        DrawSegment(MarkerFirst->x, MarkerFirst->y, MarkerP1->x, MarkerP1->y);
      DrawSegment(MarkerP1->x, MarkerP1->y, MarkerP2->x, MarkerP2->y);
      if (pass == 1 && dragP2)
        DrawSegment(MarkerP2->x, MarkerP2->y, MarkerEnd->x + 5000 * (MarkerEnd->x - MarkerP2->x),
                    MarkerEnd->y + 5000 * (MarkerEnd->y - MarkerP2->y));
      else
        DrawSegment(MarkerP2->x, MarkerP2->y, MarkerEnd->x, MarkerEnd->y);
    }
    SetLineWidth(1);
  }
  DrawEnd(*MarkerFirst);
  DrawEnd(*MarkerEnd);
}
