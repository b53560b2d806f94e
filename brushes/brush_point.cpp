/*
 * Fills one stroke sample in place from a position, from pen values or from other samples. The
 * filling methods except Set return this, so a caller can go on with the sample it already has.
 * Each writes only the fields it assigns, and whatever it leaves out keeps its earlier value when
 * a sample is reused.
 */
#include "brushes/brush_point.h"

#include <cmath>

#include "platform/runtime_error.h"

TBrushPoint* TBrushPoint::Make(double px, double py) {
  x = px;
  y = py;
  xInt = static_cast<int32_t>(px + 0.5);
  yInt = static_cast<int32_t>(py + 0.5);
  return this;
}

TBrushPoint* TBrushPoint::MakeInt(int32_t px, int32_t py) {
  x = px;
  y = py;
  xInt = px;
  yInt = py;
  return this;
}

int32_t TBrushPoint::Set(double px, double py, double p) {
  x = px;
  y = py;
  pressure = p;
  return 0;
}

TBrushPoint* TBrushPoint::MakeFromData(double px, double py, double s, double p) {
  Make(px, py);
  speed = s;
  pressure = p;
  return this;
}

TBrushPointRef TBrushPoint::Copy() const {
  // Every value, so a field added later is copied too; then the dab values
  // start over as in a new sample.
  auto copy = std::make_shared<TBrushPoint>(*this);
  // A default sample supplies the starting values, here 10, 1 and 0, so a default changed in the
  // header is followed without an edit here.
  const TBrushPoint fresh;
  copy->size = fresh.size;
  copy->opacity = fresh.opacity;
  copy->interpolated = fresh.interpolated;
  return copy;
}

TBrushPoint* TBrushPoint::MakeConnectedPoint(double px, double py, const TBrushPoint* a,
                                             const TBrushPoint* b) {
  x = px;
  y = py;
  // Truncated, unlike the rounding in Make: 3.7 gives 3 here and 4 there.
  xInt = static_cast<int32_t>(px);
  yInt = static_cast<int32_t>(py);
  if (!a) return this;
  if (!b) {
    speed = a->speed;
    pressure = a->pressure;
    size = a->size;
    opacity = a->opacity;
    return this;
  }
  double span = std::sqrt(std::pow(b->x - a->x, 2.0) + std::pow(b->y - a->y, 2.0));
  // Neighbours at one position: the sample takes a's values instead of NaN.
  double t =
      span > 0.0 ? std::sqrt(std::pow(px - a->x, 2.0) + std::pow(py - a->y, 2.0)) / span : 0.0;
  // With a at (0, 0) and speed 2, b at (10, 0) and speed 4, a sample at (5, 0) has t = 0.5 and
  // speed 3. t is not limited to 1, so a sample farther from a than b is extrapolates.
  speed = a->speed + t * (b->speed - a->speed);
  pressure = a->pressure + t * (b->pressure - a->pressure);
  size = a->size + t * (b->size - a->size);
  opacity = a->opacity + t * (b->opacity - a->opacity);
  return this;
}

TBrushPoint* TBrushPoint::MakeAveragedPoint(const std::vector<const TBrushPoint*>& points) {
  if (points.empty()) RuntimeError("TbrushPoint/MakeAveragedPoint Points=null!");
  double sx = 0, sy = 0, sp = 0, ss = 0;
  for (const TBrushPoint* p : points) {
    sx += p->x;
    sy += p->y;
    sp += p->pressure;
    ss += p->speed;
  }
  double n = static_cast<double>(points.size());
  x = sx / n;
  y = sy / n;
  pressure = sp / n;
  speed = ss / n;
  xInt = static_cast<int32_t>(x);
  yInt = static_cast<int32_t>(y);
  return this;
}
