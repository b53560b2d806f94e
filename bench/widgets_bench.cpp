// The colour pickers' hot paths: refilling the picker's colour box (146 x 146,
// the three square gradients in turn) and one step of a drag along the hue
// strip of the picker window, through the event queue, the refills, the
// spinners, the previews and the toolkit's repaint. The fills are checked
// against the checksum of the tested gradient code, so a fast wrong fill
// fails the run.
// The Tools window: switching its toolbox between a bitmap and a splines
// layer (BM_SwitchToolbox, at most 2x BM_ShowToolWindow, a plain tool window
// made, painted and freed) and one move of the oval's roundness slider
// (BM_RoundnessDrag, at most 4 fills of BM_SquareGradient).
// The brush editor's stroke preview (BM_BrushStrokePreview, at least the
// Mpix/s of tools_bench's BM_BrushStroke, whose brush it paints with).
// Run: build/widgets_bench; compare BM_SquareGradient with
// ../shared/bench-peers/run-peers.sh (pixman_gradient) on the same machine.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "brushes/brush_data.h"
#include "brushes/pixel_helpers.h"
#include "brushes/spline_brush_tool.h"
#include "brushes/tool_settings.h"
#include "brushes_bench_support.h"
#include "document/active_elements.h"
#include "document/board.h"
#include "document/board_parameters.h"
#include "document/document_hooks.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/records/undo_manager.h"
#include "document/view_state.h"
#include "foundation/run_log.h"
#include "foundation_bench_support.h"
#include "platform/gui_application.h"
#include "platform/gui_test_driver.h"
#include "platform/gui_windows.h"
#include "platform_bench_support.h"
#include "raster/application_buffers.h"
#include "raster/pixmap_pools.h"
#include "tools/brush_engine.h"
#include "tools/tool_engine.h"
#include "tools/tools_module.h"
#include "vector/engines/spline_shape_constructor.h"
#include "vector/splines/splines_layer.h"
#include "vector/vector_module.h"
#include "widgets/base/event_routing.h"
#include "widgets/base/gui_base_module.h"
#include "widgets/base/interface_images.h"
#include "widgets/base/interface_windows.h"
#include "widgets/brushes/brush_preview.h"
#include "widgets/color/color_gradients.h"
#include "widgets/color/main_color_picker.h"
#include "widgets/controls/image_button.h"
#include "widgets/toolboxes/bitmap_layer_toolbox.h"
#include "widgets/toolboxes/element_toolboxes.h"
#include "widgets/toolboxes/spline_make_options.h"
#include "widgets/toolboxes/splines_toolboxes.h"
#include "widgets/toolboxes/toolboxes_module.h"

// One fill of the colour box per iteration: saturation x brightness, hue x
// saturation, hue x brightness in turn, the fixed component stepping.
static void BM_SquareGradient(benchmark::State& state) {
  TPixmapRef box = TPixmap::Create(146, 146, PF_RGBA8888);
  int64_t step = 0;
  for (auto _ : state) {
    const float t = static_cast<float>(step % 101) / 100.0f;
    switch (step % 3) {
      case 0:
        UpdateSBpixmap(box, 360.0f * t);
        break;
      case 1:
        UpdateHSpixmap(box, t);
        break;
      default:
        UpdateHBpixmap(box, t);
        break;
    }
    benchmark::DoNotOptimize(box->pixels);
    step++;
  }
  SetRate(state, 146 * 146);
  UpdateSBpixmap(box, 200.0f);
  uint64_t sum = PixmapChecksum(*box);
  UpdateHSpixmap(box, 0.6f);
  sum = PixmapChecksum(*box, sum);
  UpdateHBpixmap(box, 0.4f);
  sum = PixmapChecksum(*box, sum);
  CheckChecksum(state, sum, 0x25ead3e0b7ec0ca7ull);
}
BENCHMARK(BM_SquareGradient);

// One pointer move along the hue strip of the picker window per iteration,
// with the value changing: the move is queued by the toolkit, the strip and
// the picker refill and report, the queue is routed as the main loop does,
// and the toolkit repaints.
static void BM_PickerHueDrag(benchmark::State& state) {
  InitGuiBaseModule();
  TGadgetRef window = CreateWindow("Color Picker", 40, 40, 415, 200, nullptr,
                                   WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS);
  auto picker =
      TMainColorPicker::Make(window.get(), nullptr, LoadInterfacePixmap("i_color_marker.png"),
                             LoadInterfacePixmap("i_color_markerB.png"));
  auto color = std::make_shared<TColor>(TColor::Create(200, 60, 20, 1));
  picker->InitByColorObject(color);
  ProcessToolkitEvents(50);
  TGadget* strip = picker->HSBpicker->HuePicker->ActiveArea.get();
  SimulateMousePress(strip, 1, 5, 5);
  const auto pump = [] {
    ProcessToolkitEvents();
    while (QueuedEventCount() > 0) RouteGadgetEvent(PollEvent());
  };
  pump();
  int32_t x = 5, dx = 1;
  int64_t hueSum = 0;
  for (auto _ : state) {
    x += dx;
    if (x >= 145 || x <= 5) dx = -dx;
    SimulateMouseMove(strip, x, 5);
    pump();
    hueSum += picker->HSBpicker->HuePicker->value;
  }
  SimulateMouseRelease(strip, 1, x, 5);
  pump();
  // The colour object followed the last position.
  if (color->R != picker->red || color->G != picker->green || color->B != picker->blue ||
      hueSum == 0)
    state.SkipWithError("the colour did not follow the drag");
  window->Free();
  ProcessToolkitEvents();
  FlushEvents();
}
BENCHMARK(BM_PickerHueDrag);

// A 250 pixels wide tool window's grab width, in device pixels.
static uint64_t WindowDeviceWidth() {
  return static_cast<uint64_t>(std::lround(250 * InterfaceScale()));
}

// The yardstick of switching toolboxes: a new 250 x 600 tool window with a
// titled frame and a row of eight 24 x 24 tool buttons, shown, painted by
// the toolkit, and freed again.
static void BM_ShowToolWindow(benchmark::State& state) {
  InitGuiBaseModule();
  const char* tips[] = {"Brush Tool",      "Eraser Tool", "Bucket Tool",     "Gradient Fill Tool",
                        "Eyedropper Tool", "Lasso Tool",  "Magic Wand Tool", "Transform Tool"};
  uint64_t painted = 0;
  for (auto _ : state) {
    TGadgetRef window = CreateWindow("Tools", 40, 40, 250, 600, nullptr,
                                     WINDOW_TITLEBAR | WINDOW_TOOL | WINDOW_CLIENTCOORDS);
    CreatePanel(3, 73, 246, 527, window.get(), PANEL_GROUP, "Brush Tool");
    for (int32_t i = 0; i < 8; i++) {
      const int32_t x = i < 5 ? 24 * i : 250 - 80 + 24 * (i - 5);
      TImageButton::Make(IconsTools[i], x, 6, 24, 24, window.get(), 0, nullptr, tips[i]);
    }
    ProcessToolkitEvents();
    TPixmapRef shown = GrabGadgetPixmap(window.get());
    if (shown) painted += shown->width;
    window->Free();
    ProcessToolkitEvents();
  }
  if (painted != WindowDeviceWidth() * static_cast<uint64_t>(state.iterations()))
    state.SkipWithError("the tool window was not painted");
}
BENCHMARK(BM_ShowToolWindow)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(Measured(3));

namespace {

// The Tools window with all eleven toolboxes over a board with one panel
// holding a bitmap layer and a splines layer, made once for the toolbox
// benchmarks; the brush, the eraser and the previews' pen as the program
// makes them.
struct TToolboxBench {
  TBoardRef board;
  TLayerElementRef bitmapLayer, splinesLayer;
};

TToolboxBench& ToolboxBench() {
  static TToolboxBench bench = [] {
    TToolboxBench made;
    InitGuiBaseModule();
    InitToolsModule();
    InitVectorModule();
    InitToolboxesModule();
    DebugLinesOff = 1;
    TileBuffer = TTilePixmapBuffer::Make(3, 20, 500, pixmapTileSize * pixmapTileSize * 4);
    MakeApplicationBuffers();
    MakeBenchUserFolders();
    UpdateGUIHook = [](TLayerElement*, int32_t) {};
    UpdateLayersClippingHook = [](TSuperLayersGroup*) {};
    CanvasWidth = 800;
    CanvasHeight = 600;
    auto shape = MakeHardRoundBrushData();
    auto brush = std::make_shared<TBrushTool>();
    brush->Make("Pen", shape);
    brush->sizeDefault = 24;
    BrushPresets.push_back(brush);
    auto eraser = std::make_shared<TEraserTool>();
    eraser->Make("Eraser", shape);
    EraserPresets.push_back(eraser);
    CurrentBrushTool = brush;
    CurrentEraserTool = eraser;
    auto pixel = std::make_shared<TBrushTool>();
    pixel->Make("pixel brush", MakePixelBrushData());
    pixel->antialiasing = 0;
    PixelBrushTool = pixel;
    ActiveTool = CurrentBrushTool;
    ActiveToolEngine = BrushEngine;

    made.board = std::make_shared<TBoard>();
    auto parameters = std::make_shared<TBoardParameters>();
    parameters->MakeForSize(1000, 800);
    made.board->PP = parameters;
    made.board->w = 1000;
    made.board->h = 800;
    ScaledPixmapTileSize = pixmapTileSize;
    ActiveBoard = made.board;
    auto panel = made.board->AddPanel(100, 100, 600, 400, 0);
    auto group = panel->AddLayersGroup(0, 0);
    made.bitmapLayer = group->AddNewBitmapLayer(0);
    made.splinesLayer = group->AddNewSplinesLayer(0);
    UndoManager->Reset();

    ToolsWindow = CreateWindow("Tools", 40, 40, 250, 600, nullptr,
                               WINDOW_TITLEBAR | WINDOW_TOOL | WINDOW_CLIENTCOORDS);
    MakeElementToolboxes();
    return made;
  }();
  return bench;
}

void Select(const TLayerElementRef& element) {
  ChangeSelectedElementB(element.get());
  ShowElementToolbox();
}

void PumpQueue() {
  ProcessToolkitEvents();
  while (QueuedEventCount() > 0) RouteGadgetEvent(PollEvent());
}

// A preview panel's pixmap; a panel showing none spoils the sum.
uint64_t PanelChecksum(const TGadgetRef& panel, uint64_t sum) {
  TPixmapRef shown = panel ? panel->Pixmap() : nullptr;
  return shown ? PixmapChecksum(*shown, sum) : 0;
}

uint64_t LookChecksum(const TGadgetRef& gadget, uint64_t sum) {
  auto button = std::dynamic_pointer_cast<TImageButton>(gadget);
  const int32_t look = button ? button->state : -1;
  return Fnv(reinterpret_cast<const uint8_t*>(&look), sizeof look, sum);
}

}  // namespace

// One switch of the Tools window per iteration: the other of a bitmap and a
// splines layer is selected and its toolbox shown (engines set to the
// layer, presets combo filled, option group refreshed with its previews),
// and the toolkit paints the window.
static void BM_SwitchToolbox(benchmark::State& state) {
  TToolboxBench& bench = ToolboxBench();
  Select(bench.splinesLayer);
  Select(bench.bitmapLayer);
  PumpQueue();
  bool splines = false;
  uint64_t painted = 0;
  for (auto _ : state) {
    splines = !splines;
    Select(splines ? bench.splinesLayer : bench.bitmapLayer);
    PumpQueue();
    TPixmapRef shown = GrabGadgetPixmap(ToolsWindow.get());
    if (shown) painted += shown->width;
  }
  if (painted != WindowDeviceWidth() * static_cast<uint64_t>(state.iterations())) {
    state.SkipWithError("the Tools window was not painted");
    return;
  }
  // What both toolboxes show: the brush's dab, the oval, the pressed tools.
  Select(bench.bitmapLayer);
  uint64_t sum = PanelChecksum(GGbitmapLayer->GGbrush->BrushSizeSelector->DabPixmapPanel, FnvStart);
  sum = LookChecksum(GGbitmapLayer->IBbrush, sum);
  sum = LookChecksum(GGbitmapLayer->IBbucket, sum);
  Select(bench.splinesLayer);
  sum = PanelChecksum(GGsplinesLayer->GGmakeSpline->OvalPreviewPanel, sum);
  sum = LookChecksum(GGsplinesLayer->IBmakeSpline, sum);
  sum = LookChecksum(GGsplinesLayer->IBpointer, sum);
  CheckChecksum(state, sum, 0x8cf58e293cffd89dull);
}
BENCHMARK(BM_SwitchToolbox)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(Measured(3));

// One move of the roundness slider of the splines' oval per iteration,
// through the toolkit's queue and the routing: the exponent is written, the
// oval stroked again and its preview shown and repainted.
static void BM_RoundnessDrag(benchmark::State& state) {
  TToolboxBench& bench = ToolboxBench();
  Select(bench.splinesLayer);
  auto make = GGsplinesLayer->GGmakeSpline;
  SimulateClick(make->BsplineShapeOval.get());
  PumpQueue();
  TGadget* slider = make->RoundnessSlider.get();
  int32_t value = 20, step = 1;
  for (auto _ : state) {
    value += step;
    if (value >= 100 || value <= 20) step = -step;
    SimulateSliderMove(slider, value);
    PumpQueue();
    if (SuperElipseConstructor->n != value / 10.0) {
      state.SkipWithError("the slider did not reach the exponent");
      return;
    }
  }
  uint64_t sum = FnvStart;
  for (int32_t pinned : {20, 35, 100}) {
    SimulateSliderMove(slider, pinned);
    PumpQueue();
    sum = PanelChecksum(make->OvalPreviewPanel, sum);
  }
  CheckChecksum(state, sum, 0xec2e1dcb70701683ull);
}
BENCHMARK(BM_RoundnessDrag)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(Measured(3));

namespace {

// BM_BrushStroke's brush, counting the dabs the preview asks of it.
class TCountingBrush : public TBrushTool {
 public:
  int64_t dabs = 0;
  TBrushDabRef GetBrushDab(const TBrushPoint& point, double scale) override {
    dabs++;
    return TBrushTool::GetBrushDab(point, scale);
  }
};

}  // namespace

// One stroke preview of the brush editor per iteration: the fixed stroke
// painted with BM_BrushStroke's brush (at the preview's size, 50) into the
// cleared preview layer, and its tiles composed into the shown pixmap.
// Mpix/s counts each dab as a disc of radius 25, as BM_BrushStroke counts
// its size-100 dabs at radius 50.
static void BM_BrushStrokePreview(benchmark::State& state) {
  ToolboxBench();
  auto brush = SoftRoundBrush<TCountingBrush>();
  TPreviewBrushPanel preview;
  preview.Make();
  TPixmapRef pixmap;
  int64_t dabs = 0;
  for (auto _ : state) {
    brush->dabs = 0;
    preview.Update(brush);
    pixmap = preview.GetPixmap();
    dabs = brush->dabs;
  }
  if (brush->sizeDefault != 100) {
    state.SkipWithError("the preview changed the brush's size");
    return;
  }
  CheckChecksum(state, pixmap ? PixmapChecksum(*pixmap) : 0, 0x128dd79547cd23d0ull);
  state.counters["dabs"] = double(dabs);
  state.counters["Mpix/s"] = benchmark::Counter(M_PI * 25 * 25 * double(dabs) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BrushStrokePreview)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  EnsureGuiApplication();
  const int code = RunBenchmarks(argc, argv);
  FreeBenchWindows();
  return code;
}
