// Pastes, colorizations and clears of the overlap compositor: tiles assembled
// into pixmaps and back, transformed pixels pasted into layers, selection
// tiles filled, the board flattened, monochrome images pasted as colour. They
// are members of TPixmapsWrite (stroke_compositor.h); this header holds the
// straight-alpha "over" step they and the same-size operations share.
#pragma once

#include <cstdint>

#include "raster/pixel_math.h"

// Composites colour S with coverage s over the pixel p (colour D, alpha B):
// A = 255 - q((255 - s)(255 - B)); when A > 0 each channel is
// (s S + q(B D)(255 - s)) / A, truncated; the alpha becomes A. `rgb` holds S.
// With `keepAlpha` the channels change and the alpha byte is not written.
inline void OverPixel(uint8_t* p, uint32_t s, const uint32_t rgb[3], bool keepAlpha = false) {
  const uint32_t b = p[3];
  const uint32_t a = 255 - Div255((255 - s) * (255 - b));
  if (a > 0)
    for (int c = 0; c < 3; c++) p[c] = uint8_t((s * rgb[c] + Div255(b * p[c]) * (255 - s)) / a);
  if (!keepAlpha) p[3] = uint8_t(a);
}

// The colour bytes of a packed int32 colour (R in bits 0-7).
inline void ColorBytes(int32_t color, uint32_t rgb[3]) {
  rgb[0] = uint32_t(color) & 255;
  rgb[1] = (uint32_t(color) >> 8) & 255;
  rgb[2] = (uint32_t(color) >> 16) & 255;
}
