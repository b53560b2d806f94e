// Sine and cosine of angles in degrees, the unit the tools' settings and the
// rulers keep their angles in.
#pragma once

#include <cmath>

inline double CosDegrees(double degrees) {
  return std::cos(degrees * 3.14159265358979323846 / 180);
}
inline double SinDegrees(double degrees) {
  return std::sin(degrees * 3.14159265358979323846 / 180);
}
