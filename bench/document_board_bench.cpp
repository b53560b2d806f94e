// A whole page: flattening it for export, and saving and loading its "page"
// chunk. The page is an A4 sheet at 600 dpi with six panels, each with a
// colour group (a white fill, a flat colour over the left half through a
// selection, two ink layers and a multiply layer with a half-painted mask)
// and a hi-res group with one ink layer, drawn with the layer operations
// from a fixed seed. Each benchmark checks a checksum of what it made.
// Run: build/document_board_bench (Release build); compare with
// ../shared/bench-peers/run-peers.sh (pixman_page 4961 7016 6, and
// zlib_tiles over the board_tiles.raw this program writes) in one sitting.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "brushes/brush_point.h"
#include "brushes/tool_settings.h"
#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/board_parameters.h"
#include "document/border_frame.h"
#include "document/chunk_io.h"
#include "document/document_hooks.h"
#include "document/document_module.h"
#include "document/element_kinds.h"
#include "document/element_undo_callbacks.h"
#include "document/layer_mask.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/rasterizer.h"
#include "document/selection.h"
#include "document/undo_manager.h"
#include "document/view_state.h"
#include "foundation/run_log.h"
#include "foundation/user_folders.h"
#include "foundation_bench_support.h"
#include "platform/files.h"
#include "platform_bench_support.h"
#include "raster/application_buffers.h"
#include "raster/pixmap_pools.h"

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

// A round brush of one size: a dab every quarter of its width.
struct TBenchBrush : TSuperBrushTool {
  TPixmapRef dab;
  explicit TBenchBrush(int radius) : dab(MakeRoundDab(radius, 0.8)) { operation = 1; }
  TBrushDabRef GetBrushDab(const TBrushPoint&, double scale) override {
    auto d = std::make_shared<TBrushDab>();
    d->Pixmap = dab;
    d->size = dab->width;
    d->opacity = 1;
    distToNextDab = std::max(1.0, dab->width * scale / 4);
    return d;
  }
};

// The modules, a pool as large as the program's, the arenas, hooks and a
// temporary folder.
void InitBench() {
  static bool done = false;
  if (done) return;
  done = true;
  DebugLinesOff = 1;
  InitDocumentModule();
  TileBuffer = TTilePixmapBuffer::Make(3, 20, 500, pixmapTileSize * pixmapTileSize * 4);
  MakeApplicationBuffers();
  MakeBenchUserFolders();
  RegisterElementKind(BorderSplineLayerSignature, [] { return std::make_shared<TBenchFrame>(); });
  ChangeSelectedElementHook = [](TLayerElement* e) { ChangeSelectedElementB(e); };
  GetElementStorageHook = GetElementStorageB;
  UpdateGUIHook = [](TLayerElement*, int32_t) {};
  UpdateLayersClippingHook = [](TSuperLayersGroup*) {};
  CanvasWidth = CanvasHeight = 0;
}

// A fixed-seed generator, so the page is the same on every machine.
struct TSeed {
  uint32_t state = 12345;
  uint32_t Next() { return state = state * 1664525u + 1013904223u; }
  double Uniform(double lo, double hi) { return lo + (hi - lo) * (Next() >> 8) / double(1 << 24); }
};

// count strokes: 8-point polylines of a round brush 4..14 pixels wide.
void Strokes(TBitmapLayer& layer, TSeed& seed, int count, const TColorRef& color) {
  const double w = layer.Columns() * layer.tileSize, h = layer.Rows() * layer.tileSize;
  const double f = layer.tileSizeFactor;
  auto shared = std::dynamic_pointer_cast<TBitmapLayer>(layer.shared_from_this());
  for (int s = 0; s < count; s++) {
    auto brush = std::make_shared<TBenchBrush>(static_cast<int>(seed.Uniform(2, 7) * f));
    auto path = std::make_shared<TBrushPointArray>();
    double x = seed.Uniform(0.1, 0.9) * w, y = seed.Uniform(0.1, 0.9) * h;
    for (int k = 0; k < 8; k++) {
      auto p = std::make_shared<TBrushPoint>();
      p->Make(x, y);
      path->push_back(p);
      x += seed.Uniform(-120, 120) * f;
      y += seed.Uniform(-120, 120) * f;
    }
    layer.InitStroke(brush, color, 0);
    RasterPolygon->SetPoints(path);
    RasterPolygon->FullStroke(shared, 0);
    layer.FinishStroke(0);
    RasterPolygon->Reset();
  }
}

// A fill of the layer, through a selection of the grid's left or top half
// when one is given.
void Fill(TBaseBitmapLayer& layer, const TColorRef& color, int half) {
  TSuperPanel* panel = layer.GetPanel();
  if (half) {
    const int32_t w = panel->nTilesX * pixmapTileSize, h = panel->nTilesY * pixmapTileSize;
    TPixmapRef mask = TPixmap::Create(half == 1 ? w / 2 : w, half == 1 ? h : h / 2, PF_A8);
    mask->ClearPixels(255);
    Selection->Set(mask, 0, 0, panel, 0, 0);
  }
  layer.InitFillArea(3, color);
  layer.ColorFill(1);
  layer.FinishFillArea(0);
  layer.SetOneColorPixmapsAndDeleteEmptyTiles();
  Selection->Reset();
}

auto Color(int r, int g, int b) {
  return std::make_shared<TColor>(TColor::Create(r, g, b, 1.0f));
}

// The page "A4-600": made once, let go before the program ends.
TBoardRef PageBoard;

TBoardRef Page() {
  if (!PageBoard)
    PageBoard = [] {
      InitBench();
      auto made = std::make_shared<TBoard>();
      auto parameters = std::make_shared<TBoardParameters>();
      parameters->MakeForSize(4961, 7016);
      made->PP = parameters;
      made->w = 4961;
      made->h = 7016;
      ScaledPixmapTileSize = pixmapTileSize;
      ActiveBoard = made;
      TSeed seed;
      for (double y : {150.0, 2433.0, 4716.0})
        for (double x : {150.0, 2511.0}) {
          auto panel = made->AddPanel(x, y, 2300, 2150, 0);
          auto colour = panel->AddLayersGroup(0, 0);
          Fill(*colour->AddNewBitmapLayer(0), Color(255, 255, 255), 0);
          Fill(*colour->AddNewBitmapLayer(0), Color(230, 200, 160), 1);
          for (int k = 0; k < 2; k++)
            Strokes(*colour->AddNewBitmapLayer(0), seed, 60, Color(0, 0, 0));
          auto multiply = colour->AddNewBitmapLayer(0);
          multiply->blend = 1;
          multiply->opacity = 0.6;
          Strokes(*multiply, seed, 60, Color(120, 60, 200));
          multiply->AddMaskLayer(0);
          Fill(*multiply->Mask, Color(255, 255, 255), 2);
          auto hires = panel->AddLayersGroup(0, 1);
          Strokes(*hires->AddNewBitmapLayer(0), seed, 60, Color(0, 0, 0));
        }
      ChangeSelectedElementB(nullptr);
      UndoManager->Reset();
      return made;
    }();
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

std::string SavedPage(TBoard& board) {
  TMemoryStream stream;
  board.Save(stream);
  return std::string(reinterpret_cast<const char*>(stream.Bank()->Buf()),
                     static_cast<size_t>(stream.Size()));
}

// Every tile record's raw pixels in file order (16 KiB records: colour and
// hi-res layer tiles), and their total with the masks' records.
int64_t RawRecords(TBoard& board, std::string* raw) {
  int64_t bytes = 0;
  auto add = [&](const TBaseBitmapLayer& surface, bool write) {
    for (const auto& column : surface.PixmapTiles)
      for (const auto& tile : column)
        if (tile && tile->Pixmap) {
          const TPixmap& p = *tile->Pixmap;
          const int64_t n = int64_t(p.width) * BytesPerPixel(p.format) * p.height;
          bytes += n;
          if (write && raw && n == 16384)
            for (int32_t y = 0; y < p.height; y++)
              raw->append(reinterpret_cast<const char*>(p.PixelPtr(0, y)),
                          static_cast<size_t>(p.width * BytesPerPixel(p.format)));
        }
  };
  for (const auto& element : *board.Panels) {
    auto* panel = dynamic_cast<TPicturePanel*>(element.get());
    for (const auto& group : *panel->LayersGroups)
      for (const auto& layerElement : *dynamic_cast<TLayersGroup*>(group.get())->Layers) {
        auto* layer = dynamic_cast<TBitmapLayer*>(layerElement.get());
        add(*layer, true);
        if (layer->Mask) add(*layer->Mask, false);
      }
  }
  return bytes;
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
  TBoardRef board = Page();
  std::string bytes;
  for (auto _ : state) bytes = SavedPage(*board);
  std::string raw;
  const int64_t rawBytes = RawRecords(*board, &raw);
  const std::filesystem::path folder =
      std::filesystem::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
      "quillora-bench-peers";
  std::filesystem::create_directories(folder);
  if (FILE* f = std::fopen((folder / "board_tiles.raw").c_str(), "wb")) {
    std::fwrite(raw.data(), 1, raw.size(), f);
    std::fclose(f);
  }
  CheckChecksum(
      state,
      Fnv(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int64_t>(bytes.size())),
      kSavedChecksum);
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(rawBytes) / 1e6,
                                              benchmark::Counter::kIsIterationInvariantRate);
  state.counters["packed"] = static_cast<double>(bytes.size()) / static_cast<double>(rawBytes);
}
BENCHMARK(BM_SaveBoard)->Unit(benchmark::kMillisecond);

void BM_LoadBoard(benchmark::State& state) {
  TBoardRef board = Page();
  const std::string bytes = SavedPage(*board);
  const int64_t rawBytes = RawRecords(*board, nullptr);
  int64_t handedOut = 0, inUse = 0;
  std::string again;
  for (auto _ : state) {
    TMemoryStream stream(reinterpret_cast<const uint8_t*>(bytes.data()),
                         static_cast<int64_t>(bytes.size()));
    stream.ReadChars(4);
    const int32_t size = stream.ReadInt();
    auto loaded = std::make_shared<TBoard>();
    ActiveBoard = loaded;
    const int64_t handedBefore = TileBuffer->slotsHandedOut, usedBefore = TileBuffer->UsedSlots();
    const int32_t result = loaded->Load(stream, size);
    state.PauseTiming();
    if (result != 1) std::fprintf(stderr, "%s\n", LoadErrorMessage.c_str());
    handedOut = TileBuffer->slotsHandedOut - handedBefore;
    inUse = TileBuffer->UsedSlots() - usedBefore;
    again = SavedPage(*loaded);
    ClearActiveElements();
    loaded->DeleteData();
    ActiveBoard = board;
    state.ResumeTiming();
  }
  CheckChecksum(
      state,
      Fnv(reinterpret_cast<const uint8_t*>(again.data()), static_cast<int64_t>(again.size())),
      kSavedChecksum);
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(rawBytes) / 1e6,
                                              benchmark::Counter::kIsIterationInvariantRate);
  state.counters["handed_out"] = static_cast<double>(handedOut);
  state.counters["in_use"] = static_cast<double>(inUse);
}
BENCHMARK(BM_LoadBoard)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ClearActiveElements();
  ActiveBoard = nullptr;
  if (PageBoard) PageBoard->DeleteData();
  PageBoard = nullptr;
  return 0;
}
