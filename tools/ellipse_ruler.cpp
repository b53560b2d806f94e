/*
 * Keeps an ellipse as a centre, two half axes and an angle, and derives the outline, the markers
 * and the snapped pen positions from them. PolarPoint is the common path: the outline, Project and
 * GetAllBrushPoints all ask it for the ellipse point in a given direction. Press records the
 * values a drag starts from and Drag computes new ones from those. Drag changes only the numbers;
 * outline and markers follow when UpdateRuler runs.
 */
#include "tools/ellipse_ruler.h"

#include <algorithm>
#include <cmath>

#include "document/active_elements.h"
#include "document/base_bitmap_layer.h"
#include "foundation/numbers.h"
#include "foundation/shortcuts.h"
#include "tools/degrees.h"
#include "tools/tool_engine.h"

// Press and Drag recognise a marker by comparing its address with these members, so each member
// must stay the object that AddMarker returned.
std::shared_ptr<TEllipseRuler> TEllipseRuler::Make() {
  auto ruler = std::make_shared<TEllipseRuler>();
  ruler->MarkerA1 = ruler->AddMarker(TRulerMarker::EMPTY);
  ruler->MarkerA2 = ruler->AddMarker(TRulerMarker::EMPTY);
  ruler->MarkerB1 = ruler->AddMarker(TRulerMarker::EMPTY);
  ruler->MarkerB2 = ruler->AddMarker(TRulerMarker::EMPTY);
  ruler->MarkerMove = ruler->AddMarker(TRulerMarker::MOVE);
  ruler->MarkerScale = ruler->AddMarker(TRulerMarker::SCALE);
  ruler->MarkerRotate = ruler->AddMarker(TRulerMarker::ROTATE);
  return ruler;
}

// The polar form of the ellipse, with the double angle in place of squared sines and cosines. For
// axes 50 and 30 it gives 50 at fi = angle and 30 at a right angle to it.
double TEllipseRuler::CalculateRadiousAtAngle(double fi, double axisA, double axisB) const {
  return std::sqrt(2.0) * axisA * axisB /
         std::sqrt((axisB * axisB - axisA * axisA) * CosDegrees(2 * fi - 2 * angle) +
                   axisA * axisA + axisB * axisB);
}

void TEllipseRuler::PolarPoint(double fi, double& x, double& y) const {
  const double r = CalculateRadiousAtAngle(fi, a, b);
  x = xCenter + r * CosDegrees(fi);
  y = yCenter + r * SinDegrees(fi);
}

void TEllipseRuler::ResetPosition() {
  TSuperPanel* panel = WorkingLayer ? WorkingLayer->GetPanel() : nullptr;
  if (!panel) return;
  const int32_t w = panel->nTilesX * WorkingLayer->tileSize;
  xCenter = w / 2;
  yCenter = panel->nTilesY * WorkingLayer->tileSize / 2;
  // Starts as a circle a quarter of the grid's width in radius, but never below 20.
  a = std::max(w / 4, 20);
  b = a;
  if (TSuperBoard* board = EditedBoard()) scaleBoardOld = board->scale;
  UpdateRuler();
}

void TEllipseRuler::UpdateRuler() {
  TSuperBoard* board = ActivePanel ? ActivePanel->GetBoard() : nullptr;
  // Outline points lie at least 5 canvas pixels apart whatever the zoom: at scale 0.5 that is 10
  // layer units.
  const double spacing = board && board->scale != 0 ? 5 / board->scale : 5;
  double x = 0, y = 0;
  PolarPoint(0, x, y);
  // The list is flat, x and y in turn, so the last kept point is its last two numbers. The first
  // point is not repeated at the end.
  xy = {x, y};
  for (double fi = 1; fi < 359.99; fi += 1) {
    PolarPoint(fi, x, y);
    if (std::hypot(x - xy[xy.size() - 2], y - xy.back()) >= spacing) {
      xy.push_back(x);
      xy.push_back(y);
    }
  }
  // Here t is the ellipse's parameter, not a polar angle: 0 and 180 give the ends of axis a, 90
  // and 270 those of axis b.
  auto axisPoint = [this](double t, TRulerMarker& m) {
    m.Set(xCenter + a * CosDegrees(t) * CosDegrees(angle) - b * SinDegrees(t) * SinDegrees(angle),
          yCenter + a * CosDegrees(t) * SinDegrees(angle) + b * SinDegrees(t) * CosDegrees(angle));
  };
  axisPoint(0, *MarkerA1);
  axisPoint(180, *MarkerA2);
  axisPoint(90, *MarkerB1);
  axisPoint(270, *MarkerB2);
  MarkerMove->Set(xCenter, yCenter);
  // The image width plus 5 is in screen pixels, and the division keeps the gap constant on screen.
  // A width of 15 at scale 2 gives g = 10, which puts the scale marker 10 and the rotate marker 20
  // to the right of the centre.
  const double g = ((MarkerMove->Image ? MarkerMove->Image->width : 0) + 5) / CanvasScale();
  MarkerScale->Set(MarkerMove->x + g, MarkerMove->y);
  MarkerRotate->Set(MarkerMove->x + 2 * g, MarkerMove->y);
}

// A Ctrl click on the scale marker makes a circle of the longer axis, and one on the rotate marker
// clears the angle. Both are complete at once, so they return false and record no drag start.
bool TEllipseRuler::Press(TRulerMarker& marker) {
  const bool ctrl = ControlKeyShortcut && ControlKeyShortcut->IsDown();
  if (ctrl && &marker == MarkerScale.get()) {
    a = b = std::max(a, b);
    UpdateRuler();
    return false;
  }
  if (ctrl && &marker == MarkerRotate.get()) {
    angle = 0;
    UpdateRuler();
    return false;
  }
  xStart = marker.x, yStart = marker.y;
  aOld = a, bOld = b, angleOld = angle;
  return true;
}

void TEllipseRuler::Drag(TRulerMarker& marker, double dx, double dy) {
  // Axis markers use only the pen's distance from the centre; pulling one sideways does not turn
  // the ellipse.
  const double distance = std::hypot(xDigitazer - xCenter, yDigitazer - yCenter);
  if (&marker == MarkerA1.get() || &marker == MarkerA2.get()) {
    a = distance;
  } else if (&marker == MarkerB1.get() || &marker == MarkerB2.get()) {
    b = distance;
  } else if (&marker == MarkerMove.get()) {
    xCenter = xStart + dx;
    yCenter = yStart + dy;
  } else if (&marker == MarkerScale.get()) {
    const double k = dx / std::sqrt(aOld * aOld + b * b);
    // Both axes must stay above 10, otherwise the last accepted size remains. With 50 and 20, k =
    // -0.4 gives 30 and 12, while k = -0.5 would give 25 and 10 and is refused.
    if (aOld * (1 + k) > 10 && bOld * (1 + k) > 10) {
      a = aOld * (1 + k);
      b = bOld * (1 + k);
    }
  } else if (&marker == MarkerRotate.get()) {
    // One unit of horizontal movement turns the ellipse by one degree: 350 + 30 becomes 20. A
    // negative result stays negative, which sine and cosine accept.
    angle = std::fmod(angleOld + dx, 360.0);
  }
}

void TEllipseRuler::Project(double x, double y, double& px, double& py) {
  PolarPoint(GetAngleBetweenPointsClockwise(float(xCenter), float(yCenter), float(x), float(y)), px,
             py);
}

void TEllipseRuler::Set(double x1, double y1, double x2, double y2,
                        const std::shared_ptr<TBaseBitmapLayer>& layer) {
  WorkingLayer = layer;
  // The old proportion has to be read before a changes. With axes 50 and 25, the points (0, 0) and
  // (0, 80) give a = 40, b = 20, angle 90 and the centre (0, 40).
  const double q = a / b;
  a = std::hypot(x2 - x1, y2 - y1) / 2;
  b = a / q;
  angle = std::atan2(y2 - y1, x2 - x1) * 180 / 3.14159265358979323846;
  if (angle < 0) angle += 360;
  xCenter = (x1 + x2) / 2;
  yCenter = (y1 + y2) / 2;
  hiden = 0;
  UpdateRuler();
}

std::vector<TBrushPointRef> TEllipseRuler::GetAllBrushPoints() {
  std::vector<TBrushPointRef> points;
  // Both 0 and 360 are included, so the last point falls on the first and the stroke closes.
  for (int32_t fi = 0; fi <= 360; fi++) {
    double x = 0, y = 0;
    PolarPoint(fi, x, y);
    auto p = std::make_shared<TBrushPoint>();
    p->Make(x, y);
    p->pressure = 1.0;
    points.push_back(p);
  }
  return points;
}

void TEllipseRuler::DrawKind(int32_t) {
  // A wide pale white line under a thin dark one keeps the axes visible on light and dark pictures
  // alike.
  for (int pass = 0; pass < 2; pass++) {
    SetDrawColor(pass == 0 ? 255 : 0, pass == 0 ? 255 : 0, pass == 0 ? 255 : 0);
    SetLineWidth(pass == 0 ? 3.0f : 1.0f);
    SetDrawAlpha(pass == 0 ? 0.3f : 0.5f);
    DrawSegment(MarkerA1->x, MarkerA1->y, MarkerA2->x, MarkerA2->y);
    DrawSegment(MarkerB1->x, MarkerB1->y, MarkerB2->x, MarkerB2->y);
  }
}
