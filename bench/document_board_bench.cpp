// A whole page (the page "A4-600" of document_board_page.h, with the
// stand-in frames): saving and loading its "page" chunk. Each benchmark
// checks a checksum of what it made. Flattening the page, with its frames
// drawn, is build/vector_board_bench.
// Run: build/document_board_bench (Release build); compare with
// ../shared/bench-peers/run-peers.sh (zlib_tiles over the board_tiles.raw
// this program writes) in one sitting.
#include <benchmark/benchmark.h>

#include "document_board_page.h"

namespace {

// In a check run, the smaller page's.
const uint64_t kSavedChecksum = CheckRun() ? 0x9ba8b24b3bf216cfull : 0x186f55fe53160e88ull;

void BM_SaveBoard(benchmark::State& state) {
  RunSaveBoard(state, *DocumentPage(), kSavedChecksum);
}
BENCHMARK(BM_SaveBoard)->Unit(benchmark::kMillisecond);

void BM_LoadBoard(benchmark::State& state) {
  RunLoadBoard(state, DocumentPage(), kSavedChecksum);
}
BENCHMARK(BM_LoadBoard)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunPageBenchmarks(argc, argv, DocumentPageBoard);
}
