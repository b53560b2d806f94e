#include "vector/splines/control_point.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

// Truncation toward zero, held to the int range: a point read from a damaged
// file may lie anywhere (or be no number, which counts as 0); it is kept as
// read, and only its whole-pixel position is clamped.
int32_t TruncatedInt(double v) {
  if (!(v == v)) return 0;
  if (v <= INT32_MIN) return INT32_MIN;
  if (v >= INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(v);
}

}  // namespace

TControlPoint* TControlPoint::MakeControlPoint(double px, double py, double pointSize,
                                               double pointOpacity) {
  x = px;
  y = py;
  xInt = TruncatedInt(px + 0.5);
  yInt = TruncatedInt(py + 0.5);
  xRange = TruncatedInt(px);
  yRange = TruncatedInt(py);
  wRange = hRange = 0;
  size = pointSize;
  opacity = pointOpacity;
  return this;
}

TControlPointRef TControlPoint::CopyControlPoint() const {
  auto copy = std::make_shared<TControlPoint>();
  copy->x = x;
  copy->y = y;
  copy->xInt = xInt;
  copy->yInt = yInt;
  copy->size = size;
  copy->opacity = opacity;
  copy->tension = tension;
  copy->bias = bias;
  copy->tensionManual = tensionManual;
  copy->cornerPoint = cornerPoint;
  copy->floated = floated;
  copy->xRange = xRange;
  copy->yRange = yRange;
  copy->wRange = wRange;
  copy->hRange = hRange;
  for (const auto& p : BrushPoints) copy->BrushPoints.push_back(p->Copy());
  return copy;
}

// Every distinct point once: the closing duplicate is the first point.
template <class Change>
static void ForEachDistinctPoint(TControlPointArray& points, Change change) {
  size_t n = points.size();
  if (n >= 2 && points.back() == points.front()) n--;
  for (size_t i = 0; i < n; i++) change(*points[i]);
}

void TransformControlPoints(TControlPointArray& points, double cx, double cy, double dx, double dy,
                            double angle, double dScaleX, double dScaleY) {
  const double a = angle * std::numbers::pi / 180.0;
  ForEachDistinctPoint(points, [&](TControlPoint& p) {
    if (dx != 0 || dy != 0) {
      p.x += dx;
      p.y += dy;
    }
    if (angle != 0) {
      const double u = p.x - cx, v = p.y - cy;
      p.x = cx + u * std::cos(a) - v * std::sin(a);
      p.y = cy + u * std::sin(a) + v * std::cos(a);
    }
    if (dScaleX != 0) p.x = cx + (p.x - cx) * (1 + dScaleX);
    if (dScaleY != 0) p.y = cy + (p.y - cy) * (1 + dScaleY);
  });
}

void MirrorControlPoints(TControlPointArray& points, double cx, double cy, int32_t kind) {
  if (kind != 1 && kind != 2) return;
  // The reflection across the line through (cx, cy) with direction L.
  const double lx = kind == 1 ? 0 : 1, ly = kind == 1 ? 1 : 0;
  const double m00 = lx * lx - ly * ly, m01 = 2 * lx * ly, m11 = ly * ly - lx * lx;
  ForEachDistinctPoint(points, [&](TControlPoint& p) {
    const double u = p.x - cx, v = p.y - cy;
    p.x = cx + m00 * u + m01 * v;
    p.y = cy + m01 * u + m11 * v;
  });
}
