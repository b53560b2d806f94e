// Text rendering with the embedded font alone: a text of about 2 000 units
// (40 rows of 49 characters, seeded words of 2 to 9 letters, each word in
// its own size of 12, 16, 24, 36 or 48 pixels and its own colour).
// BM_TextUpdate renders it (rows, stacking, tiles) with its faces warmed
// and rewinds the arena; the CRC32 of the rendered image must equal that of
// a slow twin of the glyph compositing. BM_FontMake16 makes the font (its
// bytes read once, the face at 16 px with every glyph measured).
// The bench writes text_glyphs.txt and text_font.ttf into
// ${TMPDIR:-/tmp}/quillora-bench-peers/ for the FreeType peer: run
// build/vector_text_bench, then ../shared/bench-peers/run-peers.sh
// (freetype_glyphs) on the same machine.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "document/document_module.h"
#include "foundation/run_log.h"
#include "platform/files.h"
#include "platform_bench_support.h"
#include "raster/application_buffers.h"
#include "raster/pixmap_pools.h"
#include "slow_text_pixmap.h"
#include "vector/text/font.h"
#include "vector/text/font_lists.h"
#include "vector/text/text.h"
#include "vector/vector_module.h"

namespace {

std::shared_ptr<TIFont> EmbeddedFont() {
  return TIFont::Make("verdana.ttf", DefaultFontSize, 0, 1);
}

// The text: 40 rows of 49 characters of seeded words, each word its own
// size and colour.
std::shared_ptr<TText> MakeBenchText(const std::shared_ptr<TIFont>& font) {
  std::mt19937 random(17);
  const int32_t sizes[] = {12, 16, 24, 36, 48};
  auto text = std::make_shared<TText>();
  for (int row = 0; row < 40; ++row) {
    std::u16string line;
    while (line.size() < 49) {
      const int32_t size = sizes[random() % 5];
      const int32_t rgba = static_cast<int32_t>(random() & 0xFFFFFF) | (255 << 24);
      const int length = 2 + static_cast<int>(random() % 8);
      for (int i = 0; i < length && line.size() < 49; ++i) {
        const char16_t c = static_cast<char16_t>((random() % 2 ? 'a' : 'A') + random() % 26);
        line += c;
        auto character = std::make_shared<TTCharacter>();
        character->value = c;
        character->SetFont(font, size);
        character->RGBA = rgba;
        text->Characters.push_back(character);
      }
      if (line.size() < 49) {
        line += u' ';
        auto space = std::make_shared<TTCharacter>();
        space->value = ' ';
        space->SetFont(font, 16);
        text->Characters.push_back(space);
      }
    }
    text->text += line;
    if (row < 39) {
      text->text += u'\n';
      auto feed = std::make_shared<TTCharacter>();
      feed->value = 10;
      feed->SetFont(font, 16);
      text->Characters.push_back(feed);
    }
  }
  text->heightEmptyLine = 8;
  return text;
}

uint32_t Crc(const TPixmap& p) {
  uLong crc = crc32(0, nullptr, 0);
  for (int32_t y = 0; y < p.height; ++y)
    crc = crc32(crc, p.PixelPtr(0, y), static_cast<uInt>(p.width * 4));
  return static_cast<uint32_t>(crc);
}

// The slow twin's image: slow rows stacked as the text stacks them.
uint32_t SlowTwinCrc(TText& text) {
  text.Update(PanelBuffer.get());
  std::vector<TPixmapRef> rows;
  for (const TTLine& line : text.Lines)
    rows.push_back(line.Characters.empty()
                       ? line.Pixmap
                       : SlowTextPixmap(line.Pixmap->width, line.Pixmap->height, line.Characters));
  const uint32_t crc = Crc(
      *SlowStackedRows(rows, text.dyFactor, text.ComposedTiles->width, text.ComposedTiles->height));
  PanelBuffer->ResetPosition();
  return crc;
}

void WritePeerFiles(const TText& text, const TIFont& font) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string out = std::string(tmp ? tmp : "/tmp") + "/quillora-bench-peers/";
  CreateFolderWithParents(out);
  if (FILE* f = std::fopen((out + "text_glyphs.txt").c_str(), "w")) {
    for (const auto& c : text.Characters) std::fprintf(f, "%d %d\n", c->value, c->size);
    std::fclose(f);
  }
  if (FILE* f = std::fopen((out + "text_font.ttf").c_str(), "wb")) {
    std::fwrite(font.Bytes->data(), 1, font.Bytes->size(), f);
    std::fclose(f);
  }
}

void InitBench() {
  static bool done = false;
  if (done) return;
  done = true;
  DebugLinesOff = 1;
  InitDocumentModule();
  MakeApplicationBuffers();
  InitVectorModule();
}

}  // namespace

static void BM_TextUpdate(benchmark::State& state) {
  InitBench();
  auto font = EmbeddedFont();
  if (!font) {
    state.SkipWithError("no embedded font");
    return;
  }
  auto text = MakeBenchText(font);
  WritePeerFiles(*text, *font);
  const uint32_t expected = SlowTwinCrc(*text);
  double totalMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    text->Update(PanelBuffer.get());
    PanelBuffer->ResetPosition();
    totalMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  TPixmapRef image = text->ComposedTiles->ConvertToPixmap(PanelBuffer.get());
  PanelBuffer->ResetPosition();
  if (Crc(*image) != expected) state.SkipWithError("the image differs from the slow twin's");
  state.counters["ms_per_text"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 1e3,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  text->DeleteData();
}
BENCHMARK(BM_TextUpdate)->Unit(benchmark::kMillisecond);

static void BM_FontMake16(benchmark::State& state) {
  InitBench();
  for (auto _ : state) {
    auto font = EmbeddedFont();
    benchmark::DoNotOptimize(font);
  }
}
BENCHMARK(BM_FontMake16)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return RunBenchmarks(argc, argv);
}
