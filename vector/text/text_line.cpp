#include "vector/text/text_line.h"

#include <algorithm>
#include <cstring>

#include "raster/pixmap_pools.h"
#include "vector/text/font.h"
#include "vector/text/text_character.h"

namespace {

TPixmapRef ClearedPixmap(int32_t width, int32_t height, TPixmapBuffer* buffer) {
  TPixmapRef pixmap = buffer ? buffer->GetPixmap(width, height, PF_RGBA8888)
                             : CreatePixmapSafe(width, height, PF_RGBA8888, "MakeTextPixmapB");
  if (pixmap && pixmap->pixels) pixmap->ClearPixels(0);
  return pixmap;
}

// Source-over with straight alpha, in single precision in this order; the
// integer parts are kept. A clear or fully covered pixel gives exactly
// (colour, coverage), which the general form gives too.
inline void BlendGlyphPixel(uint8_t* d, int32_t a, int32_t cr, int32_t cg, int32_t cb) {
  if (a == 255 || d[3] == 0) {
    d[0] = static_cast<uint8_t>(cr);
    d[1] = static_cast<uint8_t>(cg);
    d[2] = static_cast<uint8_t>(cb);
    d[3] = static_cast<uint8_t>(a);
    return;
  }
  const float da = d[3], fa = static_cast<float>(a);
  const float outA = 255.0f - (255.0f - da) * (255.0f - fa) / 255.0f;
  if (outA > 0) {
    const int32_t c[3] = {cr, cg, cb};
    for (int k = 0; k < 3; ++k)
      d[k] = static_cast<uint8_t>(((255.0f - fa) * (static_cast<float>(d[k]) * da / 255.0f) +
                                   static_cast<float>(c[k]) * fa) /
                                  outA);
  }
  d[3] = static_cast<uint8_t>(outA);
}

}  // namespace

TPixmapRef MakeTextPixmapB(int32_t width, int32_t height,
                           const std::vector<TTCharacter*>& characters, TPixmapBuffer* buffer) {
  width = std::clamp(width, 0, MaxTextPixmapSide);
  height = std::clamp(height, 0, MaxTextPixmapSide);
  TPixmapRef pixmap = ClearedPixmap(width, height, buffer);
  if (!pixmap || !pixmap->pixels) return pixmap;
  TFontGlyph glyph;
  int32_t penX = 0;
  // Columns from `touched` on hold no glyph yet: the glyphs go left to
  // right, and only an overhang reaches back over the one before.
  int32_t touched = 0;
  for (const TTCharacter* c : characters) {
    TFontSizeFace* face = c->IFont ? c->IFont->Face(c->size) : nullptr;
    if (!LoadCharacterGlyph(face, c->value, glyph)) continue;
    const int32_t left = penX + glyph.x;
    const int32_t x0 = std::max(0, -left), x1 = std::min(glyph.w, width - left);
    if (glyph.w > 0 && glyph.h > 0 && x0 < x1) {
      const int32_t top = (height - c->height) / 2 + glyph.y;
      const int32_t cr = c->RGBA & 255, cg = (c->RGBA >> 8) & 255, cb = (c->RGBA >> 16) & 255;
      const uint32_t colour = static_cast<uint32_t>(c->RGBA) & 0xFFFFFFu;
      const int32_t split = std::clamp(touched - left, x0, x1);
      for (int32_t gy = 0; gy < glyph.h; ++gy) {
        const int32_t py = top + gy;
        if (py < 0 || py >= height) continue;
        const uint8_t* src = glyph.coverage.data() + static_cast<size_t>(gy) * glyph.w;
        uint8_t* row = pixmap->PixelPtr(0, py);
        for (int32_t gx = x0; gx < split; ++gx) {
          const int32_t a = src[gx];
          if (a != 0) BlendGlyphPixel(row + static_cast<ptrdiff_t>(left + gx) * 4, a, cr, cg, cb);
        }
        // Over clear pixels the blend gives the colour with the coverage as
        // alpha, and no coverage leaves the pixel clear: one store a pixel,
        // with no branch.
        uint8_t* d = row + static_cast<ptrdiff_t>(left) * 4;
        for (int32_t gx = split; gx < x1; ++gx) {
          const uint32_t a = src[gx];
          const uint32_t pixel = a != 0 ? colour | a << 24 : 0u;
          std::memcpy(d + static_cast<ptrdiff_t>(gx) * 4, &pixel, 4);
        }
      }
      touched = std::max(touched, left + x1);
    }
    penX = static_cast<int32_t>(static_cast<float>(penX) + glyph.advance);
  }
  return pixmap;
}

int32_t TTLine::SetText(const std::u16string& rowText, const std::vector<TTCharacter*>& characters,
                        int32_t heightEmptyLine, TPixmapBuffer* buffer) {
  text = rowText;
  Characters = characters;
  return MakePixmap(heightEmptyLine, buffer);
}

int32_t TTLine::MakePixmap(int32_t heightEmptyLine, TPixmapBuffer* buffer) {
  if (Characters.empty()) {
    Pixmap = ClearedPixmap(10, std::clamp(heightEmptyLine, 0, MaxTextPixmapSide), buffer);
    return 0;
  }
  int64_t width = 0;
  int32_t height = 0;
  for (const TTCharacter* c : Characters) {
    if (c->value <= 31) continue;
    width += c->width;
    height = std::max(height, c->height);
  }
  const int64_t count = static_cast<int64_t>(Characters.size());
  const int64_t total = std::min<int64_t>(width + width / count, MaxTextPixmapSide);
  Pixmap = MakeTextPixmapB(static_cast<int32_t>(total), height, Characters, buffer);
  return 0;
}
