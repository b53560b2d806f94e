// TBrushPoint: one sample of a stroke (position and the pen values that shape
// the dab drawn there). The brush engine, the rasterizer, the lasso, the rulers
// and the spline control points make and interpolate them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TBrushPoint;
using TBrushPointRef = std::shared_ptr<TBrushPoint>;

class TBrushPoint {
 public:
  double x = 0.0;
  double y = 0.0;
  int32_t xInt = 0;
  int32_t yInt = 0;
  double pressure = 1.0;
  double speed = 0.0;
  double size = 10.0;
  double opacity = 1.0;
  int32_t interpolated = 0;

  virtual ~TBrushPoint() = default;

  // xInt, yInt round half up by truncating x + 0.5.
  virtual TBrushPoint* Make(double x, double y);
  virtual TBrushPoint* MakeInt(int32_t x, int32_t y);
  virtual int32_t Set(double x, double y, double pressure);
  virtual TBrushPoint* MakeFromData(double x, double y, double speed, double pressure);
  // Position and pen values; size, opacity and the interpolated flag start over.
  virtual TBrushPointRef Copy() const;
  // A sample at (x, y) with the pen values interpolated between a and b by the
  // distance from a; b null copies a's values. Equal a and b count as t = 0.
  virtual TBrushPoint* MakeConnectedPoint(double x, double y, const TBrushPoint* a,
                                          const TBrushPoint* b);
  // The mean position, pressure and speed; raises on an empty array.
  virtual TBrushPoint* MakeAveragedPoint(const std::vector<const TBrushPoint*>& points);
};
