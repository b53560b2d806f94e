// What every benchmark checks its drawing with: an FNV-1a sum of the bytes it
// drew, and the report of a sum other than the one the tested code gives, so
// a fast wrong kernel fails the run. Also the Mpix/s counter.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include "platform/pixmap.h"

inline constexpr uint64_t FnvStart = 1469598103934665603ull;

inline uint64_t Fnv(const uint8_t* p, int64_t n, uint64_t h = FnvStart) {
  for (int64_t i = 0; i < n; i++) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// The pixel bytes of every row (not the padding past them).
inline uint64_t PixmapChecksum(const TPixmap& p, uint64_t h = FnvStart) {
  const int64_t rowBytes = int64_t(p.width) * BytesPerPixel(p.format);
  for (int32_t y = 0; y < p.height; ++y) h = Fnv(p.PixelPtr(0, y), rowBytes, h);
  return h;
}

inline void CheckChecksum(benchmark::State& state, uint64_t sum, uint64_t expected) {
  if (sum != expected) {
    char text[80];
    std::snprintf(text, sizeof text, "checksum %016llx, expected %016llx",
                  static_cast<unsigned long long>(sum), static_cast<unsigned long long>(expected));
    state.SkipWithError(text);
  }
}

inline void SetRate(benchmark::State& state, int64_t pixelsPerIteration) {
  state.counters["Mpix/s"] =
      benchmark::Counter(static_cast<double>(pixelsPerIteration) * state.iterations() / 1e6,
                         benchmark::Counter::kIsRate);
}
