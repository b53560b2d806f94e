// Small helpers shared by the raster tests.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/pixmap.h"

inline TPixmapRef MakeFilled(int w, int h, int format, uint32_t value) {
  auto p = TPixmap::Create(w, h, format);
  p->ClearPixels(value);
  return p;
}

// Random bytes where 0 and 255 (and an extra value) come up often, so the
// special cases of the kernels are all reached.
inline TPixmapRef MakeRandom(int w, int h, int format, std::mt19937& rng) {
  auto p = TPixmap::Create(w, h, format);
  for (int64_t i = 0; i < p->ByteSize(); i++) {
    const int r = int(rng() % 6);
    p->pixels[i] = uint8_t(r == 0 ? 0 : r == 1 ? 255 : r == 2 ? 128 : rng() & 255);
  }
  return p;
}

inline std::vector<uint8_t> PixelBytes(const TPixmapRef& p) {
  std::vector<uint8_t> out;
  const int bpp = BytesPerPixel(p->format);
  for (int y = 0; y < p->height; y++)
    out.insert(out.end(), p->PixelPtr(0, y), p->PixelPtr(0, y) + p->width * bpp);
  return out;
}
