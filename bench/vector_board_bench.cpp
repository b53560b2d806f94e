// The page "A4-600" of document_board_page.h flattened for export, its
// six panels' frames drawn (the line, and nothing of the content outside
// the frame). Checks a checksum of the page.
// Run: build/vector_board_bench (Release build); compare with
// ../shared/bench-peers/run-peers.sh (pixman_page 4961 7016 6) in one
// sitting.
#include <benchmark/benchmark.h>

#include "document_board_page.h"
#include "vector/vector_module.h"

namespace {

// In a check run, the smaller page's.
const uint64_t kFlattenChecksum = CheckRun() ? 0x190e217aca990e64ull : 0x84901590955bda9dull;

void BM_FlattenBoard(benchmark::State& state) {
  RunFlattenBoard(state, *DocumentPage(), kFlattenChecksum);
}
BENCHMARK(BM_FlattenBoard)->Unit(benchmark::kMillisecond)->Iterations(Measured(5));

}  // namespace

int main(int argc, char** argv) {
  // The real frames first: the page then takes them.
  InitVectorModule();
  return RunPageBenchmarks(argc, argv, DocumentPageBoard);
}
