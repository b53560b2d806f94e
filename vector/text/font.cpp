/*
 * Loads a font file and keeps one measured face per pixel size. Make loads the default size;
 * LoadData adds others when asked, taking the face from FirstFace and filling its metrics before
 * it is stored in Fonts. GetCharacterAdvance then reads from those tables, while
 * LoadCharacterGlyph renders through the face each time.
 */
#include "vector/text/font.h"

#include <algorithm>

#include "foundation/user_folders.h"
#include "platform/files.h"
#include "platform/runtime_error.h"
#include "platform/stream.h"
#include "vector/text/font_lists.h"

namespace {

constexpr char kFontsFolder[] = "data/fonts/";

std::string FileNameOf(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::shared_ptr<TIFont> TIFont::Make(const std::string& path, int32_t, int32_t, int32_t embeded) {
  auto font = std::make_shared<TIFont>();
  font->fileName = FileNameOf(path);
  font->name = StripExtension(font->fileName);
  font->style = 4;
  font->embeded = embeded;
  // Loading comes first, so a file without a usable face takes no save id.
  if (font->LoadData(DefaultFontSize) != 1) return nullptr;
  font->saveID = FontNameSaveIDs.IdOf(font->fileName);
  return font;
}

TFontFaceRef TIFont::FirstFace(int32_t size) {
  // Once a source has worked, later sizes skip the search, so all faces come from the same bytes.
  if (Bytes) return TFontFace::Make(Bytes, size);
  std::vector<std::string> sources;
  if (GameCustom) sources.push_back(GameCustom->pathFonts + fileName);
  sources.push_back(kFontsFolder + fileName);
  if (embeded == 1) sources.push_back(EmbeddedPathPrefix + (kFontsFolder + fileName));
  for (const std::string& source : sources) {
    TFontBytes bytes = ReadFontBytes(source);
    if (!bytes) continue;
    if (TFontFaceRef face = TFontFace::Make(bytes, size)) {
      // Kept only after a face was made, so unusable bytes in one source leave the next to be
      // tried.
      Bytes = bytes;
      return face;
    }
  }
  return nullptr;
}

int32_t TIFont::LoadData(int32_t size) {
  if (size >= static_cast<int32_t>(Fonts.size()))
    RuntimeError("TIFont/LoadData _size:" + std::to_string(size) +
                 " >= Fonts.length:" + std::to_string(Fonts.size()));
  if (size < 1) RuntimeError("TIFont/LoadData _size:" + std::to_string(size) + " < 1");
  if (Fonts[size]) return 1;
  TFontFaceRef face = FirstFace(size);
  if (!face) return -1;
  auto sized = std::make_shared<TFontSizeFace>();
  sized->Face = face;
  sized->height = face->height;
  sized->ascend = face->ascend;
  sized->descend = face->descend;
  // Needs height and ascend set, as it grows the one and measures from the other.
  MeasureFontGlyphs(*sized);
  Fonts[size] = sized;
  return 1;
}

TFontSizeFace* TIFont::Face(int32_t size) const {
  if (size < 0 || size >= static_cast<int32_t>(Fonts.size())) return nullptr;
  return Fonts[size].get();
}

void MeasureFontGlyphs(TFontSizeFace& face) {
  const int32_t count = face.Face->CountGlyphs();
  face.Metrics.assign(static_cast<size_t>(count), TFontGlyph());
  face.measured.assign(static_cast<size_t>(count), 0);
  TGlyphBox box;
  for (int32_t index = 1; index < count; ++index) {
    // A glyph that cannot be measured keeps measured at 0, and GetCharacterAdvance then gives 0
    // for it.
    if (!face.Face->Measure(index, box)) continue;
    TFontGlyph& glyph = face.Metrics[index];
    glyph.x = box.x;
    // With ascend 20 and a box top of 15 the glyph starts 5 pixels below the top of the row.
    glyph.y = face.ascend - box.top;
    glyph.w = box.width;
    glyph.h = box.rows;
    glyph.advance = box.advance;
    face.measured[index] = 1;
    face.height = std::max(face.height, glyph.h);
  }
}

int32_t GetCharacterAdvance(const TFontSizeFace* face, int32_t code) {
  if (!face || code < 0) return 0;
  const int32_t index = face->Face->CharIndex(static_cast<uint32_t>(code));
  if (index <= 0 || index >= static_cast<int32_t>(face->measured.size()) || !face->measured[index])
    return 0;
  // Cuts the fraction: 7.8 gives 7.
  return static_cast<int32_t>(face->Metrics[index].advance);
}

bool LoadCharacterGlyph(TFontSizeFace* face, int32_t code, TFontGlyph& glyph) {
  if (!face || code < 0) return false;
  const int32_t index = face->Face->CharIndex(static_cast<uint32_t>(code));
  if (index <= 0 || index >= static_cast<int32_t>(face->measured.size())) return false;
  TGlyphBox box;
  if (!face->Face->Render(index, box, glyph.coverage)) return false;
  glyph.x = box.x;
  glyph.y = face->ascend - box.top;
  // A glyph without pixels, such as a space, gets an empty box but keeps its advance.
  glyph.w = glyph.coverage.empty() ? 0 : box.width;
  glyph.h = glyph.coverage.empty() ? 0 : box.rows;
  glyph.advance = box.advance;
  return true;
}
