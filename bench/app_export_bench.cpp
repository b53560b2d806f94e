// File > Export Image of the page "A4-600" (document_board_page.h) in the
// running program, offscreen. BM_ExportAtDialogSize/<scale>: the scale typed
// into the Export Image window and Save As answered by the scripted
// responder (not timed), then the logic step's export as the shell runs it:
// the page flattened at the dialog's size, written as PNG at level 5 through
// a temporary file renamed over the target, the arenas let go. Counters:
// flatten_ms, the flattening at the dialog's size as the export calls it,
// timed on its own in each pass before the export (the mean); rss_before and
// rss_after, the resident MiB before the pass and after the export.
// In the same run: BM_FlattenBoard, the page at its own size, and
// BM_EncodePNG/<scale>, the same pixels as the export's encoded to memory.
// At 100 % the written file read back as RGBA has BM_FlattenBoard's
// checksum; at 50 % its own, pinned here.
// Targets: flatten_ms at most 1.1x BM_FlattenBoard at 100 %, 1.3x at 50 %;
// the whole export at most 1.2x flatten_ms + BM_EncodePNG at its scale;
// rss_after at most rss_before + 16 MiB.
// Run: build/app_export_bench --benchmark_repetitions=3 (Release build).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "app/files/board_activation.h"
#include "app/windows/windows_manager.h"
#include "app_bench_program.h"
#include "document_board_page.h"
#include "panels/dialogs/export_dialog.h"
#include "platform/files.h"
#include "platform/image_codecs.h"
#include "platform/stream.h"
#include "platform/system.h"
#include "raster/pixmap_utilities.h"
#include "raster/start_up_limits.h"

namespace {

// The page drawn in the running program, whose settings and default content
// the strokes and frames take, and the scaled page of the export at 50 %
// (in a check run, those of its smaller page).
const uint64_t kPageChecksum = CheckRun() ? 0x64bcec8ec0e2aeb3ull : 0x41842092f68c1d2eull;
const uint64_t kHalfPageChecksum = CheckRun() ? 0x2ecc6d55212bb3eeull : 0xcfd1df1e59cc65ddull;

// The page, made once in the running program and opened as a loaded board
// is.
TBoardRef PageBoard;

TBoard& Page() {
  if (!PageBoard) {
    MakeBenchProgram("export");
    DebugLinesOff = 1;
    // No view fitted to the canvas: the camera stays at scale 1, as in the
    // board benchmarks. The page is taller than the program's default
    // largest side, which a user working at that size raises in the
    // configuration (up to 16384).
    CanvasWidth = CanvasHeight = 0;
    PanelMaxSize = 8192;
    PageBoard = MakeBoardPage();
    OpenActiveBoard();
    PumpBenchProgram();
  }
  return *PageBoard;
}

void ReleaseArenas() {
  PanelBuffer->ReleaseMemory();
  TransformBuffer->ReleaseMemory();
}

// The Export Image window opened on the page and `scale` typed into it.
void TypeScale(int32_t scale) {
  ChooseMenuItem(109);
  GGexportBoard->TFscale->SetText(std::to_string(scale));
  DispatchEvent(TEvent::Make(EVENT_GADGET_ACTION, GGexportBoard->TFscale));
}

// The page flattened as the export flattens it at the dialog's size.
TPixmapRef FlattenedAtDialogSize(TBoard& page) {
  return page.MakeFlattenedPixmap(nullptr, GGexportBoard->Transparent(), GGexportBoard->widthNew,
                                  GGexportBoard->heightNew);
}

// The page at `scale` percent as the export makes it, copied out of the
// arenas.
TPixmapRef FlattenedAt(TBoard& page, int32_t scale) {
  TypeScale(scale);
  const TPixmapRef flat = FlattenedAtDialogSize(page);
  WindowsManager->SetState(TWindowsManager::NORMAL);
  TPixmapRef copy = TPixmap::Create(flat->width, flat->height, flat->format);
  CopyPixmapPixels(flat, copy);
  ReleaseArenas();
  return copy;
}

void BM_FlattenBoard(benchmark::State& state) {
  RunFlattenBoard(state, Page(), kPageChecksum);
}
BENCHMARK(BM_FlattenBoard)->Unit(benchmark::kMillisecond)->Iterations(Measured(5));

void BM_EncodePNG(benchmark::State& state) {
  const TPixmapRef pixels = FlattenedAt(Page(), static_cast<int32_t>(state.range(0)));
  int64_t bytes = 0;
  bool written = true;
  for (auto _ : state) {
    TMemoryStream stream;
    written = written && SavePixmapPNG(*pixels, stream, 5);
    bytes = stream.Size();
  }
  if (!written) state.SkipWithError("the PNG was not written");
  state.counters["png_MB"] = static_cast<double>(bytes) / 1e6;
  SetRate(state, int64_t(pixels->width) * pixels->height);
}
BENCHMARK(BM_EncodePNG)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(Measured(3));

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void BM_ExportAtDialogSize(benchmark::State& state) {
  TBoard& page = Page();
  const int32_t scale = static_cast<int32_t>(state.range(0));
  const std::string path = BenchFolder + "/export.png";
  double flattenMs = 0, before = 0, after = 0;
  int64_t now = 1000000;
  SetMillisecondClock([&now] { return now; });
  bool exported = true;
  for (auto _ : state) {
    state.PauseTiming();
    before = ResidentMiB();
    TypeScale(scale);
    const auto start = std::chrono::steady_clock::now();
    FlattenedAtDialogSize(page);
    flattenMs += Milliseconds(std::chrono::steady_clock::now() - start);
    ReleaseArenas();
    BenchResponder->paths = {path};
    DispatchEvent(TEvent::Make(EVENT_GADGET_ACTION, GGexportBoard->Bsave));
    exported =
        exported && ExportPNGPath == path && WindowsManager->state == TWindowsManager::NORMAL;
    // The first logic step announces the work, the one after the pause runs
    // it.
    App->Logic();
    now += 1000;
    state.ResumeTiming();
    App->Logic();
    state.PauseTiming();
    exported = exported && ExportPNGPath.empty();
    after = ResidentMiB();
    now += 10000;
    state.ResumeTiming();
  }
  SetMillisecondClock({});
  const TPixmapRef written = exported ? LoadPixmap(path) : nullptr;
  if (!written) {
    state.SkipWithError("the export was not written");
    return;
  }
  const TPixmapRef rgba = written->format == PF_RGBA8888 ? written : written->Convert(PF_RGBA8888);
  CheckChecksum(state, PixmapChecksum(*rgba), scale == 100 ? kPageChecksum : kHalfPageChecksum);
  state.counters["flatten_ms"] = flattenMs / static_cast<double>(state.iterations());
  state.counters["rss_before"] = before;
  state.counters["rss_after"] = after;
  state.counters["w"] = rgba->width;
  state.counters["h"] = rgba->height;
  DeleteFile(path);
}
BENCHMARK(BM_ExportAtDialogSize)
    ->Arg(100)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(Measured(3));

}  // namespace

int main(int argc, char** argv) {
  const int code = RunPageBenchmarks(argc, argv, PageBoard);
  EndBenchProgram();
  return code;
}
