// TSpline: the make state. The last element is the floating point that
// follows the pen; a click places it, closes the curve near the first point
// or ends the spline on the point just placed; Enter ends it; Backspace
// takes the last placed point back.
#include <cmath>

#include "foundation/input_state.h"
#include "foundation/shortcuts.h"
#include "tools/constraint_direction_points.h"
#include "tools/direction_constraints.h"
#include "vector/splines/spline.h"
#include "vector/splines/splines_layer.h"

// Runs one step of drawing a new spline, whose last entry floats until it is placed. The floating
// point moves first, so a click or Enter acts on its current position; corner flags and Backspace
// follow, and one recalculation covers all the changes. The array can change at several stages, so
// its size is read again between them. The state returns to idle when the spline ends or runs out
// of points.
int32_t TSpline::Logic_state_MAKE() {
  size_t n = CPoints.size();
  if (n < 1) {
    state = IDLE;
    return 0;
  }
  // Forcing switches off the perspective snapping below and makes the placed points corners.
  if (ControlKeyShortcut && ControlKeyShortcut->IsDown()) DirectionConstraintForced = 1;
  TControlPoint& floating = *CPoints[n - 1];
  // While Shift is held the floating point stays where it is.
  if (!(ShiftKeyShortcut && ShiftKeyShortcut->IsDown())) {
    double x = xDigitazer, y = yDigitazer;
    if ((DirectionConstraintMode == 2 || DirectionConstraintMode == 3) &&
        DirectionConstraintForced == 0 && n >= 2 && ConstraintDirectionPoints) {
      const TControlPoint& prev = *CPoints[n - 2];
      ConstraintDirectionPoints->P = std::make_shared<TPerspectiveConstraintPoint>(
          ConstraintDirectionPoints->GetPoint(prev.x, prev.y, x, y, LineLayer.get()));
      x = ConstraintDirectionPoints->P->x;
      y = ConstraintDirectionPoints->P->y;
    }
    floating.MakeControlPoint(x, y, floating.size, floating.opacity);
  }
  const int32_t f = Layer() ? Layer()->tileSizeFactor : 1;
  bool ended = false;
  auto near = [](const TControlPoint& a, const TControlPoint& b, double d) {
    return std::fabs(a.x - b.x) < d && std::fabs(a.y - b.y) < d;
  };
  if (Mouse.h1 == 1) {
    // Needs three placed points besides the floating one: [A, B, C, F] becomes [A, B, C, A]. The
    // tolerance grows with the tile factor, 5 pixels at 1 and 10 at 2.
    if (n >= 4 && near(floating, *CPoints[0], 5.0 * f)) {
      CPoints[n - 1] = CPoints[0];
      ended = true;
    } else if (n >= 2 && near(floating, *CPoints[n - 2], 4.0)) {
      // A second click on the point just placed ends the spline, and the floating duplicate goes.
      RemoveLastElement();
      ended = true;
    } else {
      CPoints.push_back(MakePenControlPoint(floating.x, floating.y));
      CPselected = CPoints.back();
      ClearSelectedPoints();
      AddSelectedPoint(static_cast<int32_t>(CPoints.size()) - 1);
      staticBitmapsUpdated = 0;
    }
  }
  n = CPoints.size();
  // Enter and Backspace only while the spline is still being made.
  if (!ended && n >= 2 && EnterKeyHit) {
    // A floating point farther away is kept as the final point.
    if (near(*CPoints[n - 1], *CPoints[n - 2], 4.0)) RemoveLastElement();
    ended = true;
  }
  n = CPoints.size();
  const int32_t corner = DirectionConstraintMode != 0 || DirectionConstraintForced == 1 ? 1 : 0;
  if (n >= 2) {
    if (!ended) {
      // The segment still being drawn starts at the last placed point, so that point carries the
      // flag.
      CPoints[n - 2]->cornerPoint = corner;
    } else if (!Closed()) {
      CPoints[n - 1]->cornerPoint = corner;
    }
  }
  if (!ended && n >= 2 && KeyHitBuffered(8)) {
    StoreUsedTiles();
    // [A, B, F] becomes [A, B], and B follows the pen from the next step.
    RemoveLastElement();
    CPselected = CPoints.back();
    if (CPoints.size() >= 2) {
      ClearSelectedPoints();
      AddSelectedPoint(static_cast<int32_t>(CPoints.size()) - 1);
      staticBitmapsUpdated = 0;
    } else if (CPoints.empty() && ConstraintDirectionPoints) {
      ConstraintDirectionPoints->P = nullptr;
    }
  }
  if (ended) {
    CPselected = nullptr;
    state = IDLE;
    if (ConstraintDirectionPoints) ConstraintDirectionPoints->P = nullptr;
  }
  // Must come before the empty test: a lone point left by Backspace is dropped here, which then
  // ends the edit.
  CalculateSpline();
  if (CPoints.empty()) state = IDLE;
  if (ended) {
    // Clears pending input, so the click or key that ended the spline is not read again.
    FlushKeysBuffered();
    FlushMouse();
  }
  return 0;
}
