// Splines: rendering a whole splines layer from its saved chunk (the curves
// sampled, every spline's line stroked and fill scanned, the layer
// recomposited and compacted), and dragging one control point of such a
// layer through the editing engine, step by step with the overlay drawn.
// Fixture "loops-200": 200 loops of 50 points on a 4096 x 4096 colour
// panel, every third closed and filled. Checks a checksum of the layer's
// tiles. Run: build/vector_splines_bench (Release); compare Mpix/s with
// ../shared/bench-peers/run-peers.sh (mypaint_dabs with the dab count and
// mean radius printed here, 1-pixel spacing). The fixture's first load is
// the process's first: rss_MiB is the resident growth it causes, tile_MiB
// the pixel bytes of the tiles it leaves (layer, fill plane, surfaces).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "brushes/digitizer.h"
#include "brushes/painting_colors.h"
#include "brushes/tablet_calls.h"
#include "document/active_elements.h"
#include "document/board.h"
#include "document/board_parameters.h"
#include "document/chunk_io.h"
#include "document/document_hooks.h"
#include "document/element_base.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/records/undo_manager.h"
#include "document/view_state.h"
#include "foundation/input_state.h"
#include "foundation/run_log.h"
#include "foundation_bench_support.h"
#include "platform/canvas_painter.h"
#include "platform/gui_application.h"
#include "platform/stream.h"
#include "platform/system.h"
#include "platform_bench_support.h"
#include "raster/application_buffers.h"
#include "raster/pixmap_pools.h"
#include "tools/tool_engine.h"
#include "vector/engines/modify_splines_engine.h"
#include "vector/splines/splines_layer.h"
#include "vector/vector_module.h"

namespace {

struct TBenchPanel : TSuperPanel {
  int32_t UpdateCompositeTiles(TTileList*, int32_t) override { return 0; }
};

// Pixel bytes of the tiles of the layer, its fill plane and its splines'
// surfaces; a pixmap shared by several tiles counts once.
int64_t TileBytes(const TSplinesLayer& layer) {
  std::set<const TPixmap*> counted;
  int64_t bytes = 0;
  auto add = [&](const TBaseBitmapLayer* surface) {
    if (!surface) return;
    for (const auto& column : surface->PixmapTiles)
      for (const auto& tile : column)
        if (tile && tile->Pixmap && counted.insert(tile->Pixmap.get()).second)
          bytes += int64_t{tile->Pixmap->pitch} * tile->Pixmap->height;
  };
  add(&layer);
  add(layer.FillLayer.get());
  for (const auto& spline : layer.Splines) {
    add(spline->LineLayer.get());
    add(spline->FillLayer.get());
  }
  return bytes;
}

struct TLoops {
  std::shared_ptr<TSuperBoard> board = std::make_shared<TSuperBoard>();
  std::shared_ptr<TBenchPanel> panel = std::make_shared<TBenchPanel>();
  std::shared_ptr<TLayersGroup> group = std::make_shared<TLayersGroup>();
  std::string bytes;
  int64_t dabs = 0;
  double radiusSquares = 0;
  // The first load in the process: resident growth and the tiles' bytes.
  double rssMiB = 0, tileMiB = 0;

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
    AddLoops(*layer, [](TSpline&) {});
    TMemoryStream stream;
    TChunkWriter writer(stream);
    layer->Save(writer);
    writer.Finish();
    bytes.assign(reinterpret_cast<const char*>(stream.Bank()->Buf()),
                 static_cast<size_t>(stream.Size()));
    MeasureFirstLoad();
    for (const auto& s : layer->Splines) {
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
    layer->DeleteData();
  }

  // A load of the bytes into a fresh layer of the group.
  std::shared_ptr<TSplinesLayer> Load(std::string& error) const {
    auto layer = std::make_shared<TSplinesLayer>();
    layer->MakeSplinesLayer(group.get());
    TMemoryStream stream(reinterpret_cast<const uint8_t*>(bytes.data()),
                         static_cast<int64_t>(bytes.size()));
    TChunkReader reader(stream, "Load board");
    if (layer->Load(reader) != 1) error = LoadErrorMessage;
    return layer;
  }

  void MeasureFirstLoad() {
    std::string error;
    const int64_t before = ResidentBytes();
    auto layer = Load(error);
    rssMiB = double(ResidentBytes() - before) / (1 << 20);
    tileMiB = double(TileBytes(*layer)) / (1 << 20);
    layer->DeleteData();
  }

  // The 200 loops appended to the layer, each handed to `made` once it is in.
  template <class Made>
  static void AddLoops(TSplinesLayer& layer, Made made) {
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
      TSplineRef s = TSpline::MakeFromPoints(points, &layer);
      s->filled = closed ? 1 : 0;
      layer.Splines.push_back(s);
      made(*s);
    }
  }
};

// Made once: the modules, the arenas and the fixture's bytes.
TLoops& Loops() {
  static TLoops loops;
  return loops;
}

uint64_t TilesChecksum(const TBaseBitmapLayer& layer) {
  uint64_t sum = FnvStart;
  for (int32_t i = 0; i < layer.Columns(); i++)
    for (int32_t j = 0; j < layer.Rows(); j++)
      if (TPixmapTile* tile = layer.TileAt(i, j); tile && tile->Pixmap)
        sum = PixmapChecksum(*tile->Pixmap, sum);
  return sum;
}

void BM_RenderSplinesLayer(benchmark::State& state) {
  TLoops& loops = Loops();
  uint64_t sum = 0;
  for (auto _ : state) {
    std::string error;
    auto layer = loops.Load(error);
    if (!error.empty()) state.SkipWithError(error.c_str());
    state.PauseTiming();
    sum = TilesChecksum(*layer);
    layer->DeleteData();
    state.ResumeTiming();
  }
  CheckChecksum(state, sum, 0x004d9570fd75dd49ull);
  const double meanRadius = std::sqrt(loops.radiusSquares / double(loops.dabs));
  state.counters["dabs"] = double(loops.dabs);
  state.counters["mean_radius"] = meanRadius;
  state.counters["Mpix/s"] = benchmark::Counter(M_PI * loops.radiusSquares / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
  state.counters["rss_MiB"] = loops.rssMiB;
  state.counters["tile_MiB"] = loops.tileMiB;
}
BENCHMARK(BM_RenderSplinesLayer)->Unit(benchmark::kMillisecond);

// ---- dragging a control point ----

int64_t BenchClock = 0;
int32_t PenTip = 0;

// A real board with the loops on a 4096 x 4096 panel at scale 1, the layer
// selected and the editing engine on it in point editing; a 1600 x 1000
// offscreen canvas.
struct TDragBoard {
  TBoardRef board = std::make_shared<TBoard>();
  std::shared_ptr<TPicturePanel> panel;
  std::shared_ptr<TSplinesLayer> layer;
  TGraphicsRef graphics;

  TDragBoard() {
    Loops();  // the modules and arenas
    MakeBenchUserFolders();
    UpdateGUIHook = [](TLayerElement*, int32_t) {};
    UpdateLayersClippingHook = [](TSuperLayersGroup*) {};
    SetMillisecondClock([] { return BenchClock; });
    TabletCalls.Open = [](int32_t) { return 1; };
    TabletCalls.GetButtons = [] { return PenTip; };
    TabletCalls.GetCursor = [] { return 1; };
    TabletCalls.GetNormalPressure = [] { return 1.0f; };
    Digitazer = std::make_shared<TDigitazer>();
    PrimaryColor = std::make_shared<TColor>(TColor::Create(20, 20, 20, 1));
    CanvasWidth = 1600;
    CanvasHeight = 1000;
    auto parameters = std::make_shared<TBoardParameters>();
    parameters->MakeForSize(4296, 4296);
    board->PP = parameters;
    board->w = board->h = 4296;
    ScaledPixmapTileSize = board->scale * pixmapTileSize;
    ActiveBoard = board;
    panel = board->AddPanel(100, 100, 4096, 4096, 0);
    layer = std::dynamic_pointer_cast<TSplinesLayer>(
        panel->AddLayersGroup(0, 0)->AddNewSplinesLayer(0));
    TLoops::AddLoops(*layer, [](TSpline& s) { s.UpdateBitmaps(); });
    layer->UpdatePixmapTiles(nullptr, 0);
    layer->SetOneColorPixmapsAndDeleteEmptyTiles();
    ChangeSelectedElementB(layer.get());
    panel->UpdateCompositeTiles(nullptr, 0);
    ActiveSplinesEngine = ModifySplinesEngine;
    ModifySplinesEngine->Init(layer);
    ModifySplinesEngine->editMode = 1;
    ModifySplinesEngine->SetTask(TModifySplinesEngine::POINT_COMMON_EDIT);
    UndoManager->Reset();
    EnsureGuiApplication();
    graphics = CreateOffscreenGraphics(CanvasWidth, CanvasHeight);
  }
  // The pointer over layer pixel (x, y).
  void MoveTo(double x, double y) const {
    Mouse.xP = float(panel->xBitmapGrid + x * board->scale);
    Mouse.yP = float(panel->yBitmapGrid + y * board->scale);
  }
  // One logic step of the splines-layer mode and one frame of the overlay.
  void Step() const {
    EscapeKeyHit = EnterKeyHit = 0;
    Digitazer->SetPositionAndSpeed(int32_t(Mouse.xP), int32_t(Mouse.yP));
    ActiveSplinesEngine->Logic();
    Mouse.ClearMouseHit();
    ClearKeyHitsBuffered();
    BenchClock += 16;
    Draw();
  }
  void Draw() const {
    SetGraphics(graphics);
    ClearGraphics();
    ActiveSplinesEngine->Draw();
    SetGraphics(TGraphicsRef());
  }
};

void BM_DragControlPoint(benchmark::State& state) {
  static TDragBoard drag;
  double slowest = 0, total = 0;
  int64_t steps = 0;
  uint64_t sum = 0;
  const TControlPoint& point = *(*std::next(drag.layer->Splines.begin(), 105))->CPoints[25];
  const double x0 = point.x, y0 = point.y;
  for (auto _ : state) {
    auto timed = [&](auto step) {
      const auto start = std::chrono::steady_clock::now();
      step();
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      slowest = std::max(slowest, ms);
      total += ms;
      steps++;
    };
    drag.MoveTo(x0, y0);
    for (int i = 0; i < 10; i++) timed([&] { drag.Step(); });
    InputMouseDown(1);
    PenTip = 1;
    for (int i = 1; i <= 30; i++) {
      drag.MoveTo(x0 + 4 * i, y0 + 2 * i);
      timed([&] { drag.Step(); });
    }
    InputMouseUp(1);
    PenTip = 0;
    timed([&] { drag.Step(); });
    const TControlPoint& moved = *(*std::next(drag.layer->Splines.begin(), 105))->CPoints[25];
    // The point follows the pointer, whose position is whole pixels.
    if (std::fabs(moved.x - (x0 + 120)) >= 1 || std::fabs(moved.y - (y0 + 60)) >= 1) {
      state.SkipWithError("the point did not follow the drag");
      break;
    }
    timed([&] {
      UndoManager->Undo();
      drag.Draw();
    });
    timed([&] {
      UndoManager->Redo();
      drag.Draw();
    });
    state.PauseTiming();
    sum = TilesChecksum(*drag.layer);
    // Back to the start for the next round.
    UndoManager->Undo();
    UndoManager->Reset();
    state.ResumeTiming();
  }
  CheckChecksum(state, sum, 0x76255fbe3fd0d023ull);
  state.counters["max_step_ms"] = slowest;
  state.counters["mean_step_ms"] = steps ? total / double(steps) : 0;
}
BENCHMARK(BM_DragControlPoint)->Unit(benchmark::kMillisecond)->Iterations(Measured(3));

}  // namespace

// Offscreen unless told otherwise: the canvas is an offscreen graphics, and
// the run needs no display.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return RunBenchmarks(argc, argv);
}
