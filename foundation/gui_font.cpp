/*
 * Draws and measures text with an image font, walking the UTF-8 text by code point and the glyphs
 * by their advance. Drawing and fitting both drop the fraction after each character, so positions
 * and widths agree. Characters without a glyph take no room.
 */
#include "foundation/gui_font.h"

#include <algorithm>
#include <vector>

#include "foundation/text_format.h"

TImageFontRef GuiFont;
int32_t GuiFontHeight = 11;

TPixmapRef RenderTextToPixmap(int32_t width, int32_t height, const std::string& text,
                              const TImageFontRef& font, int32_t r, int32_t g, int32_t b) {
  // Sizes below 1 are raised to 1, so an empty label still gets a pixmap.
  TPixmapRef pixmap = TPixmap::Create(std::max(width, 1), std::max(height, 1), PF_RGBA8888);
  if (!pixmap->pixels) return pixmap;
  pixmap->ClearPixels(0);
  if (!font) return pixmap;
  // Red sits in the lowest byte and alpha is added at bit 24 below: (255, 128, 0) packs to
  // 0x0080FF.
  const uint32_t rgb = static_cast<uint32_t>(r & 0xFF) | static_cast<uint32_t>(g & 0xFF) << 8 |
                       static_cast<uint32_t>(b & 0xFF) << 16;
  float pen = 0;
  for (uint32_t character : Utf8ToCodePoints(text)) {
    int index = font->CharToGlyph(character);
    if (index < 0) continue;
    const TImageGlyph* glyph = font->Glyph(index);
    if (!glyph) continue;
    if (glyph->Pixmap && glyph->Pixmap->pixels) {
      const TPixmap& image = *glyph->Pixmap;
      for (int32_t j = 0; j < image.height; j++) {
        int32_t ty = glyph->y + j;
        if (ty < 0 || ty >= pixmap->height) continue;
        for (int32_t i = 0; i < image.width; i++) {
          int32_t tx = static_cast<int32_t>(pen + glyph->x + i);
          if (tx < 0 || tx >= pixmap->width) continue;
          uint32_t alpha = image.PixelPtr(i, j)[3];
          pixmap->WritePixel(tx, ty, rgb | alpha << 24);
        }
      }
    }
    // With advances of 7.6 the pen goes to 7 and then 14, not 15.
    pen = static_cast<float>(static_cast<int32_t>(pen + glyph->advance));
  }
  return pixmap;
}

int32_t ImageFontTextWidth(const std::string& text, const TImageFontRef& font) {
  return font ? font->TextWidth(text) : 0;
}

int32_t ImageFontHeight(const TImageFontRef& font) {
  if (!font) return 0;
  int32_t height = 0;
  for (int32_t i = 0; i < font->CountGlyphs(); i++) {
    const TImageGlyph* glyph = font->Glyph(i);
    if (glyph && glyph->Pixmap) height = std::max(height, glyph->y + glyph->height);
  }
  return height;
}

std::string FitTextToWidth(const std::string& text, int32_t width, const TImageFontRef& font) {
  if (!font) return text;
  const std::vector<uint32_t> characters = Utf8ToCodePoints(text);
  int32_t sum = 0;
  for (size_t i = 0; i < characters.size(); i++) {
    int index = font->CharToGlyph(characters[i]);
    const TImageGlyph* glyph = index < 0 ? nullptr : font->Glyph(index);
    if (!glyph) continue;
    sum = static_cast<int32_t>(sum + glyph->advance);
    if (sum > width) {
      // Room for the ".." the caller appends: the character before goes too.
      std::string cut;
      // Keeps characters 0 to i - 2. With width 20 and advances of 8 the sum passes at i = 2,
      // leaving one character. Writing j + 1 < i avoids the unsigned wrap of i - 1 at i = 0.
      for (size_t j = 0; j + 1 < i; j++) AppendUtf8(cut, characters[j]);
      return cut;
    }
  }
  return text;
}
