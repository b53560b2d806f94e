/*
 * Keeps a line as two end markers and a handle at their midpoint, and drops points onto it at a
 * right angle. Press records the ends, and Drag places them anew from that record. ResetPosition,
 * Set and the snap finish with UpdateRuler, which derives the coordinate list and the midpoint
 * from the ends.
 */
#include "tools/line_ruler.h"

#include <cmath>

#include "document/active_elements.h"
#include "document/base_bitmap_layer.h"
#include "document/board_parameters.h"
#include "document/point_transforms.h"
#include "foundation/shortcuts.h"
#include "tools/tool_engine.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Ends closer than the limit are pushed apart by (step, step).
void KeepApart(TRulerMarker& a, TRulerMarker& b, double limit, double step) {
  // Only b moves: with both at (100, 100), a limit and step of 30 put b at (130, 130).
  if (std::hypot(a.x - b.x, a.y - b.y) < limit) b.Set(b.x + step, b.y + step);
}

}  // namespace

std::shared_ptr<TLineRuler> TLineRuler::Make() {
  auto ruler = std::make_shared<TLineRuler>();
  ruler->Marker1 = ruler->AddMarker(TRulerMarker::EMPTY);
  ruler->Marker2 = ruler->AddMarker(TRulerMarker::EMPTY);
  ruler->MarkerMove = ruler->AddMarker(TRulerMarker::MOVE);
  return ruler;
}

void TLineRuler::ResetPosition() {
  if (!ActivePanel || !WorkingLayer) return;
  // The panel's width scales both coordinates. At 1000 the main ruler runs from (300, 250) to
  // (500, 750) and any other stands upright at x = 600.
  const double w = double(ActivePanel->nTilesX) * WorkingLayer->tileSize;
  if (this == LineRuler.get()) {
    Marker1->Set(0.3 * w, 0.25 * w);
    Marker2->Set(0.5 * w, 0.75 * w);
  } else {
    Marker1->Set(0.6 * w, 0.25 * w);
    Marker2->Set(0.6 * w, 0.75 * w);
  }
  KeepApart(*Marker1, *Marker2, 3, 3);
  if (TSuperBoard* board = EditedBoard()) scaleBoardOld = board->scale;
  UpdateRuler();
}

void TLineRuler::UpdateRuler() {
  xy = {Marker1->x, Marker1->y, Marker2->x, Marker2->y};
  MarkerMove->Set((Marker1->x + Marker2->x) / 2, (Marker1->y + Marker2->y) / 2);
}

bool TLineRuler::Press(TRulerMarker& marker) {
  if (ControlKeyShortcut && ControlKeyShortcut->IsDown() && &marker == MarkerMove.get()) {
    // Snap to the nearest horizontal or vertical.
    const double angle =
        std::atan((Marker1->y - Marker2->y) / (Marker1->x - Marker2->x)) * 180 / kPi;
    const double d = AngleToNearestRightAngle(angle);
    if (d != 0) {
      // Both ends turn about the same midpoint because UpdateRuler moves it only after the second
      // turn.
      TransformPosition(Marker1->x, Marker1->y, MarkerMove->x, MarkerMove->y, 0, 0, d, 0);
      TransformPosition(Marker2->x, Marker2->y, MarkerMove->x, MarkerMove->y, 0, 0, d, 0);
      UpdateRuler();
    }
    return false;
  }
  xM1 = Marker1->x, yM1 = Marker1->y, xM2 = Marker2->x, yM2 = Marker2->y;
  return true;
}

void TLineRuler::Drag(TRulerMarker& marker, double dx, double dy) {
  if (&marker == Marker1.get()) {
    // The offset counts from the press, not from the last call: an end at 100 with dx 5 and then 8
    // lands on 108.
    Marker1->Set(xM1 + dx, yM1 + dy);
  } else if (&marker == Marker2.get()) {
    Marker2->Set(xM2 + dx, yM2 + dy);
  } else if (&marker == MarkerMove.get()) {
    Marker1->Set(xM1 + dx, yM1 + dy);
    Marker2->Set(xM2 + dx, yM2 + dy);
  }
  KeepApart(*Marker1, *Marker2, 30, 30);
}

void TLineRuler::Project(double x, double y, double& px, double& py) {
  const double x1 = Marker1->x, y1 = Marker1->y, x2 = Marker2->x, y2 = Marker2->y;
  // The line is a*x + b*y = c, and d fixes the perpendicular through the point. For ends (0, 0)
  // and (10, 0) and the point (4, 3), b = -10, d = 40 and e = 100, which gives (4, 0). Nothing
  // limits the result to the stretch between the ends.
  const double a = y2 - y1, b = x1 - x2, c = a * x1 + b * y1, d = a * y - b * x;
  const double e = a * a + b * b;
  // Coinciding ends have no direction, so the first end is the answer.
  if (e == 0) {
    px = x1, py = y1;
    return;
  }
  px = (a * c - b * d) / e;
  py = (b * c + a * d) / e;
}

void TLineRuler::Set(double x1, double y1, double x2, double y2,
                     const std::shared_ptr<TBaseBitmapLayer>& layer) {
  WorkingLayer = layer;
  // The ends are taken exactly as given, without KeepApart.
  Marker1->Set(x1, y1);
  Marker2->Set(x2, y2);
  hiden = 0;
  UpdateRuler();
}

std::vector<TBrushPointRef> TLineRuler::GetAllBrushPoints() {
  std::vector<TBrushPointRef> points;
  for (const TRulerMarkerRef& end : {Marker1, Marker2}) {
    auto p = std::make_shared<TBrushPoint>();
    p->Make(end->x, end->y);
    p->pressure = 1.0;
    points.push_back(p);
  }
  return points;
}

void TLineRuler::DrawKind(int32_t) {
  DrawEnd(*Marker1);
  DrawEnd(*Marker2);
}
