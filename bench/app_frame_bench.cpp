// One canvas frame of the running program: the default board fitted into an
// offscreen 1600 x 1000 graphics with one painted layer, drawn by App.Draw
// (BM_DrawFrame, and at a view turned 30 degrees and zoomed to 137 % with
// smooth filtering, BM_DrawFrameRotated), against one plain copy of a
// 1600 x 1000 RGBA picture through the same painter (BM_BlitCanvas).
// Targets: BM_DrawFrame at most 4x BM_BlitCanvas, BM_DrawFrameRotated at
// most 8x. A frame that draws its tiles as the frame before did copies them
// (see BeginImageRun). The ...Moving variants change the clip every frame
// and the ...Panning ones move the board a pixel a frame: what a frame costs
// while the view moves (targets: ...Moving at most 6x BM_BlitCanvas);
// BM_DrawFramePainting while a stroke changes a tile a frame (no target).
// Run: build/app_frame_bench (Release build).
//
// BM_PointerFrame: the canvas pointer's own drawing alone (the picture and
// the dab outline of a size 300 brush on the default board's layer) into
// the same graphics: /0 nothing changes at 100 % (target at most 0.1x
// BM_DrawFrame); /1 at 200 %, the outline drawn scaled by 2 (at most 0.5x);
// /2 the size going 300, 301 in turn, the outline rebuilt every frame as a
// size drag does (at most 1x). BM_DrawFrame keeps the system pointer.
//
// The painter may hand large fills and copies to Qt's worker threads (the
// plain copy does), so the CPU column counts the whole process, all threads:
// compare CPU with CPU; the wall column says how long the frame took.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <string>

#include "app/application/application.h"
#include "app_bench_program.h"
#include "brushes/tool_settings.h"
#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/picture_panel.h"
#include "document/view_state.h"
#include "foundation/input_state.h"
#include "panels/dialogs/board_setup.h"
#include "platform/canvas_painter.h"
#include "platform/dialog_responder.h"
#include "platform/events.h"
#include "platform/gui_test_driver.h"
#include "platform_bench_support.h"
#include "tools/tool_engine.h"
#include "widgets/toolbar/canvas_pointer.h"

namespace {

constexpr int32_t Width = 1600, Height = 1000;

// The application built offscreen in its benchmark folder, with the default
// board open and a painted layer, once per run.
void MakeProgram() {
  static bool made = false;
  if (made) return;
  made = true;
  MakeBenchProgram("frame");
  GGBoardSetup->Init(1);
  GGBoardSetup->ManageEvent(TEvent::Make(EVENT_GADGET_ACTION, GGBoardSetup->BOk));
  // Stripes on the layer, so the composite tiles are not one colour.
  TBaseBitmapLayer& layer = *ActiveBitmapLayer;
  for (int32_t column = 0; column < layer.Columns(); column++)
    for (int32_t row = 0; row < layer.Rows(); row++) {
      TPixmap& tile = *layer.WritableTile(column, row).Pixmap;
      for (int32_t y = 0; y < tile.height; y++)
        for (int32_t x = 0; x < tile.width; x++)
          tile.WritePixel(x, y, (x + y) % 16 < 8 ? 0xFF203060u : 0x80C08040u);
    }
  ActivePanel->UpdateCompositeTiles(nullptr, 0);
}

// The offscreen canvas, the board fitted into it at the view.
TGraphicsRef FrameGraphics(int32_t rotation, int32_t zoom) {
  MakeProgram();
  TGraphicsRef graphics = CreateOffscreenGraphics(Width, Height);
  SetGraphics(graphics);
  CanvasWidth = Width;
  CanvasHeight = Height;
  ViewRotation = rotation;
  ActiveBoard->ZoomFit();
  if (zoom != 0) {
    ActiveBoard->zoom = zoom;
    ActiveBoard->Zoom_();
  }
  for (const auto& element : *ActiveBoard->Panels)
    if (auto* panel = dynamic_cast<TPicturePanel*>(element.get())) {
      panel->SetCompositionParameters(0);
      panel->UpdateCompositeTilesOnTransformCamera(1);
    }
  return graphics;
}

// The frame's kinds: the view stays; it moves (the viewport loses and
// regains its last row every frame, so no frame draws its tiles as the one
// before did); the board pans a pixel a frame, 32 frames to the right and
// then 32 back, as a pan drag does; or a stroke goes on (each frame remakes
// the image of one tile, as painting changes a few tiles a frame).
enum TFrameKind { STILL, MOVING, PANNING, PAINTING };

void DrawFrames(benchmark::State& state, int32_t rotation, int32_t zoom, TFrameKind kind = STILL) {
  TGraphicsRef graphics = FrameGraphics(rotation, zoom);
  SetDrawBlend(BLEND_ALPHA);
  SetDrawViewport(0, 0, Width, Height);
  SetClearColor(100, 100, 100);
  ClearGraphics();
  int32_t frame = 0;
  TPanelTileGrid& tiles = *dynamic_cast<TPicturePanel&>(*ActivePanel).CompositeTilesDrawn;
  for (auto _ : state) {
    if (kind == MOVING) SetDrawViewport(0, 0, Width, Height - (frame & 1));
    if (kind == PANNING) {
      ActiveBoard->TransformCamera(ActiveBoard->x, ActiveBoard->y, (frame & 32) ? -1 : 1, 0, 0, 0);
      ActiveBoard->UpdateCompositeTilesOnTransformCamera(0);
    }
    if (kind == PAINTING) {
      auto& column = tiles[(frame / 7) % tiles.size()];
      column[frame % column.size()]->Image = nullptr;
    }
    frame++;
    App->Draw();
    FlipGraphics();
  }
  const TPixmapRef shown = GrabGraphicsPixmap(0, 0, Width, Height);
  benchmark::DoNotOptimize(PixmapChecksum(*shown));
  SetRate(state, int64_t(Width) * Height);
  ViewRotation = 0;
}

void BM_DrawFrame(benchmark::State& state) {
  DrawFrames(state, 0, 0);
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_DrawFrameRotated(benchmark::State& state) {
  DrawFrames(state, 30, 137);
}
BENCHMARK(BM_DrawFrameRotated)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_DrawFrameMoving(benchmark::State& state) {
  DrawFrames(state, 0, 0, MOVING);
}
BENCHMARK(BM_DrawFrameMoving)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_DrawFrameRotatedMoving(benchmark::State& state) {
  DrawFrames(state, 30, 137, MOVING);
}
BENCHMARK(BM_DrawFrameRotatedMoving)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_DrawFramePanning(benchmark::State& state) {
  DrawFrames(state, 0, 0, PANNING);
}
BENCHMARK(BM_DrawFramePanning)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_DrawFrameRotatedPanning(benchmark::State& state) {
  DrawFrames(state, 30, 137, PANNING);
}
BENCHMARK(BM_DrawFrameRotatedPanning)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_DrawFramePainting(benchmark::State& state) {
  DrawFrames(state, 0, 0, PAINTING);
}
BENCHMARK(BM_DrawFramePainting)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_BlitCanvas(benchmark::State& state) {
  TGraphicsRef graphics = FrameGraphics(0, 0);
  auto picture = TPixmap::Create(Width, Height, PF_RGBA8888);
  for (int32_t y = 0; y < Height; y++)
    for (int32_t x = 0; x < Width; x++)
      picture->WritePixel(x, y, (x + y) % 16 < 8 ? 0xFF203060u : 0xFFC08040u);
  const TImageRef image = TImage::Create(picture, IMAGE_FILTERED);
  SetDrawBlend(BLEND_ALPHA);
  SetDrawViewport(0, 0, Width, Height);
  SetDrawOrigin(0, 0);
  SetViewRotation(0);
  SetDrawScale(1, 1);
  for (auto _ : state) {
    DrawImage(image, 0, 0);
    FlipGraphics();
  }
  SetRate(state, int64_t(Width) * Height);
}
BENCHMARK(BM_BlitCanvas)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_PointerFrame(benchmark::State& state) {
  const int64_t variant = state.range(0);
  TGraphicsRef graphics = FrameGraphics(0, variant == 1 ? 200 : 100);
  SetDrawBlend(BLEND_ALPHA);
  SetDrawViewport(0, 0, Width, Height);
  SetClearColor(100, 100, 100);
  ClearGraphics();
  ChangeSelectedElementB(ActiveBitmapLayer.get());
  const std::shared_ptr<TTool> tool = ActiveTool;
  ActiveTool = CurrentBrushTool;
  TSuperBrushTool& brush = *CurrentBrushTool;
  const int32_t size = brush.sizeDefault;
  brush.sizeDefault = 300;
  Mouse.xP = Width / 2;
  Mouse.yP = Height / 2;
  CustomCursor->SetCustomPointer();
  CustomCursor->Draw();
  int32_t frame = 0;
  for (auto _ : state) {
    if (variant == 2) brush.sizeDefault = 300 + (++frame & 1);
    CustomCursor->Draw();
    FlipGraphics();
  }
  // The checked picture: one pointer on the cleared canvas, at the size the
  // run started with (the loop's last size depends on its count).
  brush.sizeDefault = 300;
  ClearGraphics();
  CustomCursor->Draw();
  const TPixmapRef shown = GrabGraphicsPixmap(0, 0, Width, Height);
  const uint64_t expected[] = {0x6823b7c7ac350caeull, 0xeaa70619691ad49bull, 0x6823b7c7ac350caeull};
  CheckChecksum(state, PixmapChecksum(*shown), expected[variant]);
  CustomCursor->SetSystemPointer();
  brush.sizeDefault = size;
  ActiveTool = tool;
}
BENCHMARK(BM_PointerFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();

}  // namespace

// The program made by the benchmarks ends while the toolkit lives.
int main(int argc, char** argv) {
  const int code = RunBenchmarks(argc, argv);
  EndBenchProgram();
  return code;
}
