// The straight-line direction constraint: the allowed directions seen from a
// line's start (every AngleConstraintStep degrees, or toward the vanishing
// points of the active panel's perspective guides) as points on their rays,
// and where the pen lands when it is pulled onto the nearest of them. The
// brush engine's and the spline editor's straight lines ask it while a
// direction mode is on; the list is refilled when the mode, the step or the
// start changes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/geometry.h"

class TBaseBitmapLayer;

// A direction point. Points toward a vanishing point carry the number of
// that vanishing direction (0, 1, 2); the others carry -1.
class TPerspectiveConstraintPoint : public TXYFloatPosition {
 public:
  int32_t kind = -1;

  TPerspectiveConstraintPoint() = default;
  TPerspectiveConstraintPoint(double px, double py, int32_t k)
      : TXYFloatPosition(px, py), kind(k) {}
  TPerspectiveConstraintPoint* Make(double px, double py, int32_t k);
};

class TConstraintDirectionPoints {
 public:
  std::vector<TPerspectiveConstraintPoint> Points;
  int32_t brushConstraintStored = 0;
  int32_t angleConstraintStepStored = 0;
  double xStartStored = 0, yStartStored = 0;
  // The last snapped position; its users store it and clear it when their
  // line ends.
  std::shared_ptr<TPerspectiveConstraintPoint> P;
  // Replaces Points for a start (layer pixels) on a layer: the tools module
  // installs MakeDirectionConstraintPoints. Raises while none is set.
  std::function<int32_t(double x, double y, TBaseBitmapLayer* layer)> Refill;

  // (x, y) pulled onto the allowed direction whose angle from the start is
  // nearest to the pen's (the first of equals), at the pen's distance from
  // the start; (x, y) itself when there is none. Points lying on the start
  // have no direction and are passed over.
  TPerspectiveConstraintPoint GetPoint(double xStart, double yStart, double x, double y,
                                       TBaseBitmapLayer* layer);
};

extern std::shared_ptr<TConstraintDirectionPoints> ConstraintDirectionPoints;
