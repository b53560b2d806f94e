// The board benchmarks' page "A4-600": an A4 sheet at 600 dpi with six
// panels, each with a colour group (a white fill, a flat colour over the
// left half through a selection, two ink layers and a multiply layer with a
// half-painted mask) and a hi-res group with one ink layer, drawn with the
// layer operations from a fixed seed; the two benchmarks of its "page"
// chunk, saved to and loaded from memory; and its flattening for export.
// Shared by the board benchmarks (the chunk, the flattening with frames
// drawn), the board file benchmark and the export benchmark, so that the
// file's and the export's figures come in the same run as those they are
// held against. Panels take the frame registered under "bsla" when the page
// is made: the vector folder's real one when its module ran first, else the
// tests' stand-in.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "brushes/brush_point.h"
#include "brushes/tool_settings.h"
#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/board_parameters.h"
#include "document/chunk_io.h"
#include "document/document_hooks.h"
#include "document/document_module.h"
#include "document/layer_mask.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/rasterizer.h"
#include "document/records/undo_manager.h"
#include "document/selection.h"
#include "document/view_state.h"
#include "foundation/run_log.h"
#include "foundation_bench_support.h"
#include "platform/stream.h"
#include "platform_bench_support.h"
#include "raster/application_buffers.h"
#include "raster/pixmap_pools.h"
#include "test_frame.h"

// What the page needs once the modules are initialised: a pool as large as
// the program's, the arenas, the model's hooks and a temporary folder; no
// canvas, so the camera stays at scale 1.
inline void InitBoardPageBench() {
  DebugLinesOff = 1;
  TileBuffer = TTilePixmapBuffer::Make(3, 20, 500, pixmapTileSize * pixmapTileSize * 4);
  MakeApplicationBuffers();
  MakeBenchUserFolders();
  UpdateGUIHook = [](TLayerElement*, int32_t) {};
  UpdateLayersClippingHook = [](TSuperLayersGroup*) {};
  CanvasWidth = CanvasHeight = 0;
}

// The document module alone, with the stand-in frame unless the vector
// module registered the real one.
inline void InitDocumentPageBench() {
  static bool done = false;
  if (done) return;
  done = true;
  InitDocumentModule();
  InitBoardPageBench();
  RegisterTestFrame();
}

inline double ResidentMiB() {
  return double(ResidentBytes()) / (1024 * 1024);
}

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

// A fixed-seed generator, so the page is the same on every machine.
struct TSeed {
  uint32_t state = 12345;
  uint32_t Next() { return state = state * 1664525u + 1013904223u; }
  double Uniform(double lo, double hi) { return lo + (hi - lo) * (Next() >> 8) / double(1 << 24); }
};

// count strokes: 8-point polylines of a round brush 4..14 pixels wide.
inline void Strokes(TBitmapLayer& layer, TSeed& seed, int count, const TColorRef& color) {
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
inline void Fill(TBaseBitmapLayer& layer, const TColorRef& color, int half) {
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

inline auto Color(int r, int g, int b) {
  return std::make_shared<TColor>(TColor::Create(r, g, b, 1.0f));
}

// The page "A4-600", the ActiveBoard. A check run makes its first panel
// alone, on a sheet cut to the panel and its margins.
inline TBoardRef MakeBoardPage() {
  const int32_t w = CheckRun() ? 2600 : 4961, h = CheckRun() ? 2450 : 7016;
  auto made = std::make_shared<TBoard>();
  auto parameters = std::make_shared<TBoardParameters>();
  parameters->MakeForSize(w, h);
  made->PP = parameters;
  made->w = w;
  made->h = h;
  ScaledPixmapTileSize = pixmapTileSize;
  ActiveBoard = made;
  TSeed seed;
  for (double y : {150.0, 2433.0, 4716.0})
    for (double x : {150.0, 2511.0}) {
      if (CheckRun() && (x > 150 || y > 150)) continue;
      auto panel = made->AddPanel(x, y, 2300, 2150, 0);
      auto colour = panel->AddLayersGroup(0, 0);
      Fill(*colour->AddNewBitmapLayer(0), Color(255, 255, 255), 0);
      Fill(*colour->AddNewBitmapLayer(0), Color(230, 200, 160), 1);
      for (int k = 0; k < 2; k++) Strokes(*colour->AddNewBitmapLayer(0), seed, 60, Color(0, 0, 0));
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
}

// The page with the document module alone (the real frames when the vector
// module ran first): made once, let go by RunPageBenchmarks.
inline TBoardRef DocumentPageBoard;

inline TBoardRef DocumentPage() {
  if (!DocumentPageBoard) {
    InitDocumentPageBench();
    DocumentPageBoard = MakeBoardPage();
  }
  return DocumentPageBoard;
}

inline std::string StreamBytes(TMemoryStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.Bank()->Buf()),
                     static_cast<size_t>(stream.Size()));
}

inline std::string SavedPage(TBoard& board) {
  TMemoryStream stream;
  board.Save(stream);
  return StreamBytes(stream);
}

// Every tile record's raw pixels in file order (16 KiB records: colour and
// hi-res layer tiles), and their total with the masks' records.
inline int64_t RawRecords(TBoard& board, std::string* raw) {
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

// The MB/s of the tile records and the bytes' checksum against the expected
// one (0: none expected, the checksum is only reported).
inline void ReportPageBytes(benchmark::State& state, TBoard& board, const std::string& bytes,
                            uint64_t expected) {
  const uint64_t sum =
      Fnv(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int64_t>(bytes.size()));
  if (expected != 0) CheckChecksum(state, sum, expected);
  const int64_t rawBytes = RawRecords(board, nullptr);
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(rawBytes) / 1e6,
                                              benchmark::Counter::kIsIterationInvariantRate);
}

// BM_SaveBoard: TBoard.Save to memory. Also writes the raw tile records to
// board_tiles.raw for the zlib peer.
inline void RunSaveBoard(benchmark::State& state, TBoard& board, uint64_t expected) {
  std::string bytes;
  for (auto _ : state) bytes = SavedPage(board);
  std::string raw;
  const int64_t rawBytes = RawRecords(board, &raw);
  const std::filesystem::path folder =
      std::filesystem::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
      "quillora-bench-peers";
  std::filesystem::create_directories(folder);
  if (FILE* f = std::fopen((folder / "board_tiles.raw").c_str(), "wb")) {
    std::fwrite(raw.data(), 1, raw.size(), f);
    std::fclose(f);
  }
  ReportPageBytes(state, board, bytes, expected);
  state.counters["packed"] = static_cast<double>(bytes.size()) / static_cast<double>(rawBytes);
}

// BM_LoadBoard: TBoard.Load of those bytes into a new ActiveBoard; the
// loaded board saved again must give the same bytes.
inline void RunLoadBoard(benchmark::State& state, const TBoardRef& board, uint64_t expected) {
  const std::string bytes = SavedPage(*board);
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
  if (again != bytes) state.SkipWithError("the loaded page saves other bytes");
  ReportPageBytes(state, *board, again, expected);
  state.counters["handed_out"] = static_cast<double>(handedOut);
  state.counters["in_use"] = static_cast<double>(inUse);
}

// BM_FlattenBoard: the page flattened for export at its own size, the
// arenas let go after each pass as an export lets them go; the page's
// checksum against the expected one.
inline void RunFlattenBoard(benchmark::State& state, TBoard& board, uint64_t expected) {
  TPixmapRef page;
  double before = 0, after = 0;
  uint64_t sum = 0;
  for (auto _ : state) {
    state.PauseTiming();
    before = ResidentMiB();
    state.ResumeTiming();
    page = board.MakeFlattenedPixmap(nullptr, 0, -1, -1);
    state.PauseTiming();
    sum = PixmapChecksum(*page);
    PanelBuffer->ReleaseMemory();
    TransformBuffer->ReleaseMemory();
    after = ResidentMiB();
    state.ResumeTiming();
  }
  CheckChecksum(state, sum, expected);
  state.counters["rss_before"] = before;
  state.counters["rss_after"] = after;
}

// Runs the benchmarks the command line names, then lets the page go before
// the program ends.
inline int RunPageBenchmarks(int argc, char** argv, TBoardRef& page) {
  const int code = RunBenchmarks(argc, argv);
  ClearActiveElements();
  ActiveBoard = nullptr;
  if (page) page->DeleteData();
  page = nullptr;
  return code;
}
