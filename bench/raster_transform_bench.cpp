// Transforms and halving: bilinear scale and rotate of a 1024 x 1024 RGBA
// pixmap (the bitmap transform tool's confirm step), the nearest rotate of a
// 2048 x 2048 one into a preview, and the 2 x 2 halving of
// 64 x 64 tiles (every zoomed-out panel tile update). Each benchmark checks a
// checksum of what it drew against the value the tested kernels give, so a
// fast wrong kernel fails instead of reporting a figure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "platform_bench_support.h"
#include "raster/alpha_transforms.h"
#include "raster/halving.h"
#include "raster/pixmap_transforms.h"
#include "raster/raster_transforms_init.h"

namespace {

TPixmapRef RandomPixmap(int32_t w, int32_t h, int32_t format, uint32_t seed) {
  auto p = TPixmap::Create(w, h, format);
  std::mt19937 rng(seed);
  for (int64_t i = 0; i < p->ByteSize(); ++i) p->pixels[i] = static_cast<uint8_t>(rng());
  // Mostly opaque with transparent specks, like painted layer content.
  if (format == PF_RGBA8888) {
    for (int64_t i = 3; i < p->ByteSize(); i += 4) p->pixels[i] = (rng() % 16 == 0) ? 0 : 255;
  }
  return p;
}

void Verify(benchmark::State& state, const TPixmap& drawn, uint64_t expected) {
  CheckChecksum(state, PixmapChecksum(drawn), expected);
}

void BM_BilinearScale(benchmark::State& state) {
  InitRasterTransforms();
  auto src = RandomPixmap(1024, 1024, PF_RGBA8888, 1);
  const double scale = 1.37;
  RGBATransform->PrepareScale(1024, 1024, scale, scale);
  auto dst = TPixmap::Create(RGBATransform->widthOut, RGBATransform->heightOut, PF_RGBA8888);
  for (auto _ : state)
    benchmark::DoNotOptimize(RGBATransform->BilinearScale(src, scale, scale, dst));
  SetRate(state, int64_t(dst->width) * dst->height);
  Verify(state, *dst, 0x59d2acb064779bedull);
}
BENCHMARK(BM_BilinearScale)->Unit(benchmark::kMillisecond);

void BM_BilinearRotate(benchmark::State& state) {
  InitRasterTransforms();
  auto src = RandomPixmap(1024, 1024, PF_RGBA8888, 2);
  RGBATransform->PrepareRotateScale(1024, 1024, 30, 1);
  auto dst = TPixmap::Create(RGBATransform->widthOut, RGBATransform->heightOut, PF_RGBA8888);
  for (auto _ : state)
    benchmark::DoNotOptimize(RGBATransform->BilinearRotateScale(src, 30, 1, dst));
  SetRate(state, int64_t(dst->width) * dst->height);
  Verify(state, *dst, 0x745fa555adef980cull);
}
BENCHMARK(BM_BilinearRotate)->Unit(benchmark::kMillisecond);

// The rotate preview's kernel: a 2048 x 2048 layer turned 30 degrees, by
// nearest samples, scaled so that the result's larger side is 0.98 x 1024
// (as the transform tool's preview and the peer pixman_rotate do).
void BM_FastRotatePreview(benchmark::State& state) {
  InitRasterTransforms();
  auto src = RandomPixmap(2048, 2048, PF_RGBA8888, 3);
  RGBATransform->PrepareRotateScale(2048, 2048, 30, 1);
  const double scale = 0.98 * 1024 / std::max(RGBATransform->widthOut, RGBATransform->heightOut);
  RGBATransform->PrepareRotateScale(2048, 2048, 30, scale);
  auto dst = TPixmap::Create(RGBATransform->widthOut, RGBATransform->heightOut, PF_RGBA8888);
  for (auto _ : state)
    benchmark::DoNotOptimize(RGBATransform->FastRotateScale(src, 30, scale, dst));
  SetRate(state, int64_t(dst->width) * dst->height);
  Verify(state, *dst, 0xaad88f3278480653ull);
}
BENCHMARK(BM_FastRotatePreview)->Unit(benchmark::kMillisecond);

// Halving many tiles in turn, as a panel's mipmap refresh does; the rate
// counts source pixels.
void BM_HalveTile(benchmark::State& state) {
  InitRasterTransforms();
  const bool alpha = state.range(0) == 1;
  const int32_t format = alpha ? PF_A8 : PF_RGBA8888;
  constexpr int kTiles = 64;
  std::vector<TPixmapRef> tiles;
  for (int i = 0; i < kTiles; ++i) tiles.push_back(RandomPixmap(64, 64, format, 100 + i));
  auto dst = TPixmap::Create(32, 32, format);
  uint64_t combined = 0;
  for (auto _ : state) {
    for (auto& t : tiles)
      benchmark::DoNotOptimize((alpha ? HalveApixmapFunc : HalveRGBAPixmapFunc)(t, dst));
  }
  for (auto& t : tiles)
    combined =
        combined * 31 + PixmapChecksum(*(alpha ? HalveApixmapFunc : HalveRGBAPixmapFunc)(t, dst));
  SetRate(state, int64_t(kTiles) * 64 * 64);
  state.SetLabel(alpha ? "A8" : "RGBA");
  const uint64_t expected = alpha ? 0xb25b45f5bd5600f8ull : 0x5afdb922ac149788ull;
  CheckChecksum(state, combined, expected);
}
BENCHMARK(BM_HalveTile)->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarks(argc, argv);
}
