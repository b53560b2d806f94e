// Integer pixel arithmetic shared by every kernel in raster/.
// x/255 is computed as (x + (x >> 8) + 1) >> 8: exact for products of two
// bytes (0..65025) and cheap. The signed form relies on >> flooring negative
// values (arithmetic shift), so q(-12800) = -51.
#pragma once

#include <cstdint>

inline constexpr uint32_t Div255(uint32_t x) {
  return (x + (x >> 8) + 1) >> 8;
}

inline constexpr int32_t Div255Signed(int32_t x) {
  return (x + (x >> 8) + 1) >> 8;
}

// A packed pixel with its red and blue bytes exchanged (RGBA <-> BGRA).
inline constexpr uint32_t SwapRedBlue(uint32_t pixel) {
  return (pixel & 0xFF00FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
}

static_assert(Div255(255) == 1 && Div255(32640) == 128 && Div255(65025) == 255);
static_assert(Div255Signed(-12800) == -51);
static_assert(SwapRedBlue(0x11223344u) == 0x11443322u);
