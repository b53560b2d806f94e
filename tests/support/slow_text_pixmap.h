// The slow twins of a text's rendering, shared by the text tests and the
// text benchmark: a row's glyph compositing, every covered pixel through the
// whole source-over formula in single precision, in the order it is written,
// no shortcuts; and the stacking of rows, each pasted source-over onto a
// cleared image.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pixmap.h"
#include "raster/stroke_compositor.h"
#include "vector/text/font.h"
#include "vector/text/text_character.h"

inline TPixmapRef SlowTextPixmap(int32_t width, int32_t height,
                                 const std::vector<TTCharacter*>& characters) {
  TPixmapRef pixmap = TPixmap::Create(width, height, PF_RGBA8888);
  pixmap->ClearPixels(0);
  TFontGlyph glyph;
  float penX = 0;
  for (const TTCharacter* c : characters) {
    if (!LoadCharacterGlyph(c->IFont ? c->IFont->Face(c->size) : nullptr, c->value, glyph))
      continue;
    const int32_t top = (height - c->height) / 2 + glyph.y;
    const int32_t rgb[3] = {c->RGBA & 255, (c->RGBA >> 8) & 255, (c->RGBA >> 16) & 255};
    for (int32_t gy = 0; gy < glyph.h; ++gy)
      for (int32_t gx = 0; gx < glyph.w; ++gx) {
        const int32_t px = static_cast<int32_t>(penX) + gx + glyph.x, py = top + gy;
        if (px < 0 || py < 0 || px >= width || py >= height) continue;
        const float a = glyph.coverage[static_cast<size_t>(gy * glyph.w + gx)];
        if (a == 0) continue;
        uint8_t* d = pixmap->PixelPtr(px, py);
        const float da = d[3];
        const float outA = 255.0f - (255.0f - da) * (255.0f - a) / 255.0f;
        if (outA > 0)
          for (int k = 0; k < 3; ++k)
            d[k] = static_cast<uint8_t>(((255.0f - a) * (d[k] * da / 255.0f) + rgb[k] * a) / outA);
        d[3] = static_cast<uint8_t>(outA);
      }
    penX = static_cast<float>(static_cast<int32_t>(penX + glyph.advance));
  }
  return pixmap;
}

// Rows pasted one by one onto a cleared width x height image, each centred,
// each top the one before plus that row's height times dyFactor (whole
// pixels).
inline TPixmapRef SlowStackedRows(const std::vector<TPixmapRef>& rows, double dyFactor,
                                  int32_t width, int32_t height) {
  TPixmapRef image = TPixmap::Create(width, height, PF_RGBA8888);
  image->ClearPixels(0);
  double top = 0;
  for (const TPixmapRef& row : rows) {
    if (row->width > 0 && row->height > 0) {
      PixmapsWriter->SetPixmapOnPixmap(image, 0, 0, row, (width - row->width) / 2,
                                       static_cast<int32_t>(top));
      PixmapsWriter->AlphaPaste();
    }
    top = static_cast<int32_t>(top + row->height * dyFactor);
  }
  return image;
}
