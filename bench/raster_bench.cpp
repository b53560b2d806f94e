// Raster hot paths: dab strokes onto layer tiles, tile blending per mode,
// flood fill. Every benchmark checks a checksum of what it drew against the
// value the exact kernels give, so a fast wrong kernel fails the run.
// Run: build/raster_bench (Release build); compare with
// ../shared/bench-peers/run-peers.sh on the same machine, or run
// scripts/bench_blend_vs_pixman.sh for every blend mode against pixman's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform_bench_support.h"
#include "raster/alpha_curves.h"
#include "raster/blend_entry_points.h"
#include "raster/blend_modes.h"
#include "raster/color_mixing_stroke.h"
#include "raster/flood_fill.h"
#include "raster/pixmap_pools.h"
#include "raster/raster_compositing.h"
#include "raster/stroke_compositor.h"

// A colour layer of 64-pixel tiles with what a stroke needs per tile.
struct TBenchSurface {
  static constexpr int kTiles = 16, kTile = 64;
  std::vector<TPixmapRef> tiles, old, stroke;
  TPixmapRef mask;
  TBenchSurface() {
    for (int i = 0; i < kTiles * kTiles; i++) {
      tiles.push_back(TPixmap::Create(kTile, kTile, PF_RGBA8888));
      old.push_back(TPixmap::Create(kTile, kTile, PF_RGBA8888));
      stroke.push_back(TPixmap::Create(kTile, kTile, PF_A8));
    }
    mask = TPixmap::Create(kTile, kTile, PF_A8);
    mask->ClearPixels(255);
    Reset();
  }
  void Reset() {
    for (size_t i = 0; i < tiles.size(); i++) {
      tiles[i]->ClearPixels(0);
      old[i]->ClearPixels(0);
      stroke[i]->ClearPixels(0);
    }
  }
  uint64_t Checksum() const {
    uint64_t h = 1469598103934665603ull;
    for (const auto& t : tiles) h = Fnv(t->pixels, t->ByteSize(), h);
    return h;
  }
};

// 20 000 dabs, 5 px apart along a zig-zag that bounces inside the surface;
// calls paint(tile index, dab x, dab y) for every tile a dab overlaps.
template <class Paint>
static void RunStroke(int radius, int dabs, Paint paint) {
  const int size = TBenchSurface::kTiles * TBenchSurface::kTile;
  double x = 100, y = 100, dx = 5, dy = 1.5;
  for (int i = 0; i < dabs; i++) {
    const int left = int(x) - radius, topY = int(y) - radius, side = 2 * radius + 1;
    for (int ty = topY / 64; ty <= (topY + side - 1) / 64; ty++)
      for (int tx = left / 64; tx <= (left + side - 1) / 64; tx++)
        paint(ty * TBenchSurface::kTiles + tx, tx * 64, ty * 64, left, topY);
    x += dx, y += dy;
    if (x > size - 100 || x < 100) dx = -dx;
    if (y > size - 100 || y < 100) dy = -dy;
  }
}

static constexpr int kRadius = 20, kDabs = 20000;
static constexpr uint64_t kDabStrokeChecksum = 0xe994a6b775f74510ull;
static constexpr uint64_t kDabStrokeMixChecksum = 0x6190f9ba7b00e3a1ull;
static constexpr uint64_t kFloodFillChecksum = 0x33457bdc79b8b213ull;

static void SetDabCounters(benchmark::State& state) {
  state.counters["Mpix/s"] = benchmark::Counter(M_PI * kRadius * kRadius * kDabs / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

static void BM_DabStroke(benchmark::State& state) {
  InitRasterCompositing();
  StrokeAlphaCurve = LinearAlphaCurve;
  auto dab = MakeRoundDab(kRadius, 0.5);
  TBenchSurface s;
  TPixmapsWrite& w = *PixmapsWriter;
  uint64_t sum = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s.Reset();
    state.ResumeTiming();
    RunStroke(kRadius, kDabs, [&](int t, int tx, int ty, int x, int y) {
      w.SetPixmapOnPixmap(s.tiles[t], tx, ty, dab, x, y);
      w.DrawStroke_AlphaMax(s.stroke[t], s.old[t], 0.8, 0x000000, s.mask, 0);
    });
    sum = s.Checksum();
  }
  CheckChecksum(state, sum, kDabStrokeChecksum);
  SetDabCounters(state);
}
BENCHMARK(BM_DabStroke)->Unit(benchmark::kMillisecond);

static void BM_DabStrokeMix(benchmark::State& state) {
  InitRasterCompositing();
  StrokeAlphaCurve = LinearAlphaCurve;
  auto dab = MakeRoundDab(kRadius, 0.5);
  TBenchSurface s;
  const int n = 2 * kRadius + 1 + 2;
  TStrokeMixArray r(n, n), g = r, b = r;
  TPixmapsWrite& w = *PixmapsWriter;
  uint64_t sum = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s.Reset();
    for (auto* a : {&r, &g, &b})
      for (size_t y = 0; y < a->Rows(); y++) std::fill((*a)[y], (*a)[y] + a->Columns(), 0.5f);
    state.ResumeTiming();
    RunStroke(kRadius, kDabs, [&](int t, int tx, int ty, int x, int y) {
      w.SetPixmapOnPixmap(s.tiles[t], tx, ty, dab, x, y);
      w.DrawBlendedStroke_AlphaMax(s.stroke[t], s.old[t], r, g, b, 0.8, 0x3080C0, 0.1, 0.2, s.mask,
                                   0);
    });
    sum = s.Checksum();
  }
  CheckChecksum(state, sum, kDabStrokeMixChecksum);
  SetDabCounters(state);
}
BENCHMARK(BM_DabStrokeMix)->Unit(benchmark::kMillisecond);

// In the order of BlendModeTable.
static constexpr uint64_t kTileBlendChecksums[BlendModeCount] = {
    0x0831a9f058522fa3ull, 0x7e2918ec55af8683ull, 0xcf850fe8bc90e043ull, 0x3aaf94581e694383ull,
    0x45034134c604c163ull, 0xc78a85cd7d043d23ull, 0x757212d7d06e7a43ull, 0x7f6131357c689763ull,
    0x96557dd1fb5b2c23ull, 0x7b7bd493837efbc3ull};

// 10 layer tiles over one opaque destination tile at 75 % opacity, the
// destination reset first (as the pixman peer does; to an opaque colour
// rather than white, so that screen, lighten and the like still change it).
static void BM_TileBlend(benchmark::State& state, int modeIndex) {
  InitRasterCompositing();
  const TBlendMode& mode = BlendModeTable[modeIndex];
  constexpr int kLayers = 10, kRepeats = 100;
  std::vector<TPixmapRef> layers;
  for (int l = 0; l < kLayers; l++) {
    auto t = TPixmap::Create(64, 64, PF_RGBA8888);
    for (int i = 0; i < 4096; i++) {
      const int k = l * 4096 + i, a = (k * 7) & 255;
      uint8_t* p = t->pixels + 4 * i;
      p[0] = uint8_t(a / 4 + l * 9), p[1] = uint8_t(a / 2), p[2] = uint8_t(a * 3 / 4),
      p[3] = uint8_t(a);
    }
    layers.push_back(t);
  }
  auto dst = TPixmap::Create(64, 64, PF_RGBA8888);
  auto coverage = TPixmap::Create(64, 64, PF_A8);
  uint64_t sum = 0;
  for (auto _ : state) {
    for (int r = 0; r < kRepeats; r++) {
      dst->ClearPixels(0xFF3C78B4u);
      for (const auto& layer : layers)
        BlendOpaqueFunc(coverage, dst, 1.0, layer, 0.75, nullptr, nullptr, 0, mode.id);
    }
    sum = Fnv(dst->pixels, dst->ByteSize());
  }
  CheckChecksum(state, sum, kTileBlendChecksums[modeIndex]);
  state.counters["Mpix/s"] = benchmark::Counter(kLayers * kRepeats * 4096 / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

// A 2048 x 2048 opaque area crossed by walls with gaps, filled from the
// middle, margin 2 (the bucket's expansion).
static void BM_FloodFill(benchmark::State& state) {
  InitPixmapOperations();
  constexpr int kSide = 2048;
  auto source = TPixmap::Create(kSide, kSide, PF_RGBA8888);
  source->ClearPixels(0xFF808080u);
  for (int y = 0; y < kSide; y++)
    for (int x = 0; x < kSide; x++)
      if ((x % 97 == 0 && y % 211 > 20) || (y % 89 == 0 && x % 173 > 30))
        source->WritePixel(x, y, 0xFF000000u);
  auto image = source->Copy();
  auto arena = TPixmapBuffer::Make("BENCH TRANSFORM BUFFER", kSide + 8, kSide + 8, PF_RGBA8888);
  uint64_t sum = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::copy_n(source->pixels, source->ByteSize(), image->pixels);
    arena->ResetPosition();
    state.ResumeTiming();
    int32_t mx = 0, my = 0;
    auto mask =
        FloodFillPixmap(image, 0xFF0000FFu, 0.1, kSide / 2 + 1, kSide / 2 + 1, arena, mx, my, 2, 0);
    sum = mask ? Fnv(mask->pixels, mask->ByteSize(), Fnv(image->pixels, image->ByteSize())) : 0;
  }
  CheckChecksum(state, sum, kFloodFillChecksum);
  state.counters["Mpix/s"] = benchmark::Counter(double(kSide) * kSide / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FloodFill)->Unit(benchmark::kMillisecond);

// BM_TileBlend/<mode name> for every row of the blend mode table.
int main(int argc, char** argv) {
  for (int i = 0; i < BlendModeCount; i++) {
    std::string name = std::string("BM_TileBlend/") + BlendModeTable[i].name;
    std::replace(name.begin(), name.end(), ' ', '_');
    benchmark::RegisterBenchmark(name.c_str(), BM_TileBlend, i)->Unit(benchmark::kMicrosecond);
  }
  return RunBenchmarks(argc, argv);
}
