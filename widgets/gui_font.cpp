/*
 * Holds the interface font and draws a string into a new pixmap. A pen walks the code points from
 * left to right, and each glyph's alpha is merged into the colour given.
 */
#include "widgets/gui_font.h"

#include <algorithm>

TImageFontRef GuiFont;
int32_t GuiFontHeight = 11;

TPixmapRef RenderTextToPixmap(const std::string& text, const TImageFontRef& font, uint32_t color) {
  // Without a font the width is 6 pixels per byte, not per character: "abc" gives 18.
  int32_t width = font ? font->TextWidth(text) : 6 * static_cast<int32_t>(text.size());
  int32_t height = font ? font->Height() : GuiFontHeight;
  TPixmapRef pixmap = TPixmap::Create(std::max(width, 1), std::max(height, 1), PF_RGBA8888);
  if (!pixmap->pixels) return pixmap;
  pixmap->ClearPixels(0);
  if (!font) return pixmap;
  const uint32_t rgb = color & 0x00FFFFFFu;
  float pen = 0;
  for (uint32_t character : Utf8ToCodePoints(text)) {
    int index = font->CharToGlyph(character);
    // A character the font lacks is skipped and takes no room.
    if (index < 0) continue;
    const TImageGlyph* glyph = font->Glyph(index);
    if (!glyph) continue;
    int32_t left = static_cast<int32_t>(pen) + glyph->x;
    if (glyph->Pixmap && glyph->Pixmap->pixels) {
      const TPixmap& g = *glyph->Pixmap;
      for (int32_t y = 0; y < g.height; y++) {
        int32_t ty = glyph->y + y;
        if (ty < 0 || ty >= pixmap->height) continue;
        for (int32_t x = 0; x < g.width; x++) {
          int32_t tx = left + x;
          if (tx < 0 || tx >= pixmap->width) continue;
          uint32_t alpha = g.PixelPtr(x, y)[3];
          // Overlapping glyphs keep the stronger coverage.
          uint32_t before = pixmap->ReadPixel(tx, ty) >> 24;
          pixmap->WritePixel(tx, ty, rgb | (std::max(alpha, before) << 24));
        }
      }
    }
    // Cut to whole pixels after each glyph: from 10, an advance of 6.7 leads to 16, and the
    // fraction is dropped, not carried on.
    pen = static_cast<float>(static_cast<int32_t>(pen + glyph->advance));
  }
  return pixmap;
}
