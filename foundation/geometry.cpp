/*
 * Supplies vector length, scaling to length 1, point distance and free-standing constructors for
 * the geometry types.
 */
#include "foundation/geometry.h"

#include <cmath>

double tlVector2::Length() const {
  return std::sqrt(x * x + y * y);
}

tlVector2 tlVector2::Unit() const {
  const double len = Length();
  // Dividing by a zero length would give NaN. Otherwise (3, 4) has length 5 and becomes (0.6,
  // 0.8).
  if (len == 0.0) return Clone();
  return Make(x / len, y / len);
}

void tlVector2::Normalise() {
  const double len = Length();
  if (len == 0.0) return;
  x /= len;
  y /= len;
}

double GetDistance(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}

tlVector2 MakeVector2(double x, double y) {
  tlVector2 v;
  return v.Create(x, y);
}

tlMatrix2 MakeMatrix2(double aa, double ab, double ba, double bb) {
  return tlMatrix2::Create(aa, ab, ba, bb);
}
