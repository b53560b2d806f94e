// The colour pickers' hot paths: refilling the picker's colour box (146 x 146,
// the three square gradients in turn) and one step of a drag along the hue
// strip of the picker window, through the event queue, the refills, the
// spinners, the previews and the toolkit's repaint. The fills are checked
// against the checksum of the tested gradient code, so a fast wrong fill
// fails the run.
// Run: build/widgets_bench; compare BM_SquareGradient with
// ../shared/bench-peers/run-peers.sh (pixman_gradient) on the same machine.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include "platform/gui_application.h"
#include "platform/gui_test_driver.h"
#include "platform/gui_windows.h"
#include "platform_bench_support.h"
#include "widgets/base/event_routing.h"
#include "widgets/base/gui_base_module.h"
#include "widgets/base/interface_images.h"
#include "widgets/color/color_gradients.h"
#include "widgets/color/main_color_picker.h"
#include "widgets/controls/image_button.h"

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
  if (painted != 250ull * static_cast<uint64_t>(state.iterations()))
    state.SkipWithError("the tool window was not painted");
}
BENCHMARK(BM_ShowToolWindow)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  EnsureGuiApplication();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
