// TSpline: the curve. Each segment is sampled into brush points, a cubic
// Hermite segment whose tangents scale with the start point's tension (a
// straight line for a two-point spline), with the point's pixel box.
#include <algorithm>
#include <cmath>

#include "raster/pixmap_pools.h"
#include "vector/splines/spline.h"

namespace {

// Turns control points into the brush points that rendering strokes and fills. CalculateSpline is
// the entry: it sets the tensions, then samples each segment and stores the result on the point
// where the segment starts. That point's tension must be current before its segment is sampled,
// since it scales both tangents. Sampling also writes the segment's box into the start point, so
// that point is modified while the end point is only read.
double Distance(const TBrushPoint& a, const TBrushPoint& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// Samples t = 0, 0.05, ..., 0.95 (single-precision steps, so t = 1 is never
// sampled), keeps one every 4 pixels of sampled path, then the end point;
// writes the box of the dabs, widened by a tile and a bit, into `start`.
template <class Position>
std::vector<TBrushPointRef> SampleSegment(TControlPoint& start, const TControlPoint& end,
                                          Position position) {
  std::vector<TBrushPointRef> points;
  double xMin = 999999, yMin = 999999, xMax = -999999, yMax = -999999;
  const double m = pixmapTileSize + 2;
  auto emit = [&](double x, double y, double size, double opacity) {
    auto p = std::make_shared<TBrushPoint>();
    p->Make(x, y);
    p->size = size;
    p->opacity = opacity;
    points.push_back(p);
    // Each emitted point widens the box by the margin and half its own dab size.
    xMin = std::trunc(std::min(xMin, std::trunc(x - m) - size / 2));
    xMax = std::trunc(std::max(xMax, std::trunc(x + m) + size / 2));
    yMin = std::trunc(std::min(yMin, std::trunc(y - m) - size / 2));
    yMax = std::trunc(std::max(yMax, std::trunc(y + m) + size / 2));
  };
  double xPrev = -1, yPrev = -1, travelled = 0;
  // The limit lies between 0.95 and 1, so rounding error in the summed steps can't change the
  // number of samples.
  for (float t = 0; t <= 0.96f; t += 0.05f) {
    const double u = t;
    double x, y;
    position(u, x, y);
    const double size = start.size + u * (end.size - start.size);
    const double opacity = start.opacity + u * (end.opacity - start.opacity);
    if (xPrev == -1) {
      emit(x, y, size, opacity);
      xPrev = x;
      yPrev = y;
    }
    // With samples 1.5 pixels apart the sum runs 1.5, 3, 4.5, so the third step emits a point; the
    // sum then restarts at 0 and the extra 0.5 is dropped.
    travelled += std::hypot(x - xPrev, y - yPrev);
    if (travelled >= 4.0) {
      emit(x, y, size, opacity);
      travelled = 0;
    }
    xPrev = x;
    yPrev = y;
  }
  // Emitted whatever the distance, so neighbouring segments meet exactly and even a zero-length
  // segment has two points.
  emit(end.x, end.y, end.size, end.opacity);
  // Clamps first, because converting an out-of-range double to an integer is undefined.
  auto box = [](double v) {
    return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
  };
  start.xRange = box(xMin);
  start.yRange = box(yMin);
  start.wRange = box(xMax - xMin);
  start.hRange = box(yMax - yMin);
  return points;
}

}  // namespace

int32_t TSpline::SetControlPointTension(TControlPoint& p, int32_t i) {
  // Tension 1 makes the tangent scale zero, so the segment leaving a corner is straight; manual
  // tension has no effect there.
  if (p.cornerPoint == 1) {
    p.tension = 1;
    return 0;
  }
  const int32_t n = static_cast<int32_t>(CPoints.size());
  // The last entry has no next point. In a closed curve it is the first point, whose tension was
  // already set at index 0.
  if (i + 1 >= n) return 0;
  const double dNext = Distance(p, *CPoints[static_cast<size_t>(i) + 1]);
  double t;
  if (i == 0) {
    // The first point uses only the distance ahead: 45 pixels give 0.5, and 90 or more give 0.
    t = 1 - std::min(90.0, dNext) / 90;
  } else {
    const double dPrev = Distance(p, *CPoints[static_cast<size_t>(i) - 1]);
    // Uneven spacing raises the tension: distances 30 and 90 give 1 - 30 / 60 = 0.5, while equal
    // ones give 0.
    t = 1 - std::min(dPrev, dNext) / ((dPrev + dNext) / 2);
  }
  t += p.tensionManual;
  if (t > 1) t = 1;
  // Written as a negation to catch NaN too, which arises as 0 / 0 when both neighbours lie on the
  // point.
  if (!(t >= -1)) t = -1;
  p.tension = t;
  return 0;
}

std::vector<TBrushPointRef> TSpline::HermiteInterpolatedSegment(const TControlPoint& p0,
                                                                TControlPoint& p1,
                                                                const TControlPoint& p2,
                                                                const TControlPoint& p3) {
  // With no bias and zero tension the scale is 0.5, so each tangent is half the chord between the
  // neighbouring points.
  const double s = (1 + p1.bias) * (1 - p1.tension) / 2;
  const double m1x = s * (p2.x - p0.x), m1y = s * (p2.y - p0.y);
  const double m2x = s * (p3.x - p1.x), m2y = s * (p3.y - p1.y);
  const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
  return SampleSegment(p1, p2, [&](double t, double& x, double& y) {
    const double t2 = t * t, t3 = t2 * t;
    const double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t;
    const double h01 = 3 * t2 - 2 * t3, h11 = t3 - t2;
    x = h00 * x1 + h10 * m1x + h01 * x2 + h11 * m2x;
    y = h00 * y1 + h10 * m1y + h01 * y2 + h11 * m2y;
  });
}

std::vector<TBrushPointRef> TSpline::LinearInterpolatedSegment(TControlPoint& a,
                                                               const TControlPoint& b) {
  const double ax = a.x, ay = a.y, bx = b.x, by = b.y;
  return SampleSegment(a, b, [&](double t, double& x, double& y) {
    x = ax * (1 - t) + bx * t;
    y = ay * (1 - t) + by * t;
  });
}

int32_t TSpline::CalculateSpline() {
  const size_t n = CPoints.size();
  if (n <= 1) {
    CPoints.clear();
    return 0;
  }
  for (size_t i = 0; i < n; i++) SetControlPointTension(*CPoints[i], static_cast<int32_t>(i));
  TControlPointArray& c = CPoints;
  if (n == 2) {
    c[0]->BrushPoints = LinearInterpolatedSegment(*c[0], *c[1]);
    // When both entries are one object, clearing would wipe the segment just stored.
    if (c[1] != c[0]) c[1]->BrushPoints.clear();
    return 0;
  }
  const bool closed = Closed();
  // The point before c[0] on a closed curve is c[n - 2], as c[n - 1] is c[0] itself. An open curve
  // has none, so c[0] stands in for it.
  c[0]->BrushPoints = closed ? HermiteInterpolatedSegment(*c[n - 2], *c[0], *c[1], *c[2])
                             : HermiteInterpolatedSegment(*c[0], *c[0], *c[1], *c[2]);
  for (size_t i = 1; i + 2 < n; i++)
    c[i]->BrushPoints = HermiteInterpolatedSegment(*c[i - 1], *c[i], *c[i + 1], *c[i + 2]);
  c[n - 2]->BrushPoints =
      closed ? HermiteInterpolatedSegment(*c[n - 3], *c[n - 2], *c[0], *c[1])
             : HermiteInterpolatedSegment(*c[n - 3], *c[n - 2], *c[n - 1], *c[n - 1]);
  // The last point of an open curve starts no segment.
  if (!closed) c[n - 1]->BrushPoints.clear();
  return 0;
}
