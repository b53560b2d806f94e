// A whole page (the page "A4-600" of document_bench_support.h, with the
// stand-in frames): saving and loading its "page" chunk. Each benchmark
// checks a checksum of what it made. Flattening the page, with its frames
// drawn, is build/vector_board_bench.
// Run: build/document_board_bench (Release build); compare with
// ../shared/bench-peers/run-peers.sh (zlib_tiles over the board_tiles.raw
// this program writes) in one sitting.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "document/chunk_io.h"
#include "document_bench_support.h"
#include "platform/stream.h"

namespace {

std::string SavedPage(TBoard& board) {
  TMemoryStream stream;
  board.Save(stream);
  return std::string(reinterpret_cast<const char*>(stream.Bank()->Buf()),
                     static_cast<size_t>(stream.Size()));
}

// Every tile record's raw pixels in file order (16 KiB records: colour and
// hi-res layer tiles), and their total with the masks' records.
int64_t RawRecords(TBoard& board, std::string* raw) {
  int64_t bytes = 0;
  auto add = [&](const TBaseBitmapLayer& surface, bool write) {
    for (const auto& column : surface.PixmapTiles)
      for (const auto& tile : column)
        if (tile && tile->Pixmap) {
          const TPixmap& p = *tile->Pixmap;
          const int64_t n = int64_t(p.width) * BytesPerPixel(p.format) * p.height;
          bytes += n;
          if (write && raw && n == 16384)
            for (int32_t y = 0; y < p.height; y++)
              raw->append(reinterpret_cast<const char*>(p.PixelPtr(0, y)),
                          static_cast<size_t>(p.width * BytesPerPixel(p.format)));
        }
  };
  for (const auto& element : *board.Panels) {
    auto* panel = dynamic_cast<TPicturePanel*>(element.get());
    for (const auto& group : *panel->LayersGroups)
      for (const auto& layerElement : *dynamic_cast<TLayersGroup*>(group.get())->Layers) {
        auto* layer = dynamic_cast<TBitmapLayer*>(layerElement.get());
        add(*layer, true);
        if (layer->Mask) add(*layer->Mask, false);
      }
  }
  return bytes;
}

constexpr uint64_t kSavedChecksum = 0x186f55fe53160e88ull;

void BM_SaveBoard(benchmark::State& state) {
  TBoardRef board = Page();
  std::string bytes;
  for (auto _ : state) bytes = SavedPage(*board);
  std::string raw;
  const int64_t rawBytes = RawRecords(*board, &raw);
  const std::filesystem::path folder =
      std::filesystem::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
      "quillora-bench-peers";
  std::filesystem::create_directories(folder);
  if (FILE* f = std::fopen((folder / "board_tiles.raw").c_str(), "wb")) {
    std::fwrite(raw.data(), 1, raw.size(), f);
    std::fclose(f);
  }
  CheckChecksum(
      state,
      Fnv(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int64_t>(bytes.size())),
      kSavedChecksum);
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(rawBytes) / 1e6,
                                              benchmark::Counter::kIsIterationInvariantRate);
  state.counters["packed"] = static_cast<double>(bytes.size()) / static_cast<double>(rawBytes);
}
BENCHMARK(BM_SaveBoard)->Unit(benchmark::kMillisecond);

void BM_LoadBoard(benchmark::State& state) {
  TBoardRef board = Page();
  const std::string bytes = SavedPage(*board);
  const int64_t rawBytes = RawRecords(*board, nullptr);
  int64_t handedOut = 0, inUse = 0;
  std::string again;
  for (auto _ : state) {
    TMemoryStream stream(reinterpret_cast<const uint8_t*>(bytes.data()),
                         static_cast<int64_t>(bytes.size()));
    stream.ReadChars(4);
    const int32_t size = stream.ReadInt();
    auto loaded = std::make_shared<TBoard>();
    ActiveBoard = loaded;
    const int64_t handedBefore = TileBuffer->slotsHandedOut, usedBefore = TileBuffer->UsedSlots();
    const int32_t result = loaded->Load(stream, size);
    state.PauseTiming();
    if (result != 1) std::fprintf(stderr, "%s\n", LoadErrorMessage.c_str());
    handedOut = TileBuffer->slotsHandedOut - handedBefore;
    inUse = TileBuffer->UsedSlots() - usedBefore;
    again = SavedPage(*loaded);
    ClearActiveElements();
    loaded->DeleteData();
    ActiveBoard = board;
    state.ResumeTiming();
  }
  CheckChecksum(
      state,
      Fnv(reinterpret_cast<const uint8_t*>(again.data()), static_cast<int64_t>(again.size())),
      kSavedChecksum);
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(rawBytes) / 1e6,
                                              benchmark::Counter::kIsIterationInvariantRate);
  state.counters["handed_out"] = static_cast<double>(handedOut);
  state.counters["in_use"] = static_cast<double>(inUse);
}
BENCHMARK(BM_LoadBoard)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ReleasePage();
  return 0;
}
