// FreeType faces for lettering: one face per pixel size, all made from one
// shared copy of the font file's bytes (read once by the font that owns
// them). A face measures a glyph without rendering it (FreeType presets the
// box the render would give) or renders its 8-bit coverage. The interface
// fonts (image_font.h) share the coverage copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using TFontBytes = std::shared_ptr<const std::vector<uint8_t>>;

// A glyph's box and advance: x = bitmap left, top = bitmap top (above the
// baseline), width and rows of the bitmap, advance in pixels (26.6 / 64).
struct TGlyphBox {
  int32_t x = 0, top = 0, width = 0, rows = 0;
  float advance = 0;
};

class TFontFace {
 public:
  ~TFontFace();
  TFontFace(const TFontFace&) = delete;
  TFontFace& operator=(const TFontFace&) = delete;

  // A face at pixelSize, or at the next smaller size FreeType accepts (down
  // to 1). Null when the bytes are no font or no size is accepted.
  static std::shared_ptr<TFontFace> Make(const TFontBytes& bytes, int32_t pixelSize);

  int32_t size = 0;
  // Size metrics in whole pixels (26.6 shifted right by 6).
  int32_t height = 0, ascend = 0, descend = 0;

  int32_t CountGlyphs() const;
  // FT_Get_Char_Index: 0 when the font has no glyph for the code.
  int32_t CharIndex(uint32_t code) const;
  // The box the render would give, without rendering; false when FreeType
  // cannot load the glyph.
  bool Measure(int32_t index, TGlyphBox& box);
  // Renders the glyph: its box and width x rows coverage bytes (empty for
  // a bitmap mode that is neither grey nor mono). False when FreeType fails.
  bool Render(int32_t index, TGlyphBox& box, std::vector<uint8_t>& coverage);

 private:
  TFontFace() = default;
  struct TFace;
  std::unique_ptr<TFace> Face;
  TFontBytes bytes;
};

using TFontFaceRef = std::shared_ptr<TFontFace>;

// The whole file, or an embedded file for an "incbin::" path; null when it
// is no regular file or cannot be read.
TFontBytes ReadFontBytes(const std::string& path);

// Bitmap modes of a rendered glyph (FreeType's numbers).
enum TGlyphPixelMode : int32_t { GLYPH_MONO = 1, GLYPH_GRAY = 2 };

// Copies a rendered bitmap into width x rows coverage bytes (row after row,
// no padding): grey rows by their pitch (grey levels other than 256 scaled
// to 0..255), mono expanded bit by bit (most significant first) to 0 or 255.
// A negative pitch is an upward flow: the top row is the last in memory.
// False, and nothing written, for another mode.
bool CopyGlyphCoverage(const uint8_t* buffer, int32_t pitch, int32_t width, int32_t rows,
                       int32_t pixelMode, int32_t grays, uint8_t* out);
