// A whole page: flattening it for export, and saving and loading its "page"
// chunk. The page is "A4-600" (document_board_page.h), with a stand-in for
// the frame the vector folder makes. Each benchmark checks a checksum of
// what it made.
// Run: build/document_board_bench (Release build); compare with
// ../shared/bench-peers/run-peers.sh (pixman_page 4961 7016 6, and
// zlib_tiles over the board_tiles.raw this program writes) in one sitting.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "document/bitmap_layer.h"
#include "document/border_frame.h"
#include "document/chunk_io.h"
#include "document/document_module.h"
#include "document/element_kinds.h"
#include "document_board_page.h"
#include "foundation/run_log.h"
#include "raster/application_buffers.h"

namespace {

// Stands in for the frame the vector folder makes: no line, nothing cut
// away, a chunk of its name only.
struct TBenchFrame : TBitmapLayer, TBorderFrame {
  void MakeBorderSplineLayer(TSuperLayersGroup* group) override { TBitmapLayer::Make(group); }
  void MakeBorderSplineLayerForLoadedData(TSuperLayersGroup* group) override {
    TBitmapLayer::Make(group);
  }
  int32_t SetDefaultControlPoints() override { return 0; }
  int32_t ChangeLineWidth() override { return 0; }
  TPixmapRef GetLineTilePixmapForComposite(int32_t, int32_t, int32_t) override { return nullptr; }
  TPixmapRef GetLineTilePixmap(int32_t, int32_t, const TPixmapRef&) override { return nullptr; }
  TPixmapRef GetOutsideAreaTilePixmapAforComposite(int32_t, int32_t, int32_t) override {
    return nullptr;
  }
  int32_t Save(TChunkWriter& writer) override {
    writer.Begin(BorderSplineLayerSignature);
    writer.Begin(VariablesChunkSignature);
    writer.String(name);
    writer.End();
    writer.End();
    return 0;
  }
  int32_t Load(TChunkReader& reader) override {
    TChunkReader::THandlers handlers;
    handlers[VariablesChunkSignature] = [this](TChunkReader& r, int32_t) {
      return r.String(name) ? 1 : -1;
    };
    return reader.ReadElementChunk("Load border spline layer", BorderSplineLayerSignature,
                                   handlers);
  }
};

// The modules, a pool as large as the program's, the arenas, hooks, a
// temporary folder and the stand-in frame.
void InitBench() {
  static bool done = false;
  if (done) return;
  done = true;
  DebugLinesOff = 1;
  InitDocumentModule();
  InitBoardPageBench();
  RegisterElementKind(BorderSplineLayerSignature, [] { return std::make_shared<TBenchFrame>(); });
}

// The page "A4-600": made once, let go before the program ends.
TBoardRef PageBoard;

TBoardRef Page() {
  if (!PageBoard) {
    InitBench();
    PageBoard = MakeBoardPage();
  }
  return PageBoard;
}

double ResidentMiB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * 4096.0 / (1024 * 1024);
}

constexpr uint64_t kFlattenChecksum = 0x0898eaa9781cec4bull;
constexpr uint64_t kSavedChecksum = 0x186f55fe53160e88ull;

void BM_FlattenBoard(benchmark::State& state) {
  TBoardRef board = Page();
  TPixmapRef page;
  double before = 0, after = 0;
  uint64_t sum = 0;
  for (auto _ : state) {
    state.PauseTiming();
    before = ResidentMiB();
    state.ResumeTiming();
    page = board->MakeFlattenedPixmap(nullptr, 0, -1, -1);
    state.PauseTiming();
    sum = PixmapChecksum(*page);
    PanelBuffer->ReleaseMemory();
    TransformBuffer->ReleaseMemory();
    after = ResidentMiB();
    state.ResumeTiming();
  }
  CheckChecksum(state, sum, kFlattenChecksum);
  state.counters["rss_before"] = before;
  state.counters["rss_after"] = after;
}
BENCHMARK(BM_FlattenBoard)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveBoard(benchmark::State& state) {
  RunSaveBoard(state, *Page(), kSavedChecksum);
}
BENCHMARK(BM_SaveBoard)->Unit(benchmark::kMillisecond);

void BM_LoadBoard(benchmark::State& state) {
  RunLoadBoard(state, Page(), kSavedChecksum);
}
BENCHMARK(BM_LoadBoard)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunPageBenchmarks(argc, argv, PageBoard);
}
