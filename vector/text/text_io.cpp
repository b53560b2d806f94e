// The "text" chunk of one text: its variables ("cvar") and its characters
// ("sdcp", TSDCharactersPack: 12 bytes each). Fonts, heights and advances
// are not stored: a loaded text resolves each character's font from its
// save id and is rendered again. Values from outside are checked first.
#include <cmath>

#include "document/chunk_io.h"
#include "raster/pixmap_pools.h"
#include "vector/text/text.h"

namespace {

constexpr double kMaxPosition = 1e7;
// Two ints and two shorts for each character: 4 + 4 + 2 + 2.
constexpr int32_t kCharacterBytes = 12;

// NaN and infinities fail; both ends of the range pass.
bool InRange(double v) {
  return std::isfinite(v) && std::fabs(v) <= kMaxPosition;
}

// The characters of one text as stored.
class TSDCharactersPack {
 public:
  std::vector<TTCharacterRef> Characters;

  void Save(TChunkWriter& writer) const {
    writer.Int(static_cast<int32_t>(Characters.size()));
    for (const auto& c : Characters) {
      writer.Int(c->value);
      writer.Int(c->RGBA);
      writer.Short(c->fontSaveID);
      writer.Short(c->size);
    }
  }
  int32_t Load(TChunkReader& reader) {
    int32_t count;
    // A refused count stops here, before it sizes the reserve below.
    if (!reader.Count(count, kCharacterBytes)) return -1;
    Characters.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
      auto c = std::make_shared<TTCharacter>();
      if (!reader.Int(c->value) || !reader.Int(c->RGBA) || !reader.Short(c->fontSaveID) ||
          !reader.Short(c->size))
        return -1;
      // The value must fit one unit, since TText::Load casts it to char16_t. One bad character,
      // such as one of size 0 or 256, fails the whole pack.
      if (c->value < 0 || c->value > 0xFFFF || c->size < 1 || c->size > 255)
        return reader.Fail("Load Text error! Wrong characters");
      Characters.push_back(c);
    }
    return 1;
  }
};

}  // namespace

// The values carry no tags, so the order written here must stay the order in which Load reads
// them.
int32_t TText::Save(TChunkWriter& writer) {
  writer.Begin(TextChunkSignature);
  writer.Begin(VariablesChunkSignature);
  writer.String(name);
  writer.Byte(locked);
  writer.Byte(hidden);
  writer.Double(dyFactor);
  writer.Int(heightEmptyLine);
  for (double v : {x, y, dxPanel, dyPanel, scaleBoard}) writer.Double(v);
  writer.End();
  writer.Begin(CharactersChunkSignature);
  TSDCharactersPack pack;
  pack.Characters = Characters;
  pack.Save(writer);
  writer.End();
  writer.End();
  return 0;
}

// Returns 0 on success, while the handlers and ReadElementChunk use 1; TTextsGroup::Load relies on
// that 0.
int32_t TText::Load(TChunkReader& reader) {
  TChunkReader::THandlers handlers;
  handlers[VariablesChunkSignature] = [this](TChunkReader& r, int32_t) {
    // The numbers wait in locals until the checks below have passed, so a refused one never
    // reaches the text.
    int32_t lockedByte, hiddenByte, emptyLine;
    double factor, v[5];
    if (!r.String(name) || !r.Byte(lockedByte) || !r.Byte(hiddenByte) || !r.Double(factor) ||
        !r.Int(emptyLine))
      return -1;
    for (double& value : v)
      if (!r.Double(value)) return -1;
    // A dyFactor of 0 is accepted, but the board scale must be above 0.
    if (!std::isfinite(factor) || factor < 0 || factor > 16 || emptyLine < 0 || emptyLine > 65535 ||
        !InRange(v[0]) || !InRange(v[1]) || !InRange(v[2]) || !InRange(v[3]) ||
        !std::isfinite(v[4]) || !(v[4] > 0))
      return r.Fail("Load Text error! Wrong variables");
    locked = lockedByte;
    hidden = hiddenByte;
    dyFactor = factor;
    heightEmptyLine = emptyLine;
    x = v[0];
    y = v[1];
    dxPanel = v[2];
    dyPanel = v[3];
    scaleBoard = v[4];
    return 1;
  };
  handlers[CharactersChunkSignature] = [this](TChunkReader& r, int32_t) {
    TSDCharactersPack pack;
    if (pack.Load(r) != 1) return -1;
    // The text's characters are replaced only once the whole pack has been read.
    Characters = std::move(pack.Characters);
    return 1;
  };
  if (reader.ReadElementChunk("Load Text", TextChunkSignature, handlers) != 1) return -1;
  // The string is not in the chunk, so it is rebuilt with one unit for each character, which keeps
  // positions in text and Characters the same.
  text.clear();
  for (const auto& character : Characters) {
    character->PrepareFontAfterLoad();
    text += static_cast<char16_t>(character->value);
  }
  // Rendering comes last because rows are measured from the advances that PrepareFontAfterLoad has
  // just set.
  Render(PanelBuffer.get());
  return 0;
}
