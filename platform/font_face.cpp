/*
 * Turns a font file's bytes into glyph boxes and 8-bit coverage through FreeType. ReadFontBytes
 * loads the file, Make opens a face over those bytes at one pixel size, and Measure or Render then
 * loads a glyph by the index CharIndex gives. Each load overwrites the face's single glyph slot,
 * so the results are copied out before returning.
 */
#include "platform/font_face.h"

#include <cstring>

#include "platform/embedded_registry.h"
#include "platform/files.h"
#include "platform/freetype_library.h"
#include "platform/stream.h"

// Render hands FreeType's pixel mode unconverted to CopyGlyphCoverage, which compares it with the
// GLYPH_ values.
static_assert(int{GLYPH_MONO} == int{FT_PIXEL_MODE_MONO} &&
              int{GLYPH_GRAY} == int{FT_PIXEL_MODE_GRAY});

namespace {

// A glyph beyond this side is no lettering; refusing it keeps a hostile
// font from asking for gigabytes.
constexpr unsigned kMaxGlyphSide = 8192;

void BoxOf(FT_GlyphSlot slot, TGlyphBox& box) {
  box.x = slot->bitmap_left;
  box.top = slot->bitmap_top;
  box.width = static_cast<int32_t>(slot->bitmap.width);
  box.rows = static_cast<int32_t>(slot->bitmap.rows);
  // Whole pixels despite the float: the shift drops the fraction, so 650 (about 10.16 pixels)
  // gives 10.
  box.advance = static_cast<float>(slot->advance.x >> 6);
}

}  // namespace

FT_Library FreeTypeLibrary() {
  static FT_Library library = nullptr;
  static bool tried = false;
  if (!tried) {
    // Set before the attempt, so a failed start is not repeated and later calls return null at
    // once.
    tried = true;
    if (FT_Init_FreeType(&library) != 0) library = nullptr;
  }
  return library;
}

struct TFontFace::TFace {
  FT_Face face = nullptr;
  ~TFace() {
    if (face) FT_Done_Face(face);
  }
};

// Defined here, where TFace is complete, because the unique_ptr has to delete it.
TFontFace::~TFontFace() = default;

std::shared_ptr<TFontFace> TFontFace::Make(const TFontBytes& bytes, int32_t pixelSize) {
  FT_Library library = FreeTypeLibrary();
  if (!library || !bytes || bytes->empty() || pixelSize <= 0) return nullptr;
  auto face = std::make_unique<TFace>();
  if (FT_New_Memory_Face(library, bytes->data(), static_cast<FT_Long>(bytes->size()), 0,
                         &face->face) != 0) {
    face->face = nullptr;
    return nullptr;
  }
  // A bitmap-only font accepts just its own sizes: asked for 14 with a single 12-pixel strike,
  // this fails at 14 and 13 and settles on 12.
  while (FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
    if (--pixelSize <= 0) return nullptr;
  std::shared_ptr<TFontFace> result(new TFontFace());
  const FT_Size_Metrics& metrics = face->face->size->metrics;
  result->size = pixelSize;
  result->height = static_cast<int32_t>(metrics.height >> 6);
  result->ascend = static_cast<int32_t>(metrics.ascender >> 6);
  result->descend = static_cast<int32_t>(metrics.descender >> 6);
  result->Face = std::move(face);
  // FreeType reads the font from this memory without copying it, so later glyph loads need the
  // bytes kept.
  result->bytes = bytes;
  return result;
}

int32_t TFontFace::CountGlyphs() const {
  return Face->face->num_glyphs > 0 ? static_cast<int32_t>(Face->face->num_glyphs) : 0;
}

int32_t TFontFace::CharIndex(uint32_t code) const {
  return static_cast<int32_t>(FT_Get_Char_Index(Face->face, code));
}

bool TFontFace::Measure(int32_t index, TGlyphBox& box) {
  if (index < 0 || FT_Load_Glyph(Face->face, static_cast<FT_UInt>(index), FT_LOAD_DEFAULT) != 0)
    return false;
  BoxOf(Face->face->glyph, box);
  return true;
}

bool TFontFace::Render(int32_t index, TGlyphBox& box, std::vector<uint8_t>& coverage) {
  coverage.clear();
  if (index < 0 || FT_Load_Glyph(Face->face, static_cast<FT_UInt>(index), FT_LOAD_RENDER) != 0)
    return false;
  const FT_GlyphSlot slot = Face->face->glyph;
  BoxOf(slot, box);
  const FT_Bitmap& bitmap = slot->bitmap;
  // A space ends here with its advance in the box, empty coverage and a true result. An oversized
  // bitmap does too, though its box keeps the large sides, so callers cannot infer the coverage
  // size from the box.
  if (bitmap.width == 0 || bitmap.rows == 0 || !bitmap.buffer || bitmap.width > kMaxGlyphSide ||
      bitmap.rows > kMaxGlyphSide)
    return true;
  coverage.resize(static_cast<size_t>(bitmap.width) * bitmap.rows);
  if (!CopyGlyphCoverage(bitmap.buffer, bitmap.pitch, static_cast<int32_t>(bitmap.width),
                         static_cast<int32_t>(bitmap.rows), bitmap.pixel_mode, bitmap.num_grays,
                         coverage.data()))
    coverage.clear();
  return true;
}

TFontBytes ReadFontBytes(const std::string& path) {
  if (!IsRegularFile(path)) return nullptr;
  TStreamRef stream = OpenReadStream(path);
  if (!stream) return nullptr;
  const int64_t size = stream->Size();
  if (size <= 0) return nullptr;
  auto bytes = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(size));
  const bool read = stream->ReadBytes(bytes->data(), size);
  stream->Close();
  return read ? bytes : nullptr;
}

bool CopyGlyphCoverage(const uint8_t* buffer, int32_t pitch, int32_t width, int32_t rows,
                       int32_t pixelMode, int32_t grays, uint8_t* out) {
  if (pixelMode != GLYPH_MONO && pixelMode != GLYPH_GRAY) return false;
  // The top row: at the start of the buffer for a downward flow, at its end
  // for an upward one; the pitch then steps down either way.
  const uint8_t* top =
      pitch < 0 ? buffer + static_cast<ptrdiff_t>(rows - 1) * -static_cast<ptrdiff_t>(pitch)
                : buffer;
  // The highest grey value: with 16 greys it is 15, so 7 becomes 7 * 255 / 15 = 119. A count of 0
  // or 1 falls back to 255, which avoids dividing by zero.
  const int32_t levels = grays > 1 ? grays - 1 : 255;
  for (int32_t y = 0; y < rows; ++y) {
    // With pitch -4 and 3 rows, top is buffer + 8 and the rows start at 8, 4 and 0.
    const uint8_t* row = top + static_cast<ptrdiff_t>(y) * pitch;
    uint8_t* o = out + static_cast<ptrdiff_t>(y) * width;
    if (pixelMode == GLYPH_MONO) {
      // Pixel 10 is in byte 1 under mask 0x80 >> 2 = 0x20.
      for (int32_t x = 0; x < width; ++x) o[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    } else if (levels == 255) {
      std::memcpy(o, row, static_cast<size_t>(width));
    } else {
      for (int32_t x = 0; x < width; ++x) o[x] = static_cast<uint8_t>(row[x] * 255 / levels);
    }
  }
  return true;
}
