// Image fonts: a TrueType face (FreeType) turned into glyph images with
// offsets and advances, drawn by the canvas painter and read directly by the
// labels that render their own text into pixmaps. Glyphs are made on first
// use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas_painter.h"
#include "platform/pixmap.h"

// Style bits. Bold and italic only name a variant of a font file and are
// kept for the caller; smooth makes the glyph images filtered.
enum TFontStyle : int {
  IMAGEFONT_BOLD = 1,
  IMAGEFONT_ITALIC = 2,
  IMAGEFONT_SMOOTH = 4,
};

// One glyph. Pixmap and Image are null for a glyph without pixels (a space):
// it only advances. The box (x, y, width, height) is relative to the pen
// position at the top of the line: y = ascender - glyph top.
struct TImageGlyph {
  TPixmapRef Pixmap;  // RGBA 8888, white, coverage in alpha
  TImageRef Image;
  int x = 0, y = 0, width = 0, height = 0;
  float advance = 0;
};

class TImageFont {
 public:
  ~TImageFont();
  TImageFont(const TImageFont&) = delete;
  TImageFont& operator=(const TImageFont&) = delete;

  // A font over a copy of the TrueType bytes at pixelSize (lowered one step at
  // a time while FreeType refuses a size). Null when the bytes are no font or
  // no size is accepted.
  static TImageFontRef LoadFromMemory(const uint8_t* data, size_t size, int pixelSize, int style);
  // The same from a file, or from an embedded file with the "incbin::" prefix.
  static TImageFontRef Load(const std::string& path, int pixelSize, int style);

  int Size() const { return pixelSize; }
  int Style() const { return style; }
  // Line metrics of the face at this size in whole pixels.
  int Height() const { return height; }
  int Ascend() const { return ascend; }
  int Descend() const { return descend; }

  int CountGlyphs() const;
  // The glyph index of a Unicode character; -1 when the font has none.
  int CharToGlyph(uint32_t character) const;
  // The glyph (rendered on first use); null for an index out of range.
  const TImageGlyph* Glyph(int index);

  // Sum of the advances of the text's characters with a glyph, truncated to
  // an integer after each one.
  int TextWidth(const std::string& text);

 private:
  TImageFont() = default;
  struct TFace;
  std::unique_ptr<TFace> Face;
  std::vector<std::unique_ptr<TImageGlyph>> Glyphs;
  std::vector<uint8_t> loaded;
  int pixelSize = 0, style = 0, height = 0, ascend = 0, descend = 0;
};

// The code points of a UTF-8 text; a malformed byte becomes U+FFFD.
std::vector<uint32_t> Utf8ToCodePoints(const std::string& text);
