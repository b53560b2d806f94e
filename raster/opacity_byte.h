// Opacities 0..1 become bytes as Int(opacity x 255). The callers keep them in
// 0..1; a value outside would give a byte that overflows the kernels'
// unsigned products and their q(), or a zero divisor, so the byte is held in
// 0..255 (NaN gives 0).
#pragma once

#include <cstdint>

inline int32_t OpacityByte(double opacity) {
  const double v = opacity * 255;
  return v >= 255 ? 255 : v > 0 ? int32_t(v) : 0;
}
