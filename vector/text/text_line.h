// TTLine: one row of a text, its characters (the text's own objects) and its
// RGBA image, rendered glyph by glyph into a scratch pixmap of the buffer
// passed in (valid until that buffer is rewound).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pixmap.h"

class TTCharacter;
class TPixmapBuffer;

// Rows and text images are cut at this side: a longer one would need more
// scratch memory than the arenas hold.
inline constexpr int32_t MaxTextPixmapSide = 8192;

class TTLine {
 public:
  std::u16string text;
  std::vector<TTCharacter*> Characters;
  TPixmapRef Pixmap;

  int32_t SetText(const std::u16string& rowText, const std::vector<TTCharacter*>& characters,
                  int32_t heightEmptyLine, TPixmapBuffer* buffer);
  // An empty row: a transparent 10 x heightEmptyLine image. Otherwise as
  // wide as the advances plus one average advance for overhang, as high as
  // the tallest font of its visible characters.
  int32_t MakePixmap(int32_t heightEmptyLine, TPixmapBuffer* buffer);
};

// A cleared RGBA pixmap of the size (from the buffer, or allocated) with the
// characters' glyphs composited source-over in their colours, side by side,
// each centred vertically by its font height.
TPixmapRef MakeTextPixmapB(int32_t width, int32_t height,
                           const std::vector<TTCharacter*>& characters, TPixmapBuffer* buffer);
