// Splines: rendering a whole splines layer from its saved chunk (the curves
// sampled, every spline's line stroked and fill scanned, the layer
// recomposited and compacted). Fixture "loops-200": 200 loops of 50 points
// on a 4096 x 4096 colour panel, every third closed and filled. Checks a
// checksum of the layer's tiles. Run: build/vector_splines_bench (Release);
// compare Mpix/s with ../shared/bench-peers/run-peers.sh (mypaint_dabs with
// the dab count and mean radius printed here, 1-pixel spacing).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "document/chunk_io.h"
#include "document/element_base.h"
#include "document/layers_group.h"
#include "foundation/run_log.h"
#include "platform/stream.h"
#include "platform_bench_support.h"
#include "raster/application_buffers.h"
#include "raster/pixmap_pools.h"
#include "vector/splines/splines_layer.h"
#include "vector/vector_module.h"

namespace {

struct TBenchPanel : TSuperPanel {
  int32_t UpdateCompositeTiles(TTileList*, int32_t) override { return 0; }
};

struct TLoops {
  std::shared_ptr<TSuperBoard> board = std::make_shared<TSuperBoard>();
  std::shared_ptr<TBenchPanel> panel = std::make_shared<TBenchPanel>();
  std::shared_ptr<TLayersGroup> group = std::make_shared<TLayersGroup>();
  std::string bytes;
  int64_t dabs = 0;
  double radiusSquares = 0;

  TLoops() {
    DebugLinesOff = 1;
    InitVectorModule();
    TileBuffer = TTilePixmapBuffer::Make(3, 20, 5000, pixmapTileSize * pixmapTileSize * 4);
    MakeApplicationBuffers();
    panel->Board = board;
    panel->nTilesX = panel->nTilesY = 64;
    group->Make(panel.get(), 0);
    panel->LayersGroups->push_back(group);
    auto layer = std::make_shared<TSplinesLayer>();
    layer->MakeSplinesLayer(group.get());
    for (int k = 0; k < 200; k++) {
      TControlPointArray points;
      for (int i = 0; i < 50; i++) {
        const double a = 2 * M_PI * i / 50, rho = 120 + 40 * std::sin(3 * a + k);
        auto p = std::make_shared<TControlPoint>();
        p->MakeControlPoint(256 + 400 * (k % 10) + rho * std::cos(a),
                            200 + 190 * (k / 10) + 0.8 * rho * std::sin(a), 6 + ((5 * i + k) % 9),
                            (i + k) % 2 == 0 ? 0.6 : 1);
        points.push_back(p);
      }
      const bool closed = k % 3 == 0;
      if (closed) points.push_back(points.front());
      TSplineRef s = TSpline::MakeFromPoints(points, layer.get());
      s->filled = closed ? 1 : 0;
      layer->Splines.push_back(s);
      // Untimed: the dabs each line stroke places and their sizes.
      s->UpdateBitmaps();
      dabs += StrokeDabCounter;
      int32_t samples = 0;
      double squares = 0;
      for (const auto& c : s->CPoints)
        for (const auto& b : c->BrushPoints) {
          squares += b->size * b->size / 4;
          samples++;
        }
      if (samples) radiusSquares += StrokeDabCounter * squares / samples;
    }
    TMemoryStream stream;
    TChunkWriter writer(stream);
    layer->Save(writer);
    writer.Finish();
    bytes.assign(reinterpret_cast<const char*>(stream.Bank()->Buf()),
                 static_cast<size_t>(stream.Size()));
    layer->DeleteData();
  }
};

void BM_RenderSplinesLayer(benchmark::State& state) {
  static TLoops loops;
  uint64_t sum = 0;
  for (auto _ : state) {
    auto layer = std::make_shared<TSplinesLayer>();
    layer->MakeSplinesLayer(loops.group.get());
    TMemoryStream stream(reinterpret_cast<const uint8_t*>(loops.bytes.data()),
                         static_cast<int64_t>(loops.bytes.size()));
    TChunkReader reader(stream, "Load board");
    if (layer->Load(reader) != 1) state.SkipWithError(LoadErrorMessage.c_str());
    state.PauseTiming();
    sum = FnvStart;
    for (int32_t i = 0; i < layer->Columns(); i++)
      for (int32_t j = 0; j < layer->Rows(); j++)
        if (TPixmapTile* tile = layer->TileAt(i, j)) sum = PixmapChecksum(*tile->Pixmap, sum);
    layer->DeleteData();
    state.ResumeTiming();
  }
  CheckChecksum(state, sum, 0x004d9570fd75dd49ull);
  const double meanRadius = std::sqrt(loops.radiusSquares / double(loops.dabs));
  state.counters["dabs"] = double(loops.dabs);
  state.counters["mean_radius"] = meanRadius;
  state.counters["Mpix/s"] = benchmark::Counter(M_PI * loops.radiusSquares / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RenderSplinesLayer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
