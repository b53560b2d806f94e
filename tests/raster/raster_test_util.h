// Small helpers shared by the raster tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/pixmap.h"
#include "platform/runtime_error.h"
#include "support/runtime_error_text.h"

// x/255 the program's way, spelled out for non-negative x.
inline int Q(int x) {
  return (x + x / 256 + 1) / 256;
}

inline TPixmapRef MakeFilled(int w, int h, int format, uint32_t value) {
  auto p = TPixmap::Create(w, h, format);
  p->ClearPixels(value);
  return p;
}

// Every byte (row padding too) from the generator seeded with seed.
inline TPixmapRef RandomBytes(int w, int h, int format, uint32_t seed) {
  auto p = TPixmap::Create(w, h, format);
  std::mt19937 rng(seed);
  for (int64_t i = 0; i < p->ByteSize(); ++i) p->pixels[i] = static_cast<uint8_t>(rng());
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

// The call raises a TRuntimeError with exactly this text.
template <typename Call>
void ExpectError(Call call, const char* text) {
  EXPECT_EQ(RuntimeErrorText(call), text);
}

// The call raises a TRuntimeError whose text holds this one.
template <typename Call>
void ExpectErrorContaining(Call call, const char* text) {
  const std::string got = RuntimeErrorText(call);
  EXPECT_NE(got.find(text), std::string::npos) << got;
}
