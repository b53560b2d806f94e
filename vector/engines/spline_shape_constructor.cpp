/*
 * Samples each outline into Points as a closed ring whose last entry repeats its first. Each
 * Construct call replaces the ring left by the one before.
 */
#include "vector/engines/spline_shape_constructor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "vector/splines/spline.h"

std::shared_ptr<TSuperElipseConstructor> SuperElipseConstructor;
std::shared_ptr<TRectangleConstructor> RectangleConstructor;

namespace {

double Sign(double v) {
  return v > 0 ? 1 : v < 0 ? -1 : 0;
}

}  // namespace

int32_t TSuperElipseConstructor::Construct(int32_t x, int32_t y, int32_t w, int32_t h) {
  xCenter = x;
  yCenter = y;
  a = std::abs(w / 2);
  b = std::abs(h / 2);
  // A sample is kept only at this distance from the last one kept: half sizes of 200 by 200 give
  // 20, 30 by 30 the minimum of 5.
  const double d = std::max(5.0, std::sqrt(static_cast<double>(a) * b) / 10);
  Points.clear();
  TControlPointRef last;
  for (int32_t i = 0; i <= 360; i++) {
    if (i == 360) {
      Points.push_back(Points.front());
      break;
    }
    const double angle = i * std::numbers::pi / 180;
    const double c = std::cos(angle), s = std::sin(angle);
    // The power takes absolute values, so Sign puts the sample back in its quadrant. With n at 2
    // the exponent is 1, a plain ellipse.
    const double px = xCenter + a * std::pow(std::fabs(c), 2 / n) * Sign(c);
    const double py = yCenter + b * std::pow(std::fabs(s), 2 / n) * Sign(s);
    if (i == 0 || std::hypot(px - last->x, py - last->y) >= d) {
      last = MakePenControlPoint(px, py);
      Points.push_back(last);
    }
  }
  return 0;
}

int32_t TRectangleConstructor::Construct(int32_t x, int32_t y, int32_t w, int32_t h) {
  xCenter = x;
  yCenter = y;
  a = w / 2;
  b = h / 2;
  Points.clear();
  for (auto [px, py] : {std::pair{x - a, y - b}, {x + a, y - b}, {x + a, y + b}, {x - a, y + b}}) {
    Points.push_back(MakePenControlPoint(px, py));
    Points.back()->cornerPoint = 1;
  }
  Points.push_back(Points.front());
  return 0;
}
