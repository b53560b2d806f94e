// The board file of the page "A4-600" (document_board_page.h, with the
// program's own frame): the whole container saved atomically to a file in
// $TMPDIR (BM_SaveBoardFile) and read back from that file into a new board
// (BM_LoadBoardFile), in the same run as its "page" chunk alone saved to and
// loaded from memory (BM_SaveBoard, BM_LoadBoard). Targets: the file save
// within 1.25x BM_SaveBoard, the file load within 1.25x BM_LoadBoard.
// The file save's figure includes the flush of its 49 MB to the disk under
// $TMPDIR; with TMPDIR=/dev/shm (a tmpfs) it is the file work alone.
// Run: build/app_board_file_bench (Release build).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/files/file_manager.h"
#include "app/startup/start_program.h"
#include "document_board_page.h"
#include "foundation/run_log.h"
#include "platform/files.h"
#include "vector/text/font_lists.h"

namespace {

// A load of the page into a board let go at once. The first load of a
// process takes new slots from the tile pool, whose pages are touched then
// for the first time: on a virtual machine that made it three to four times
// as long as a later one, and whichever load benchmark ran first carried it
// alone in its single timed iteration. Done once in the set-up, it leaves
// both loads timed on slots a load has used before.
void TouchLoadSlots(const TBoardRef& page) {
  const std::string bytes = SavedPage(*page);
  TMemoryStream stream(reinterpret_cast<const uint8_t*>(bytes.data()),
                       static_cast<int64_t>(bytes.size()));
  stream.ReadChars(4);
  const int32_t size = stream.ReadInt();
  auto loaded = std::make_shared<TBoard>();
  ActiveBoard = loaded;
  loaded->Load(stream, size);
  ClearActiveElements();
  loaded->DeleteData();
  ActiveBoard = page;
}

// The page, made once with the program's modules, and the folder of its file.
TBoardRef PageBoard;
std::string FileFolder;

TBoardRef Page() {
  if (!PageBoard) {
    InitProgramModules();
    InitBoardPageBench();
    FileManager = std::make_shared<TFileManager>();
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/quillora-file-bench-XXXXXX";
    if (const char* made = mkdtemp(pattern.data())) FileFolder = made;
    PageBoard = MakeBoardPage();
    TouchLoadSlots(PageBoard);
  }
  return PageBoard;
}

std::string FilePath() {
  return FileFolder + "/page.qlr";
}

void BM_SaveBoard(benchmark::State& state) {
  RunSaveBoard(state, *Page(), 0);
}
BENCHMARK(BM_SaveBoard)->Unit(benchmark::kMillisecond);

void BM_LoadBoard(benchmark::State& state) {
  RunLoadBoard(state, Page(), 0);
}
BENCHMARK(BM_LoadBoard)->Unit(benchmark::kMillisecond);

void BM_SaveBoardFile(benchmark::State& state) {
  TBoardRef board = Page();
  int32_t result = 0;
  for (auto _ : state) result = FileManager->SaveFile(FilePath());
  if (result != 1 || FileFolder.empty()) state.SkipWithError("the board file was not written");
  const int64_t rawBytes = RawRecords(*board, nullptr);
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(rawBytes) / 1e6,
                                              benchmark::Counter::kIsIterationInvariantRate);
  state.counters["file_MB"] = static_cast<double>(FileSize(FilePath())) / 1e6;
}
BENCHMARK(BM_SaveBoardFile)->Unit(benchmark::kMillisecond);

void BM_LoadBoardFile(benchmark::State& state) {
  TBoardRef board = Page();
  if (FileType(FilePath()) != FILETYPE_FILE) FileManager->SaveFile(FilePath());
  const std::string page = SavedPage(*board);
  std::string again;
  int32_t result = 0;
  for (auto _ : state) {
    TStreamRef stream = OpenReadStream(FilePath());
    auto loaded = std::make_shared<TBoard>();
    ActiveBoard = loaded;
    BeginFontsLoad();
    result = stream ? FileManager->Load(*stream) : -1;
    state.PauseTiming();
    if (stream) stream->Close();
    again = SavedPage(*loaded);
    ClearActiveElements();
    loaded->DeleteData();
    ActiveBoard = board;
    state.ResumeTiming();
  }
  if (result != 1)
    state.SkipWithError(("the board file did not load: " + LoadErrorMessage).c_str());
  else if (again != page)
    state.SkipWithError("the loaded board saves other bytes");
  state.counters["MB/s"] =
      benchmark::Counter(static_cast<double>(RawRecords(*board, nullptr)) / 1e6,
                         benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LoadBoardFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const int code = RunPageBenchmarks(argc, argv, PageBoard);
  if (!FileFolder.empty()) DeleteFolder(FileFolder, true);
  return code;
}
