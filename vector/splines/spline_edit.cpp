// TSpline: the edit states that follow the pen over several logic steps
// (placing the points of a new spline, dragging a point, dragging a point's
// size, opacity or tension) and the one-shot point operations.
#include <algorithm>
#include <cmath>

#include "brushes/digitizer.h"
#include "brushes/spline_brush_tool.h"
#include "foundation/input_state.h"
#include "vector/splines/spline.h"
#include "vector/splines/splines_layer.h"

namespace {

// Changes the points of an existing spline, either at once or over a drag. A starting method picks
// the point, records the anchor and sets the state; Logic then runs once per step, refreshes the
// pen position and passes control to that state's handler until the button is released. Changes to
// points are followed by CalculateSpline, here or in the next logic step, but nothing here
// renders. Clearing staticBitmapsUpdated makes the next partial render commit the unaffected
// segments again.
void MovePoint(TControlPoint& p, double x, double y) {
  p.MakeControlPoint(x, y, p.size, p.opacity);
}

}  // namespace

// The new last point's samples describe a segment that no longer exists, and rendering would still
// stroke them. Neighbouring segments are not recalculated here, so callers run CalculateSpline
// afterwards.
void TSpline::RemoveLastElement() {
  if (CPoints.empty()) return;
  CPoints.pop_back();
  if (!CPoints.empty()) CPoints.back()->BrushPoints.clear();
}

// ---- edit states ----

int32_t TSpline::Logic() {
  TSplinesLayer* layer = Layer();
  TSuperPanel* panel = layer ? layer->GetPanel() : nullptr;
  TSuperBoard* board = panel ? panel->GetBoard() : nullptr;
  // If the panel, board or pen is missing, or the scale is zero, the previous position stays in
  // use.
  if (panel && board && Digitazer && board->scale != 0) {
    const double f = layer->tileSizeFactor;
    // Takes the pen from board to layer pixels: pen 500, grid origin 100, scale 2 and factor 1
    // give 200. The cast drops the fraction.
    xDigitazer = static_cast<int32_t>((Digitazer->x - panel->xBitmapGrid) / board->scale * f);
    yDigitazer = static_cast<int32_t>((Digitazer->y - panel->yBitmapGrid) / board->scale * f);
  }
  switch (state) {
    case MAKE_SPLINE:
      return Logic_state_MAKE();
    case MOVE_CONTROL_POINT:
      return Logic_state_MOVE_CONTROL_POINT();
    case MOVE_SPLINE:
      return Logic_state_MOVE_SPLINE();
    case CHANGE_POINT_SIZE:
      return Logic_state_CHANGE_POINT_SIZE();
    case CHANGE_POINT_OPACITY:
      return Logic_state_CHANGE_POINT_OPACITY();
    case CHANGE_POINT_TENSION:
      return Logic_state_CHANGE_POINT_TENSION();
    default:
      return 0;
  }
}

int32_t TSpline::Logic_state_MOVE_CONTROL_POINT() {
  if (!CPselected) {
    state = IDLE;
    return 0;
  }
  // While the button is held the point just follows the pen; closing is tested only on release, so
  // passing over the other end does not join them.
  if (Mouse.b1 == 1) {
    MovePoint(*CPselected, xDigitazer, yDigitazer);
    CalculateSpline();
    return 0;
  }
  const size_t n = CPoints.size();
  // An end dragged onto the other end closes the curve: the last point
  // object becomes the shared one.
  if (n >= 4 && (CPselected == CPoints[0] || CPselected == CPoints[n - 1]) &&
      std::hypot(CPoints[n - 1]->x - CPoints[0]->x, CPoints[n - 1]->y - CPoints[0]->y) < 5.0) {
    // [A, B, C, D] becomes [D, B, C, D], which Closed() recognises. Whichever end was dragged, the
    // last point's position and settings are the ones kept.
    CPoints[0] = CPoints[n - 1];
    CalculateSpline();
  }
  CPselected = nullptr;
  state = IDLE;
  return 0;
}

namespace {

// A horizontal drag of one value from its anchor; a clamped value takes the
// anchor to the pen, so turning back acts at once.
template <class Apply>
void DragValue(TSpline& s, double& start, double perPixel, double low, double high, Apply apply) {
  // The value is worked out from the anchor each step, not accumulated. For opacity, start 0.8 and
  // a drag of 30 pixels give 1.1, clamped to 1 with the anchor at the pen; moving back 10 pixels
  // then gives 0.9 at once.
  const double d = s.xDigitazer - s.xMouse;
  double v = start + d * perPixel;
  if (!(v >= low)) {
    start = v = low;
    s.xMouse = s.xDigitazer;
  } else if (v > high) {
    start = v = high;
    s.xMouse = s.xDigitazer;
  }
  apply(v);
}

}  // namespace

int32_t TSpline::Logic_state_CHANGE_POINT_SIZE() {
  // The size is written at every step, so releasing the button has nothing left to commit.
  if (Mouse.b1 != 1 || !CPselected) {
    CPselected = nullptr;
    state = IDLE;
    return 0;
  }
  const double d = xDigitazer - xMouse;
  // Two pixels of drag change the size by one: start 10 and 30 pixels to the right give 25. If the
  // maximum is 20, the size stops there and the anchor moves to the pen.
  double v = sizeStartValue + d / 2;
  if (v >= 1 && v > pointSizeMax) {
    sizeStartValue = v = pointSizeMax;
    xMouse = xDigitazer;
  } else if (v < 1) {
    sizeStartValue = v = 1;
    xMouse = xDigitazer;
  }
  CPselected->size = v;
  CalculateSpline();
  return 0;
}

int32_t TSpline::Logic_state_CHANGE_POINT_OPACITY() {
  if (Mouse.b1 != 1 || !CPselected) {
    CPselected = nullptr;
    state = IDLE;
    return 0;
  }
  DragValue(*this, opacityStartValue, 1.0 / 100, 0, 1,
            [this](double v) { CPselected->opacity = v; });
  CalculateSpline();
  return 0;
}

int32_t TSpline::Logic_state_CHANGE_POINT_TENSION() {
  if (Mouse.b1 != 1 || !CPselected) {
    CPselected = nullptr;
    state = IDLE;
    return 0;
  }
  // Automatic tension lies between 0 and 1 and the sum is clamped to -1 to 1, so an offset from -2
  // to 1 can reach either limit from any start.
  DragValue(*this, tensionManualStartValue, 1.0 / 100, -2, 1,
            [this](double v) { CPselected->tensionManual = v; });
  CalculateSpline();
  return 0;
}

// ---- starting an edit ----

int32_t TSpline::MoveControlPoint(int32_t i) {
  if (i < 0 || i >= static_cast<int32_t>(CPoints.size())) return 0;
  CPselected = CPoints[static_cast<size_t>(i)];
  staticBitmapsUpdated = 0;
  state = MOVE_CONTROL_POINT;
  return 0;
}

// Both pen coordinates are stored, but the size drag reads only the horizontal one.
int32_t TSpline::ChangeCPointSize(int32_t i, int32_t x, int32_t y, int32_t max) {
  if (i < 0 || i >= static_cast<int32_t>(CPoints.size())) return 0;
  CPselected = CPoints[static_cast<size_t>(i)];
  staticBitmapsUpdated = 0;
  sizeStartValue = CPselected->size;
  pointSizeMax = max;
  xMouse = x;
  yMouse = y;
  state = CHANGE_POINT_SIZE;
  return 0;
}

int32_t TSpline::ChangeCPointOpacity(int32_t i, int32_t x, int32_t y) {
  if (i < 0 || i >= static_cast<int32_t>(CPoints.size())) return 0;
  CPselected = CPoints[static_cast<size_t>(i)];
  staticBitmapsUpdated = 0;
  opacityStartValue = CPselected->opacity;
  xMouse = x;
  yMouse = y;
  state = CHANGE_POINT_OPACITY;
  return 0;
}

// Because the start value is 0 and not the point's own, the first step replaces the earlier manual
// tension even if the pen has not moved.
int32_t TSpline::ChangeCPointTension(int32_t i, int32_t x, int32_t y) {
  if (i < 0 || i >= static_cast<int32_t>(CPoints.size())) return 0;
  CPselected = CPoints[static_cast<size_t>(i)];
  staticBitmapsUpdated = 0;
  // Every tension drag starts from no manual tension.
  tensionManualStartValue = 0;
  xMouse = x;
  yMouse = y;
  state = CHANGE_POINT_TENSION;
  return 0;
}

int32_t TSpline::ContinueMakingSpline(int32_t atEnd) {
  if (CPoints.empty()) return 0;
  // Points are added at the back only, so growing from the start turns the curve round first: [A,
  // B, C] becomes [C, B, A] plus a new point at A.
  if (atEnd == 0) Reverse();
  const TControlPoint& last = *CPoints.back();
  CPoints.push_back(MakePenControlPoint(last.x, last.y));
  CPselected = CPoints.back();
  staticBitmapsUpdated = 0;
  ClearSelectedPoints();
  AddSelectedPoint(static_cast<int32_t>(CPoints.size()) - 1);
  state = MAKE_SPLINE;
  return 0;
}

// ---- one-shot operations ----

int32_t TSpline::DeleteControlPoint(int32_t i) {
  const int32_t n = static_cast<int32_t>(CPoints.size());
  if (i < 0 || i >= n) return 0;
  // Index 0 and index n - 1 are the same point here, so both take the same branch.
  if (Closed()) {
    // A closed curve keeps three distinct points.
    if (n <= 4) return 0;
    if (i == 0 || i == n - 1) {
      // [A, B, C, D, A] first becomes [B, C, D, A]; the old closing entry is then replaced by B,
      // giving [B, C, D, B].
      CPoints.erase(CPoints.begin());
      CPoints.back() = CPoints.front();
    } else {
      CPoints.erase(CPoints.begin() + i);
    }
  } else {
    CPoints.erase(CPoints.begin() + i);
    if (!CPoints.empty()) CPoints.back()->BrushPoints.clear();
  }
  // Deleting from an open two-point curve leaves one point, which this call drops, so the spline
  // ends up empty.
  CalculateSpline();
  return 0;
}

TControlPointRef TSpline::InsertControlPoint(int32_t i, double x, double y) {
  if (i < 0 || i >= static_cast<int32_t>(CPoints.size())) return nullptr;
  TControlPointRef point = MakePenControlPoint(x, y);
  // The new point splits the segment starting at i, so it takes over that segment's corner flag
  // and both halves stay straight or curved alike.
  point->cornerPoint = CPoints[static_cast<size_t>(i)]->cornerPoint;
  CPoints.insert(CPoints.begin() + i + 1, point);
  CalculateSpline();
  CPselected = point;
  ClearSelectedPoints();
  // Selection follows the insertion, because the indices and neighbours it floats are those of the
  // longer array.
  AddSelectedPoint(i + 1);
  state = MOVE_CONTROL_POINT;
  staticBitmapsUpdated = 0;
  return point;
}

int32_t TSpline::ChangeControlPointCornerStatus(int32_t i) {
  if (i < 0 || i >= static_cast<int32_t>(CPoints.size())) return 0;
  TControlPoint& p = *CPoints[static_cast<size_t>(i)];
  p.cornerPoint = p.cornerPoint == 1 ? 0 : 1;
  // A point switched back from a corner therefore returns to its automatic tension alone.
  p.tensionManual = 0;
  CalculateSpline();
  return 0;
}

int32_t TSpline::ChangeLineWidth() {
  const double size = SplineBrushTool ? SplineBrushTool->sizeDefault : 5;
  // Replaces each point's own size, so a line of varying width becomes uniform.
  for (const auto& p : CPoints) p->size = size;
  CalculateSpline();
  return 0;
}

int32_t TSpline::Reverse() {
  std::reverse(CPoints.begin(), CPoints.end());
  const size_t n = CPoints.size();
  // A point's corner flag and manual tension govern the segment starting at
  // it: after the reversal that segment starts at the next point.
  for (size_t i = 0; i + 1 < n; i++) {
    // If A is a corner in [A, B, C], the straight segment is A to B. After reversal B takes A's
    // flag, so B to A stays straight. Going upwards reads each value before it is overwritten.
    CPoints[i]->cornerPoint = CPoints[i + 1]->cornerPoint;
    CPoints[i]->tensionManual = CPoints[i + 1]->tensionManual;
  }
  if (n > 0) {
    CPoints[n - 1]->cornerPoint = 0;
    CPoints[n - 1]->BrushPoints.clear();
  }
  CalculateSpline();
  return 0;
}

TSplineRef TSpline::EraseSegment(int32_t i) {
  const int32_t n = static_cast<int32_t>(CPoints.size());
  if (i < 0 || i >= n) return nullptr;
  if (Closed()) {
    if (i == 0 || i == n - 1) {
      // Open from the second point around to the first.
      CPoints.erase(CPoints.begin());
      CPoints.back()->BrushPoints.clear();
    } else {
      // For [A, B, C, D, A] and i = 2, this collects D, A and then B; a new point at C's place
      // ends the curve, giving [D, A, B, C] without the segment from C to D.
      TControlPointArray reopened(CPoints.begin() + i + 1, CPoints.end());
      reopened.insert(reopened.end(), CPoints.begin() + 1, CPoints.begin() + i);
      const TControlPoint& gap = *CPoints[static_cast<size_t>(i)];
      const TControlPoint& before = *reopened.back();
      auto fresh = std::make_shared<TControlPoint>();
      fresh->MakeControlPoint(gap.x, gap.y, before.size, before.opacity);
      reopened.push_back(fresh);
      CPoints = reopened;
    }
    CalculateSpline();
    return nullptr;
  }
  if (i == n - 1) return nullptr;
  // In a two-point curve this leaves a lone point, which CalculateSpline drops, so the spline
  // becomes empty.
  if (i == n - 2) {
    RemoveLastElement();
    CalculateSpline();
    return nullptr;
  }
  if (i == 0) {
    CPoints.erase(CPoints.begin());
    CalculateSpline();
    return nullptr;
  }
  auto part = std::make_shared<TSpline>();
  part->id = SplineIdCounter++;
  part->SplinesLayer = SplinesLayer;
  part->MakeSurfaces(Layer());
  part->LineColor = std::make_shared<TColor>(LineColor->Copy());
  part->FillColor = std::make_shared<TColor>(FillColor->Copy());
  part->filled = filled;
  // [A, B, C, D, E] with i = 1 gives the part [C, D, E] and leaves [A, B] here. The end cases
  // above have returned, so both sides have at least two points and share none.
  part->CPoints.assign(CPoints.begin() + i + 1, CPoints.end());
  part->CalculateSpline();
  CPoints.resize(static_cast<size_t>(i) + 1);
  CPoints.back()->BrushPoints.clear();
  CalculateSpline();
  return part;
}
