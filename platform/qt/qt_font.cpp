// Image fonts over FreeType: the face stays open for the font's life and each
// glyph is rendered the first time it is asked for, so a font with thousands
// of glyphs costs only what the program writes.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/embedded_registry.h"
#include "platform/font_face.h"
#include "platform/freetype_library.h"
#include "platform/image_font.h"

namespace {

constexpr char kEmbeddedPrefix[] = "incbin::";
// A glyph bitmap beyond this side is no interface text; refusing it keeps a
// hostile size from asking for gigabytes.
constexpr unsigned kMaxGlyphSide = 4096;

// White RGBA with the coverage of the rendered bitmap in alpha.
TPixmapRef GlyphPixmap(const FT_Bitmap& bitmap) {
  if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.width > kMaxGlyphSide ||
      bitmap.rows > kMaxGlyphSide || !bitmap.buffer)
    return nullptr;
  std::vector<uint8_t> coverage(static_cast<size_t>(bitmap.width) * bitmap.rows);
  if (!CopyGlyphCoverage(bitmap.buffer, bitmap.pitch, int32_t(bitmap.width), int32_t(bitmap.rows),
                         bitmap.pixel_mode, bitmap.num_grays, coverage.data()))
    return nullptr;
  TPixmapRef pixmap = TPixmap::Create(int32_t(bitmap.width), int32_t(bitmap.rows), PF_RGBA8888);
  if (!pixmap->pixels) return nullptr;
  const uint8_t* in = coverage.data();
  for (unsigned y = 0; y < bitmap.rows; ++y) {
    uint8_t* out = pixmap->PixelPtr(0, int32_t(y));
    for (unsigned x = 0; x < bitmap.width; ++x, out += 4) {
      out[0] = out[1] = out[2] = 255;
      out[3] = *in++;
    }
  }
  return pixmap;
}

}  // namespace

struct TImageFont::TFace {
  FT_Face face = nullptr;
  std::vector<uint8_t> bytes;  // FreeType reads the face from here for its whole life
  ~TFace() {
    if (face) FT_Done_Face(face);
  }
};

TImageFont::~TImageFont() = default;

TImageFontRef TImageFont::LoadFromMemory(const uint8_t* data, size_t size, int pixelSize,
                                         int style) {
  FT_Library library = FreeTypeLibrary();
  if (!library || !data || size == 0 || pixelSize <= 0) return nullptr;
  auto face = std::make_unique<TFace>();
  face->bytes.assign(data, data + size);
  if (FT_New_Memory_Face(library, face->bytes.data(), static_cast<FT_Long>(face->bytes.size()), 0,
                         &face->face) != 0) {
    face->face = nullptr;
    return nullptr;
  }
  // A bitmap-only face offers few sizes: go down to the nearest one it has.
  while (FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
    if (--pixelSize <= 0) return nullptr;
  }
  std::shared_ptr<TImageFont> font(new TImageFont());
  font->pixelSize = pixelSize;
  font->style = style;
  const FT_Size_Metrics& metrics = face->face->size->metrics;
  // 26.6 fixed point to whole pixels by an arithmetic shift (floor).
  font->height = static_cast<int>(metrics.height >> 6);
  font->ascend = static_cast<int>(metrics.ascender >> 6);
  font->descend = static_cast<int>(metrics.descender >> 6);
  const FT_Long count = face->face->num_glyphs > 0 ? face->face->num_glyphs : 0;
  font->Glyphs.resize(static_cast<size_t>(count));
  font->loaded.assign(static_cast<size_t>(count), 0);
  font->Face = std::move(face);
  return font;
}

TImageFontRef TImageFont::Load(const std::string& path, int pixelSize, int style) {
  const size_t prefix = sizeof(kEmbeddedPrefix) - 1;
  if (path.compare(0, prefix, kEmbeddedPrefix) == 0) {
    const TEmbeddedFileEntry* entry = FindEmbeddedFile(path.substr(prefix));
    return entry ? LoadFromMemory(entry->data, entry->size, pixelSize, style) : nullptr;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) return nullptr;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
  if (file.bad()) return nullptr;
  return LoadFromMemory(bytes.data(), bytes.size(), pixelSize, style);
}

int TImageFont::CountGlyphs() const {
  return static_cast<int>(Glyphs.size());
}

int TImageFont::CharToGlyph(uint32_t character) const {
  const FT_UInt index = FT_Get_Char_Index(Face->face, character);
  // Index 0 is the face's "missing" glyph: such characters take no space.
  return index == 0 ? -1 : static_cast<int>(index);
}

const TImageGlyph* TImageFont::Glyph(int index) {
  if (index < 0 || index >= CountGlyphs()) return nullptr;
  if (!loaded[index]) {
    loaded[index] = 1;
    auto glyph = std::make_unique<TImageGlyph>();
    if (FT_Load_Glyph(Face->face, static_cast<FT_UInt>(index), FT_LOAD_RENDER) == 0) {
      const FT_GlyphSlot slot = Face->face->glyph;
      glyph->advance = static_cast<float>(slot->advance.x) / 64.0f;
      glyph->Pixmap = GlyphPixmap(slot->bitmap);
      if (glyph->Pixmap) {
        glyph->x = slot->bitmap_left;
        glyph->y = ascend - slot->bitmap_top;
        glyph->width = glyph->Pixmap->width;
        glyph->height = glyph->Pixmap->height;
        glyph->Image = TImage::Create(
            glyph->Pixmap, (style & IMAGEFONT_SMOOTH) ? IMAGE_FILTERED | IMAGE_MIPMAPPED : 0);
      }
    }
    Glyphs[index] = std::move(glyph);
  }
  return Glyphs[index].get();
}

int TImageFont::TextWidth(const std::string& text) {
  int width = 0;
  for (uint32_t character : Utf8ToCodePoints(text)) {
    const int index = CharToGlyph(character);
    if (index < 0) continue;
    const TImageGlyph* glyph = Glyph(index);
    if (glyph) width = static_cast<int>(width + glyph->advance);
  }
  return width;
}

std::vector<uint32_t> Utf8ToCodePoints(const std::string& text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char lead = s[i];
    int extra;
    uint32_t cp;
    if (lead < 0x80)
      extra = 0, cp = lead;
    else if ((lead & 0xE0) == 0xC0)
      extra = 1, cp = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0)
      extra = 2, cp = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0)
      extra = 3, cp = lead & 0x07;
    else {
      out.push_back(0xFFFD), ++i;
      continue;
    }
    bool ok = i + extra < n;
    for (int k = 1; ok && k <= extra; ++k) {
      if ((s[i + k] & 0xC0) != 0x80)
        ok = false;
      else
        cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // Overlong forms and surrogates are not characters.
    static const uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD), ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}
