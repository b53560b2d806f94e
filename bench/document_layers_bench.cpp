// Layer hot paths: compositing a panel's layers into its composite tiles at
// each mipmap size, and a whole stroke through the rasterizer onto a layer
// with its undo records. Each benchmark checks a checksum of what it drew.
// Run: build/document_layers_bench (Release build); compare with
// ../shared/bench-peers/run-peers.sh (pixman_tiles 10, mypaint_dabs 20 0.5
// 20000) in the same sitting.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "brushes/brush_point.h"
#include "brushes/tool_settings.h"
#include "document/bitmap_layer.h"
#include "document/document_module.h"
#include "document/layers_group.h"
#include "document/rasterizer.h"
#include "document/records/undo_manager.h"
#include "document/tile_compositing.h"
#include "foundation/run_log.h"
#include "foundation/user_folders.h"
#include "foundation_bench_support.h"
#include "platform/files.h"
#include "platform_bench_support.h"
#include "raster/application_buffers.h"
#include "raster/blend_entry_points.h"
#include "raster/pixmap_pools.h"

namespace {

struct TBenchPanel : TSuperPanel {
  int32_t UpdateCompositeTiles(TTileList*, int32_t) override { return 0; }
};

// The modules, the arenas, and a temporary folder for the undo files.
void InitBench() {
  static bool done = false;
  if (done) return;
  done = true;
  DebugLinesOff = 1;
  InitDocumentModule();
  // A pool as large as the program's, so a stroke's tiles need no growth.
  TileBuffer = TTilePixmapBuffer::Make(3, 20, 500, pixmapTileSize * pixmapTileSize * 4);
  MakeApplicationBuffers();
  MakeBenchUserFolders();
}

// A board with one panel of side x side tiles and one colour group.
struct TBenchBoard {
  std::shared_ptr<TSuperBoard> board = std::make_shared<TSuperBoard>();
  std::shared_ptr<TBenchPanel> panel = std::make_shared<TBenchPanel>();
  std::shared_ptr<TLayersGroup> group = std::make_shared<TLayersGroup>();
  explicit TBenchBoard(int32_t side) {
    panel->Board = board;
    panel->nTilesX = panel->nTilesY = side;
    group->Make(panel.get(), 0);
    panel->LayersGroups->push_back(group);
  }
  ~TBenchBoard() { group->DeleteData(); }
};

// ---- compositing ----

// The checksums of every cell composited once, per size (64, 32, 8).
uint64_t CompositeChecksum(int side) {
  switch (side) {
    case 64:
      return 0xea519a1765a14383ull;
    case 32:
      return 0x964cbae5f9790383ull;
    default:
      return 0x63be6bcf7c3f3383ull;
  }
}

// Ten layers, normal, opacity 0.75; every cell of a 16 x 16 grid a private
// tile with pixman_tiles.c's pattern in straight alpha; composited over
// opaque white with BlendOpaqueFunc.
void BM_CompositeTile(benchmark::State& state) {
  InitBench();
  const int side = static_cast<int>(state.range(0));
  constexpr int kGrid = 16, kLayers = 10;
  TBenchBoard b(kGrid);
  for (int l = 0; l < kLayers; l++) {
    auto layer = std::make_shared<TBitmapLayer>();
    layer->Make(b.group.get());
    layer->opacity = 0.75;
    for (int i = 0; i < kGrid; i++)
      for (int j = 0; j < kGrid; j++) {
        auto& cell = layer->Cell(i, j);
        cell = std::make_shared<TPixmapTile>();
        cell->Make(pixmapTileSize, PF_RGBA8888, i, j, 1);
        uint8_t* p = cell->Pixmap->pixels;
        for (int k = 0; k < 4096; k++) {
          const int a = ((l * 4096 + k) * 7) & 255;
          p[4 * k] = uint8_t(a * 3 / 4), p[4 * k + 1] = uint8_t(a / 2),
                p[4 * k + 2] = uint8_t(a / 4);
          p[4 * k + 3] = uint8_t(a);
        }
      }
    b.group->Layers->push_back(layer);
  }
  // One destination per cell, as a panel has one composite tile per cell.
  std::vector<TPixmapRef> destinations;
  for (int k = 0; k < kGrid * kGrid; k++)
    destinations.push_back(TPixmap::Create(side, side, PF_RGBA8888));
  for (auto _ : state) {
    for (int i = 0; i < kGrid; i++)
      for (int j = 0; j < kGrid; j++) {
        CompositeTile(b.panel.get(), i, j, destinations[size_t(i * kGrid + j)], 0xFFFFFFFFu,
                      BlendOpaqueFunc, 0);
        TileCompositeBuffer->ResetPosition();
      }
  }
  uint64_t sum = 1469598103934665603ull;
  for (const auto& d : destinations) sum = Fnv(d->pixels, d->ByteSize(), sum);
  CheckChecksum(state, sum, CompositeChecksum(side));
  state.counters["Mpix/s"] = benchmark::Counter(double(kLayers) * 4096 * kGrid * kGrid / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CompositeTile)->Arg(64)->Arg(32)->Arg(8)->Unit(benchmark::kMillisecond);

// ---- a stroke ----

// A brush whose shape is that one dab at every sample: opacity 0.8, a dab
// every 5 pixels.
struct TBenchBrush : TSuperBrushTool {
  TPixmapRef dab = MakeRoundDab(20, 0.5);
  TBrushDabRef GetBrushDab(const TBrushPoint&, double) override {
    auto d = std::make_shared<TBrushDab>();
    d->Pixmap = dab;
    d->size = dab->width;
    d->opacity = 0.8;
    distToNextDab = 5;
    return d;
  }
};

constexpr uint64_t kLayerStrokeChecksum = 0x06112c2304c557e6ull;

// mypaint_dabs.c's zig-zag (from 100, 100; steps 5 and 1.5; bounces at 100
// and 3900) through RasterPolygon.FullStroke onto a colour layer of a 4096²
// grid, black, then FinishStroke(1).
void BM_LayerStroke(benchmark::State& state) {
  InitBench();
  constexpr int kDabs = 20000;
  TBenchBoard b(64);
  auto layer = std::make_shared<TBitmapLayer>();
  layer->Make(b.group.get());
  b.group->Layers->push_back(layer);
  auto brush = std::make_shared<TBenchBrush>();
  brush->operation = 1;
  auto black = std::make_shared<TColor>(TColor::Create(0, 0, 0, 1.0f));
  auto path = std::make_shared<TBrushPointArray>();
  double x = 100, y = 100, dx = 5, dy = 1.5;
  for (int i = 0; i < kDabs; i++) {
    auto p = std::make_shared<TBrushPoint>();
    p->Make(x, y);
    path->push_back(p);
    x += dx, y += dy;
    if (x > 3900 || x < 100) dx = -dx;
    if (y > 3900 || y < 100) dy = -dy;
  }
  uint64_t sum = 0;
  int64_t dabs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    UndoManager->Reset();
    layer->MakeGrid(0);
    state.ResumeTiming();
    layer->InitStroke(brush, black, 0);
    RasterPolygon->SetPoints(path);
    RasterPolygon->FullStroke(layer, 0);
    dabs = StrokeDabCounter;
    layer->FinishStroke(1);
    RasterPolygon->Reset();
    state.PauseTiming();
    sum = 1469598103934665603ull;
    for (int i = 0; i < layer->Columns(); i++)
      for (int j = 0; j < layer->Rows(); j++)
        if (TPixmapTile* tile = layer->TileAt(i, j))
          sum = Fnv(tile->Pixmap->pixels, tile->Pixmap->ByteSize(), sum);
    state.ResumeTiming();
  }
  UndoManager->Reset();
  CheckChecksum(state, sum, kLayerStrokeChecksum);
  state.counters["dabs"] = static_cast<double>(dabs);
  state.counters["Mpix/s"] = benchmark::Counter(M_PI * 20 * 20 * double(dabs) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LayerStroke)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarks(argc, argv);
}
