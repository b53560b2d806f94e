// The tool engines on a real board: a whole pressure stroke through the
// brush engine (pen sampling, smoothing, time-sliced rendering, the undo
// record), a bucket fill of a large region, and one transform preview step.
// Each benchmark checks a checksum of what it drew.
// Run: build/tools_bench (Release build); compare with
// ../shared/bench-peers/run-peers.sh (mypaint_stroke 50 2400 25,
// pixman_rotate 2048 30 1024) in the same sitting.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "brushes/brush_data.h"
#include "brushes/digitizer.h"
#include "brushes/other_tool_settings.h"
#include "brushes/painting_colors.h"
#include "brushes/tablet_calls.h"
#include "brushes/tool_settings.h"
#include "brushes_bench_support.h"
#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/board_parameters.h"
#include "document/document_hooks.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/records/undo_manager.h"
#include "foundation/input_state.h"
#include "foundation/run_log.h"
#include "foundation/user_folders.h"
#include "foundation_bench_support.h"
#include "platform/canvas_painter.h"
#include "platform/files.h"
#include "platform/gui_application.h"
#include "platform/system.h"
#include "platform_bench_support.h"
#include "raster/application_buffers.h"
#include "raster/pixmap_pools.h"
#include "tools/bitmap_transform_engine.h"
#include "tools/brush_engine.h"
#include "tools/bucket_engine.h"
#include "tools/tools_module.h"

namespace {

// The modules, a tile pool as large as the program's, the arenas and a
// temporary folder for the undo files; a scripted tablet.
struct TTabletScript {
  // Served by GetButtons below: 1 while the scripted pen touches, 0 once it lifts. The bucket and
  // transform benchmarks press through InputMouseDown and leave this at 0.
  int32_t tip = 0;
  float pressure = 1;
} Tablet;

// Each board benchmark calls this first; the static flag makes later calls return at once, so the
// pool, buffers and hooks are built once per process. The tablet calls are replaced before the
// digitizer is made, so it finds the script in their place.
void InitBench() {
  static bool done = false;
  if (done) return;
  done = true;
  DebugLinesOff = 1;
  InitToolsModule();
  TileBuffer = TTilePixmapBuffer::Make(3, 20, 500, pixmapTileSize * pixmapTileSize * 4);
  MakeApplicationBuffers();
  MakeBenchUserFolders();
  // Empty hooks keep interface refreshes and clipping updates out of the timed steps.
  UpdateGUIHook = [](TLayerElement*, int32_t) {};
  UpdateLayersClippingHook = [](TSuperLayersGroup*) {};
  TabletCalls.Open = [](int32_t) { return 1; };
  TabletCalls.GetButtons = [] { return Tablet.tip; };
  TabletCalls.GetCursor = [] { return 1; };
  TabletCalls.GetNormalPressure = [] { return Tablet.pressure; };
  Digitazer = std::make_shared<TDigitazer>();
}

// A board at scale 1 with one panel whose frame is side x side pixels and a
// colour layer, active; (x0, y0) is the canvas position of the frame's
// top-left layer pixel.
struct TBenchBoard {
  TBoardRef board = std::make_shared<TBoard>();
  std::shared_ptr<TPicturePanel> panel;
  std::shared_ptr<TBitmapLayer> layer;
  double x0 = 0, y0 = 0;
  // The board is 200 pixels larger than the frame, which leaves a 100-pixel border on every side.
  // The tile grid may be wider than the frame, and the surplus is split evenly: 66 tiles of 64
  // pixels round a 4096 frame would give a margin of (4224 - 4096) / 2 = 64.
  explicit TBenchBoard(int32_t side) {
    auto parameters = std::make_shared<TBoardParameters>();
    parameters->MakeForSize(side + 200, side + 200);
    board->PP = parameters;
    board->w = board->h = side + 200;
    ScaledPixmapTileSize = board->scale * pixmapTileSize;
    ActiveBoard = board;
    panel = board->AddPanel(100, 100, side, side, 0);
    layer = panel->AddLayersGroup(0, 0)->AddNewBitmapLayer(0);
    ActivePanel = panel;
    const int32_t margin = (panel->nTilesX * pixmapTileSize - side) / 2;
    x0 = panel->xBitmapGrid + margin;
    y0 = panel->yBitmapGrid + margin;
  }
  // The undo records and the global pointers go before DeleteData, so no global still refers to
  // the board's contents when they are deleted. The member keeps the board object itself alive
  // until then.
  ~TBenchBoard() {
    UndoManager->Reset();
    ClearActiveElements();
    ActivePanel = nullptr;
    ActiveBoard = nullptr;
    board->DeleteData();
  }
  // Chains one sum through the tiles column by column, so the expected values depend on this
  // visiting order. Tiles without a pixmap are skipped and add nothing.
  uint64_t Checksum() const {
    uint64_t sum = FnvStart;
    for (int32_t i = 0; i < layer->Columns(); i++)
      for (int32_t j = 0; j < layer->Rows(); j++)
        if (TPixmapTile* tile = layer->TileAt(i, j); tile && tile->Pixmap)
          sum = PixmapChecksum(*tile->Pixmap, sum);
    return sum;
  }
};

// One logic step the way the application runs it: the pen, then the engine.
void Step(double x, double y) {
  // The position must be set before Logic reads it; fractions of a pixel are cut off. The mouse
  // hit is cleared only afterwards, so a press made just before this call is still there for the
  // engine.
  Digitazer->SetPositionAndSpeed(int32_t(x), int32_t(y));
  ActiveToolEngine->Logic();
  Mouse.ClearMouseHit();
}

// ---- brush stroke ----

void StrokeBenchmark(benchmark::State& state, int32_t kind, uint64_t expected) {
  InitBench();
  TBenchBoard b(4096);
  auto brush = SoftRoundBrush(kind);
  PrimaryColor = std::make_shared<TColor>(TColor::Create(0, 0, 0, 1));
  BrushEngine->SetSmoothing(1);
  ActiveToolEngine = BrushEngine;
  constexpr int32_t samples = 2400;
  uint64_t sum = 0;
  int64_t dabs = 0;
  // The longest single step over all iterations, since it is not reset inside the loop; the sum
  // and the dab count are those of the last iteration.
  double maxStepMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Untimed, and needed for a fixed checksum: every iteration starts with no undo records, a
    // newly made tile grid and a newly initialised engine.
    UndoManager->Reset();
    b.layer->MakeGrid(0);
    BrushEngine->Init(brush, b.layer);
    state.ResumeTiming();
    // Runs 2401 steps: samples 0 to 2399 draw with the tip down, and the extra one lifts the pen.
    // The min holds t at 1 for that step, so the pen rises where the last sample was.
    for (int32_t i = 0; i <= samples; i++) {
      const double t = double(std::min(i, samples - 1)) / (samples - 1);
      // A closed curve, three periods across and two down, that starts and ends at the centre. It
      // spans 2048 ± 1800, that is 248 to 3848, so dabs of radius 50 stay inside the 4096 frame.
      const double x = b.x0 + 2048 + 1800 * std::sin(6 * M_PI * t);
      const double y = b.y0 + 2048 + 1800 * std::sin(4 * M_PI * t);
      if (i < samples) {
        Tablet.tip = 1;
        // Pressure swings between 0.2 and 1.0 in nine cycles along the stroke.
        Tablet.pressure = float(0.6 + 0.4 * std::sin(18 * M_PI * t));
        if (i == 0) InputMouseDown(1);
      } else {
        Tablet.tip = 0;
        InputMouseUp(1);
      }
      const auto start = std::chrono::steady_clock::now();
      Step(x, y);
      maxStepMs = std::max(maxStepMs, std::chrono::duration<double, std::milli>(
                                          std::chrono::steady_clock::now() - start)
                                          .count());
    }
    // The pen is up: the stroke eases out and the queue drains.
    const double xEnd = b.x0 + 2048, yEnd = b.y0 + 2048 + 1800 * std::sin(4 * M_PI);
    // Rendering is time-sliced, so dabs can still be waiting after the last sample. These steps
    // count in the measured time and in the longest step.
    while (BrushEngine->ready == 0) {
      const auto start = std::chrono::steady_clock::now();
      Step(xEnd, yEnd);
      maxStepMs = std::max(maxStepMs, std::chrono::duration<double, std::milli>(
                                          std::chrono::steady_clock::now() - start)
                                          .count());
    }
    // Read after the queue has drained, or the last dabs would be missing.
    dabs = StrokeDabCounter;
    state.PauseTiming();
    sum = b.Checksum();
    state.ResumeTiming();
  }
  CheckChecksum(state, sum, expected);
  state.counters["dabs"] = double(dabs);
  // Counts every dab as a full disc of radius 50, about 7854 pixels, whatever the pressure or
  // overlap: 1000 dabs give 7.85 Mpix.
  state.counters["Mpix/s"] = benchmark::Counter(M_PI * 50 * 50 * double(dabs) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
  state.counters["max_step_ms"] = maxStepMs;
}

void BM_BrushStroke(benchmark::State& state) {
  StrokeBenchmark(state, 0, 0x130a3ef21534af14ull);
}
BENCHMARK(BM_BrushStroke)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BrushStrokeMix(benchmark::State& state) {
  StrokeBenchmark(state, 1, 0x8a6229128acf2169ull);
}
BENCHMARK(BM_BrushStrokeMix)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- bucket fill ----

void BM_BucketFill(benchmark::State& state) {
  InitBench();
  constexpr int32_t side = 4096;
  TBenchBoard b(side);
  // Opaque white, a 3-px black ring of radius 1900 about the centre and
  // 400 black 5 x 5 dots inside it.
  const int32_t margin = int32_t(b.x0 - b.panel->xBitmapGrid);
  std::vector<uint8_t> ink(size_t(side) * side, 0);
  for (int32_t y = 0; y < side; y++)
    for (int32_t x = 0; x < side; x++) {
      // The half pixel measures from pixel centres, which makes the ring symmetric about the
      // corner where the four middle pixels meet.
      const double d = std::hypot(x - 2048 + 0.5, y - 2048 + 0.5);
      if (d >= 1900 && d < 1903) ink[size_t(y) * side + size_t(x)] = 1;
    }
  // A fixed seed and a generator written out here, relying on unsigned wrap-around, give the same
  // dots in every run.
  uint32_t seed = 12345;
  for (int32_t n = 0; n < 400; n++) {
    int32_t x = 0, y = 0;
    // Draws the dot's top-left corner again if it lies over 1850 from the centre or within 10 of
    // the click point (2048, 1048). A dot reaches at most 5.7 pixels further, so it can neither
    // touch the ring at 1900 nor cover the click point.
    do {
      seed = seed * 1103515245u + 12345u;
      x = 250 + int32_t((seed >> 8) % 3590);
      seed = seed * 1103515245u + 12345u;
      y = 250 + int32_t((seed >> 8) % 3590);
    } while (std::hypot(x - 2048, y - 2048) > 1850 || std::hypot(x - 2048, y - 1048) < 10);
    for (int32_t v = 0; v < 5; v++)
      for (int32_t u = 0; u < 5; u++) ink[size_t(y + v) * side + size_t(x + u)] = 1;
  }
  for (int32_t y = 0; y < side; y++)
    for (int32_t x = 0; x < side; x++) {
      const int32_t px = margin + x, py = margin + y;
      TPixmapTile& tile = b.layer->WritableTile(px / b.layer->tileSize, py / b.layer->tileSize);
      tile.Pixmap->WritePixel(px % b.layer->tileSize, py % b.layer->tileSize,
                              ink[size_t(y) * side + size_t(x)] ? 0xFF000000u : 0xFFFFFFFFu);
    }
  // Must follow the pixel writes, so that the composite tiles show the finished picture.
  b.panel->UpdateCompositeTiles(nullptr, 0);
  auto tool = std::make_shared<TBucketTool>();
  tool->colorTolerance = 0.1;
  tool->contigous = 1;
  tool->source = 3;
  BucketEngine->Init(tool, b.layer);
  ActiveToolEngine = BucketEngine;
  PrimaryColor = std::make_shared<TColor>(TColor::Create(200, 40, 20, 1));
  uint64_t sum = 0;
  int64_t filled = 0;
  for (auto _ : state) {
    state.PauseTiming();
    UndoManager->Reset();
    state.ResumeTiming();
    InputMouseDown(1);
    // This single step does the whole fill. The click is 1000 pixels above the centre, inside the
    // ring.
    Step(b.x0 + 2048, b.y0 + 1048);
    InputMouseUp(1);
    state.PauseTiming();
    // The sum and the count have to be taken before the Undo below removes the fill.
    sum = b.Checksum();
    filled = 0;
    // Counts only pixels exactly equal to the fill colour; blended edge pixels are left out of the
    // rate.
    for (int32_t y = 0; y < side; y += 1)
      for (int32_t x = 0; x < side; x++) {
        const int32_t px = margin + x, py = margin + y;
        if (TPixmapTile* tile = b.layer->TileAt(px / 64, py / 64))
          filled +=
              tile->Pixmap->ReadPixel(px % 64, py % 64) == uint32_t(PrimaryColor->RGBA) ? 1 : 0;
      }
    // Brings back the unfilled picture, so the next iteration fills the same region.
    UndoManager->Undo();
    state.ResumeTiming();
  }
  CheckChecksum(state, sum, 0xd9688b207bc15ab3ull);
  state.counters["filled"] = double(filled);
  state.counters["Mpix/s"] =
      benchmark::Counter(double(filled) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BucketFill)->Unit(benchmark::kMillisecond)->UseRealTime();

// A plain memory copy as a yardstick for the rates above: 64 MiB is 16.8 million four-byte pixels
// an iteration.
void BM_Memcpy(benchmark::State& state) {
  constexpr size_t bytes = 64u << 20;
  std::vector<uint8_t> from(bytes, 1), to(bytes, 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    // Together with the clobber, stops the compiler from dropping a copy whose result is never
    // read.
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.counters["Mpix/s"] =
      benchmark::Counter(double(bytes / 4) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- transform preview ----

// One drag step of the operation on a 2048² layer lifted whole, past the
// preview throttle, up to the preview's drawable image.
void BM_TransformPreview(benchmark::State& state, const char* operation, int32_t dx, int32_t dy,
                         uint64_t expected) {
  InitBench();
  EnsureGuiApplication();
  constexpr int32_t side = 2048;
  TBenchBoard b(side);
  const int32_t margin = int32_t(b.x0 - b.panel->xBitmapGrid);
  uint32_t seed = 7;
  for (int32_t y = 0; y < side; y++)
    for (int32_t x = 0; x < side; x++) {
      const int32_t px = margin + x, py = margin + y;
      seed = seed * 1664525u + 1013904223u;
      TPixmapTile& tile = b.layer->WritableTile(px / b.layer->tileSize, py / b.layer->tileSize);
      tile.Pixmap->WritePixel(px % b.layer->tileSize, py % b.layer->tileSize,
                              (seed >> 8) | 0xFF000000u);
    }
  int64_t clock = 1000000;
  // The engine reads this hand-driven clock, so the preview throttle depends on the 151 added per
  // iteration and not on the machine's speed.
  SetMillisecondClock([&] { return clock; });
  auto tool = std::make_shared<TBitmapTransformTool>();
  tool->operation = operation;
  TBitmapTransformEngine& engine = *BitmapTransformEngine;
  engine.Init(tool, b.layer);
  ActiveToolEngine = BitmapTransformEngine;
  const double x = b.x0 + side / 2, y = b.y0 + side / 2;
  InputMouseDown(1);
  Step(x, y);  // lifts the layer's pixels: the drag begins
  uint64_t sum = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Puts the drag's start back at the layer's centre, so each iteration applies the same offset
    // instead of adding to the previous one.
    engine.ResetTrasformVariables();
    engine.xMouse = int32_t(x - b.panel->xBitmapGrid);
    engine.yMouse = int32_t(y - b.panel->yBitmapGrid);
    clock += 151;
    state.ResumeTiming();
    Step(x + dx, y + dy);
    // Timed as well, because the step alone does not cover preparing the frame that is drawn.
    engine.PreviewImage->PrepareFrame(0);
    state.PauseTiming();
    sum = PixmapChecksum(*engine.PreviewImage->FramePixmap(0));
    state.ResumeTiming();
  }
  InputMouseUp(1);
  // Drops the transform instead of confirming it, while the board still exists.
  engine.Cancel();
  // The clock lambda refers to a local variable, so it must be removed before this function
  // returns.
  SetMillisecondClock(nullptr);
  CheckChecksum(state, sum, expected);
  state.counters["previews/s"] =
      benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
// 54 px right: -30 degrees; 614 px right and up: x 1.2998; 1024 px: shear 0.5.
BENCHMARK_CAPTURE(BM_TransformPreview, rotate, "rotate", 54, 0, 0x71b3fe24b50d19d4ull)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// 614 / 2048 = 0.2998 on top of 1 gives the factor; dy is negative because y grows downwards.
BENCHMARK_CAPTURE(BM_TransformPreview, scale, "scale", 614, -614, 0x8cba82de3d62e9a8ull)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_TransformPreview, shearX, "shearX", 1024, 0, 0xff5e66d30fae2cb7ull)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

// Offscreen unless told otherwise: the canvas is an offscreen graphics, and
// the run needs no display.
int main(int argc, char** argv) {
  // Must come before the benchmarks run, since they create the GUI application. The final 0 keeps
  // a value that is already set.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return RunBenchmarks(argc, argv);
}
