/*
 * Pulls a pen position onto the nearest allowed direction from a line's start. GetPoint refills
 * the list of direction points through Refill when its stored mode, step or start no longer match,
 * then compares angles and keeps the pen's distance.
 */
#include "tools/constraint_direction_points.h"

#include <cmath>

#include "foundation/numbers.h"
#include "platform/runtime_error.h"
#include "tools/direction_constraints.h"

std::shared_ptr<TConstraintDirectionPoints> ConstraintDirectionPoints;

TPerspectiveConstraintPoint* TPerspectiveConstraintPoint::Make(double px, double py, int32_t k) {
  Set(px, py);
  kind = k;
  return this;
}

TPerspectiveConstraintPoint TConstraintDirectionPoints::GetPoint(double xStart, double yStart,
                                                                 double x, double y,
                                                                 TBaseBitmapLayer* layer) {
  // The stored values are the key of the cached list; a start that moves by no more than 0.001 on
  // each axis keeps it.
  if (DirectionConstraintMode != brushConstraintStored ||
      AngleConstraintStep != angleConstraintStepStored ||
      std::fabs(xStartStored - xStart) > 0.001 || std::fabs(yStartStored - yStart) > 0.001) {
    if (!Refill) RuntimeError("TConstraintDirectionPoints/GetPoint no refill function!");
    Refill(xStart, yStart, layer);
    brushConstraintStored = DirectionConstraintMode;
    angleConstraintStepStored = AngleConstraintStep;
    xStartStored = xStart;
    yStartStored = yStart;
  }
  const float a0 = GetAngleBetweenPoints(float(xStart), float(yStart), float(x), float(y));
  const TPerspectiveConstraintPoint* best = nullptr;
  float bestDistance = 400;
  for (const TPerspectiveConstraintPoint& p : Points) {
    // This also keeps the length below from being zero for the chosen point.
    if (p.x == xStart && p.y == yStart) continue;
    const float a = GetAngleBetweenPoints(float(xStart), float(yStart), float(p.x), float(p.y));
    const float e = AngleDistance(a0, a);
    if (e < bestDistance) {
      bestDistance = e;
      best = &p;
    }
  }
  // An empty list ends here, as in modes 0 and 1, for which MakeDirectionConstraintPoints adds no
  // points.
  if (!best) return TPerspectiveConstraintPoint(x, y, -1);
  // With the start at (0, 0), the pen at (30, 40) and the best point at (0, 200), d is 50 and the
  // result is (0, 50).
  const double d = std::hypot(x - xStart, y - yStart);
  const double ux = best->x - xStart, uy = best->y - yStart;
  const double length = std::hypot(ux, uy);
  return TPerspectiveConstraintPoint(xStart + d * ux / length, yStart + d * uy / length,
                                     best->kind);
}
