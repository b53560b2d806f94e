// PSD reading, importing and writing on "A4-300-20": an A4 page at 300 dpi
// (2480 x 3508) of 20 page-size RGBA layers written by our writer, with a
// fixed seed: layer 1 white; layers 2-20 transparent with 30 flat discs
// (radius 20-400) and 200 black 3-pixel lines; layers 16-20 a 512 x 512
// noise patch too; layers 6, 11 and 16 a page-size mask; the composite is
// layer 1. Each benchmark checks a checksum of what it read. A check run
// makes the document at 150 dpi (1240 x 1754).
// Set-up also writes every packed row in file order to psd_rows.bin in
// run-peers.sh's folder, for the packbits_rows peer: compare
// BM_ReadPSD's decoded MB/s with its decode_mb_per_s in the same sitting.
// Run: build/psd_bench (Release build).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/document_hooks.h"
#include "document/document_module.h"
#include "document/layer_mask.h"
#include "document/layers_group.h"
#include "foundation/run_log.h"
#include "foundation/user_folders.h"
#include "foundation_bench_support.h"
#include "platform/files.h"
#include "platform_bench_support.h"
#include "psd/psd_file.h"
#include "psd/psd_import.h"
#include "raster/application_buffers.h"
#include "raster/pixmap_pools.h"
#include "vector/vector_module.h"

namespace {

const int32_t kWidth = CheckRun() ? 1240 : 2480, kHeight = CheckRun() ? 1754 : 3508;
constexpr int32_t kLayers = 20;

void InitBench() {
  static bool done = false;
  if (done) return;
  done = true;
  DebugLinesOff = 1;
  InitVectorModule();
  MakeApplicationBuffers();
  MakeBenchUserFolders();
  UpdateLayersClippingHook = [](TSuperLayersGroup*) {};
  UpdateGUIHook = [](TLayerElement*, int32_t) {};
}

void Disc(TPixmap& p, int32_t cx, int32_t cy, int32_t r, uint32_t rgba) {
  for (int32_t y = std::max(cy - r, 0); y < std::min(cy + r, p.height); y++)
    for (int32_t x = std::max(cx - r, 0); x < std::min(cx + r, p.width); x++)
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r)
        std::memcpy(p.PixelPtr(x, y), &rgba, 4);
}

void Line(TPixmap& p, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const int32_t n = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) + 1;
  const uint32_t black = 0xFF000000u;
  for (int32_t i = 0; i < n; i++) {
    const int32_t x = x0 + (x1 - x0) * i / n, y = y0 + (y1 - y0) * i / n;
    for (int32_t dy = -1; dy <= 1; dy++)
      for (int32_t dx = -1; dx <= 1; dx++)
        if (x + dx >= 0 && y + dy >= 0 && x + dx < p.width && y + dy < p.height)
          std::memcpy(p.PixelPtr(x + dx, y + dy), &black, 4);
  }
}

// Layer k (1-based) into the page pixmap, its mask (when it has one) into
// the mask pixmap.
bool MakeLayer(int32_t k, TPixmap& page, TPixmap& mask) {
  std::mt19937 random(1000u + static_cast<uint32_t>(k));
  auto pick = [&](int32_t lo, int32_t hi) {
    return std::uniform_int_distribution<int32_t>(lo, hi)(random);
  };
  for (int32_t y = 0; y < kHeight; y++)
    std::memset(page.PixelPtr(0, y), k == 1 ? 255 : 0, size_t{4} * kWidth);
  if (k > 1) {
    for (int32_t i = 0; i < 30; i++)
      Disc(page, pick(0, kWidth), pick(0, kHeight), pick(20, 400),
           0xFF000000u | static_cast<uint32_t>(pick(0, 0xFFFFFF)));
    for (int32_t i = 0; i < 200; i++)
      Line(page, pick(0, kWidth), pick(0, kHeight), pick(0, kWidth), pick(0, kHeight));
  }
  if (k >= 16) {
    const int32_t x0 = pick(0, kWidth - 512), y0 = pick(0, kHeight - 512);
    for (int32_t y = 0; y < 512; y++)
      for (int32_t x = 0; x < 512 * 4; x++)
        page.PixelPtr(x0, y0 + y)[x] = static_cast<uint8_t>(random());
  }
  if (k != 6 && k != 11 && k != 16) return false;
  for (int32_t y = 0; y < kHeight; y++)
    for (int32_t x = 0; x < kWidth; x++)
      mask.PixelPtr(x, y)[0] =
          static_cast<uint8_t>(((x / 200 + y / 300) % 2) ? 255 : (y * 255 / kHeight));
  return true;
}

// Writes the document into a stream; the time of the writing alone when a
// state is given.
std::shared_ptr<TMemoryStream> WriteDocument(benchmark::State* state) {
  static TPixmapRef page = TPixmap::Create(kWidth, kHeight, PF_RGBA8888);
  static TPixmapRef mask = TPixmap::Create(kWidth, kHeight, PF_A8);
  auto file = TPSDfile::Make("a4.psd", kWidth, kHeight, TPSDfile::RGBA, nullptr);
  file->AddResourceBlock(TPSDresolutionInfo::Make(300, 2, 1), "");
  for (int32_t k = 1; k <= kLayers; k++) {
    const bool masked = k == 6 || k == 11 || k == 16;
    auto record = TPSDlayer::Make(PF_RGBA8888, 0, 0, kWidth, kHeight, 0, 0, masked ? kWidth : 0,
                                  masked ? kHeight : 0);
    record->SetParameters(255, 0, "norm", "Layer " + std::to_string(k), 0, 0);
    file->AddLayer(record);
  }
  auto stream = std::make_shared<TMemoryStream>();
  file->WriteStart(stream);
  for (int32_t k = 1; k <= kLayers; k++) {
    if (state) state->PauseTiming();
    const bool masked = MakeLayer(k, *page, *mask);
    if (state) state->ResumeTiming();
    file->WritePixmap(page, masked ? mask : nullptr);
  }
  if (state) state->PauseTiming();
  MakeLayer(1, *page, *mask);
  if (state) state->ResumeTiming();
  file->WriteLayersEnd();
  file->WriteImageData(page);
  return stream;
}

// Decoded channel bytes of the document: 4 planes a layer, 3 masks, the
// 3-plane composite.
const double kDecodedBytes = double(kWidth) * kHeight * (4.0 * kLayers + 3 + 3);

const std::vector<uint8_t>& Document() {
  static std::vector<uint8_t> bytes;
  if (!bytes.empty()) return bytes;
  InitBench();
  auto stream = WriteDocument(nullptr);
  bytes.assign(stream->Bank()->Buf(), stream->Bank()->Buf() + stream->Size());
  // Every packed row in file order for the peer.
  auto file = TPSDfile::Make("a4.psd", 0, 0, TPSDfile::RGBA, nullptr);
  auto in = std::make_shared<TMemoryStream>(bytes.data(), static_cast<int64_t>(bytes.size()));
  if (file->ReadStart(in) != "ok") return bytes;
  const char* tmp = std::getenv("TMPDIR");
  const std::string folder = std::string(tmp ? tmp : "/tmp") + "/quillora-bench-peers/";
  CreateFolderWithParents(folder);
  std::ofstream rows(folder + "psd_rows.bin", std::ios::binary);
  auto u16 = [&](size_t at) { return int32_t{bytes[at]} << 8 | bytes[at + 1]; };
  auto plane = [&](size_t counts, size_t data, int64_t height, int32_t width) {
    for (int64_t y = 0; y < height; y++) {
      const int32_t n = u16(counts + 2 * static_cast<size_t>(y));
      const uint8_t head[6] = {uint8_t(width >> 24), uint8_t(width >> 16), uint8_t(width >> 8),
                               uint8_t(width),       uint8_t(n >> 8),      uint8_t(n)};
      rows.write(reinterpret_cast<const char*>(head), 6);
      rows.write(reinterpret_cast<const char*>(bytes.data() + data), n);
      data += static_cast<size_t>(n);
    }
    return data;
  };
  for (const auto& layer : file->LayersAndMasks.Layers.Layer)
    for (const auto& channel : layer->Channel)
      if (channel->dataLength > 2)
        plane(static_cast<size_t>(channel->posData) + 2,
              static_cast<size_t>(channel->posData) + 2 + 2 * kHeight, kHeight, kWidth);
  file->ReadEnd();
  // The composite: the last plane of the file, 3 channels.
  const size_t composite = bytes.size() - static_cast<size_t>(file->ImageData.imageDataLength);
  size_t data = composite + 2 * 3 * kHeight;
  for (int32_t c = 0; c < 3; c++)
    data = plane(composite + 2 * static_cast<size_t>(c) * kHeight, data, kHeight, kWidth);
  return bytes;
}

void BM_ReadPSD(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = Document();
  PSDLayerPixmapBuffer = PanelBuffer;
  PSDMaskPixmapBuffer = TransformBuffer;
  uint64_t sum = 0;
  for (auto _ : state) {
    auto file = TPSDfile::Make("a4.psd", 0, 0, TPSDfile::RGBA, nullptr);
    auto in = std::make_shared<TMemoryStream>(bytes.data(), static_cast<int64_t>(bytes.size()));
    CurrentPSDfile = file;
    bool ok = file->ReadStart(in) == "ok";
    sum = FnvStart;
    for (const auto& layer : file->LayersAndMasks.Layers.Layer) {
      ok = ok && file->ReadPixmap() == "ok";
      if (layer->LayerPixmap) sum = Fnv(layer->LayerPixmap->PixelPtr(1000, 1000), 64, sum);
    }
    ok = ok && file->ReadEnd() == "ok";
    if (!ok) state.SkipWithError("the document did not read");
  }
  state.counters["decoded_MB/s"] =
      benchmark::Counter(kDecodedBytes / 1e6, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["file_MB"] = double(bytes.size()) / 1e6;
  state.counters["checksum"] = double(sum % 1000000);
}
BENCHMARK(BM_ReadPSD)->Unit(benchmark::kMillisecond)->MinTime(MeasuredSeconds(2.0));

// One whole import of the document into a new board; null (with the
// message) when it fails.
std::shared_ptr<TBoard> Import(const std::vector<uint8_t>& bytes, std::string& message) {
  auto in = std::make_shared<TMemoryStream>(bytes.data(), static_cast<int64_t>(bytes.size()));
  TPSDfileRef file = OpenPSDForImport("a4.psd", in, 6400, nullptr, message);
  return file ? MakeBoardFromPSD(*file, message) : nullptr;
}

// The pixels the board holds: every tile with pixels of its own.
int64_t BoardMemory(const TBoard& board) {
  int64_t memory = 0;
  for (const auto& panel : *board.Panels)
    for (const auto& group : *std::dynamic_pointer_cast<TSuperPanel>(panel)->LayersGroups)
      for (const auto& element : *std::dynamic_pointer_cast<TSuperLayersGroup>(group)->Layers) {
        auto* layer = dynamic_cast<TBitmapLayer*>(element.get());
        for (const TBaseBitmapLayer* surface : {static_cast<TBaseBitmapLayer*>(layer),
                                                static_cast<TBaseBitmapLayer*>(layer->Mask.get())})
          if (surface)
            for (int32_t i = 0; i < surface->Columns(); i++)
              for (int32_t j = 0; j < surface->Rows(); j++)
                if (TPixmapTile* tile = surface->TileAt(i, j);
                    tile && tile->Pixmap && tile->sharedOneColorPixmap == 0)
                  memory += tile->Pixmap->ByteSize();
      }
  return memory;
}

void DeleteBoard(const std::shared_ptr<TBoard>& board) {
  board->DeleteData();
  ActiveBoard = nullptr;
  ClearActiveElements();
}

// The first import in the process is measured on its own (first_import_s,
// rss_growth_MiB): it grows the tile pool, whose fresh pages are written for
// the first time; so is one after the pages are given back as a closed board
// gives them back (after_close_import_s). The timed imports then reuse the
// pool's slots, as the read benchmark reuses its arenas.
void BM_ImportPSD(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = Document();
  const int64_t fallbacksBefore = PanelBuffer->fallbacks + TransformBuffer->fallbacks;
  std::string message;
  // Measured once: the harness may run this function more than once.
  static double first = -1, afterClose = -1;
  static int64_t growth = 0, memory = 0;
  if (first < 0) {
    const int64_t before = ResidentBytes();
    const auto start = std::chrono::steady_clock::now();
    std::shared_ptr<TBoard> board = Import(bytes, message);
    first = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!board) {
      state.SkipWithError(message.c_str());
      return;
    }
    growth = ResidentBytes() - before;
    memory = BoardMemory(*board);
    DeleteBoard(board);
    // As after closing a board in the program: the pool's and the arenas'
    // pages go back to the system and the next import maps them in again.
    ReleaseBoardPoolPages();
    const auto again = std::chrono::steady_clock::now();
    board = Import(bytes, message);
    afterClose = std::chrono::duration<double>(std::chrono::steady_clock::now() - again).count();
    if (board) DeleteBoard(board);
  }
  for (auto _ : state) {
    std::shared_ptr<TBoard> board = Import(bytes, message);
    if (!board) {
      state.SkipWithError(message.c_str());
      break;
    }
    state.PauseTiming();
    DeleteBoard(board);
    state.ResumeTiming();
  }
  state.counters["arena_fallbacks"] =
      double(PanelBuffer->fallbacks + TransformBuffer->fallbacks - fallbacksBefore);
  state.counters["first_import_s"] = first;
  state.counters["after_close_import_s"] = afterClose;
  state.counters["rss_growth_MiB"] = double(growth) / (1 << 20);
  state.counters["board_memory_MiB"] = double(memory) / (1 << 20);
}
BENCHMARK(BM_ImportPSD)->Unit(benchmark::kMillisecond)->MinTime(MeasuredSeconds(2.0));

void BM_WritePSD(benchmark::State& state) {
  InitBench();
  int64_t size = 0;
  for (auto _ : state) size = WriteDocument(&state)->Size();
  state.counters["written_MB/s"] =
      benchmark::Counter(double(kWidth) * kHeight * (4.0 * kLayers + 3 + 3) / 1e6,
                         benchmark::Counter::kIsIterationInvariantRate);
  state.counters["file_MB"] = double(size) / 1e6;
}
BENCHMARK(BM_WritePSD)->Unit(benchmark::kMillisecond)->Iterations(Measured(2));

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarks(argc, argv);
}
