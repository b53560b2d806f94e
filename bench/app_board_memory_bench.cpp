// Memory after closing a board: the page "A4-600" (document_board_page.h) is
// made, saved to a file in $TMPDIR and closed; then the file is opened,
// closed and opened again, each close as the program's (the model let go,
// then ReleaseClosedBoardMemory). Reports rss_no_board_MiB (before any
// board), rss_open_MiB, rss_after_close_MiB, and the second open's time
// against the first (reopen_ratio). Targets: rss_after_close_MiB within
// 64 MiB of rss_no_board_MiB, reopen_ratio <= 1.2. The reopened board must
// save the bytes the made one saved.
// Run: build/app_board_memory_bench --benchmark_repetitions=3 (Release build).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/files/board_activation.h"
#include "app/files/file_manager.h"
#include "app/startup/start_program.h"
#include "document_board_page.h"
#include "platform/files.h"
#include "vector/text/font_lists.h"

namespace {

std::string FileFolder;
double NoBoardMiB = 0;
std::string PageBytes;

void Init() {
  static bool done = false;
  if (done) return;
  done = true;
  InitProgramModules();
  InitBoardPageBench();
  FileManager = std::make_shared<TFileManager>();
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/quillora-memory-bench-XXXXXX";
  if (const char* made = mkdtemp(pattern.data())) FileFolder = made;
  NoBoardMiB = ResidentMiB();
}

std::string FilePath() {
  return FileFolder + "/page.qlr";
}

// The model part of CloseActiveBoard (the interface is not made here).
void CloseBoard(TBoardRef& board) {
  ClearActiveElements();
  board->DeleteData();
  ActiveBoard = nullptr;
  board = nullptr;
  UndoManager->Reset();
  ReleaseClosedBoardMemory();
}

// Milliseconds to load the file into a new active board; null on failure.
TBoardRef OpenBoard(double& ms) {
  const auto start = std::chrono::steady_clock::now();
  TStreamRef stream = OpenReadStream(FilePath());
  auto board = std::make_shared<TBoard>();
  ActiveBoard = board;
  BeginFontsLoad();
  const int32_t result = stream ? FileManager->Load(*stream) : -1;
  if (stream) stream->Close();
  ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (result == 1) return board;
  CloseBoard(board);
  return nullptr;
}

void BM_OpenCloseReopen(benchmark::State& state) {
  Init();
  if (PageBytes.empty()) {
    TBoardRef made = MakeBoardPage();
    PageBytes = SavedPage(*made);
    if (FileManager->SaveFile(FilePath()) != 1) {
      state.SkipWithError("the board file was not written");
      return;
    }
    CloseBoard(made);
  }
  double firstMs = 0, reopenMs = 0, openMiB = 0, closedMiB = 0;
  std::string again;
  for (auto _ : state) {
    TBoardRef board = OpenBoard(firstMs);
    if (!board) break;
    openMiB = ResidentMiB();
    CloseBoard(board);
    closedMiB = ResidentMiB();
    board = OpenBoard(reopenMs);
    if (!board) break;
    state.PauseTiming();
    again = SavedPage(*board);
    CloseBoard(board);
    state.ResumeTiming();
  }
  if (again != PageBytes) {
    state.SkipWithError(("the reopened board saves other bytes: " + LoadErrorMessage).c_str());
    return;
  }
  state.counters["rss_no_board_MiB"] = NoBoardMiB;
  state.counters["rss_open_MiB"] = openMiB;
  state.counters["rss_after_close_MiB"] = closedMiB;
  state.counters["first_open_ms"] = firstMs;
  state.counters["reopen_ms"] = reopenMs;
  state.counters["reopen_ratio"] = firstMs > 0 ? reopenMs / firstMs : 0;
}
BENCHMARK(BM_OpenCloseReopen)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  TBoardRef none;
  const int code = RunPageBenchmarks(argc, argv, none);
  if (!FileFolder.empty()) DeleteFolder(FileFolder, true);
  return code;
}
