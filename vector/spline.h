// TSpline: one vector curve of a splines layer: its control points, line and
// fill colours and fill flag. So far the data only: the curve is not sampled
// and nothing is rendered (CalculateSpline and UpdateBitmaps do nothing).
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/color.h"
#include "vector/control_point.h"

class TSplinesLayer;
class TSpline;
using TSplineRef = std::shared_ptr<TSpline>;

class TSpline {
 public:
  std::weak_ptr<TSplinesLayer> SplinesLayer;
  int32_t id = 0;
  TColor LineColor;
  TColor FillColor;
  int32_t filled = 0;
  TControlPointArray CPoints;

  virtual ~TSpline() = default;
  // A copy for the layer: every distinct point copied once, a closed curve's
  // copy closed on its own first point. It takes the next spline id.
  virtual TSplineRef Copy(TSplinesLayer* layer) const;
  virtual int32_t CalculateSpline() { return 0; }
  virtual int32_t UpdateBitmaps() { return 0; }
  bool Closed() const { return CPoints.size() >= 2 && CPoints.back() == CPoints.front(); }
};

// The id of the next spline made.
extern int32_t SplineIdCounter;
