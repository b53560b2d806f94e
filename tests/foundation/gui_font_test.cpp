// Text drawn into pixmaps in an image font (the brush swatch labels).
#include "foundation/gui_font.h"

#include <gtest/gtest.h>

TEST(SwatchLabel, TextRendersInTheInterfaceFont) {
  TImageFontRef font = TImageFont::Load("incbin::data/fonts/verdana.ttf", 12, 0);
  ASSERT_TRUE(font);
  int32_t width = ImageFontTextWidth("var", font);
  EXPECT_EQ(width, font->TextWidth("var"));
  TPixmapRef label = RenderTextToPixmap(width, font->Height(), "var", font, 0x12, 0x34, 0x56);
  EXPECT_EQ(label->width, width);
  EXPECT_EQ(label->height, font->Height());
  // Every pixel is the colour with its glyph's alpha, drawn from pen x 0.
  TPixmapRef twin = TPixmap::Create(width, font->Height(), PF_RGBA8888);
  twin->ClearPixels(0);
  int32_t pen = 0;
  for (char c : std::string("var")) {
    // The cast keeps characters above 127 from turning into negative codes where char is signed.
    const TImageGlyph* glyph = font->Glyph(font->CharToGlyph(static_cast<uint8_t>(c)));
    ASSERT_TRUE(glyph && glyph->Pixmap);
    for (int32_t j = 0; j < glyph->Pixmap->height; j++)
      for (int32_t i = 0; i < glyph->Pixmap->width; i++) {
        int32_t x = pen + glyph->x + i, y = glyph->y + j;
        // Parts of a glyph that reach outside the pixmap are cut off.
        if (x < 0 || y < 0 || x >= twin->width || y >= twin->height) continue;
        // Red is the lowest byte, so the colour 12 34 56 is written as 0x563412 with alpha on top.
        // Pixels are overwritten, not blended, so where glyph boxes overlap the later glyph wins.
        twin->WritePixel(x, y, 0x563412u | uint32_t{glyph->Pixmap->PixelPtr(i, j)[3]} << 24);
      }
    // The fraction of the advance is dropped after each glyph and does not add up along the text.
    pen = static_cast<int32_t>(pen + glyph->advance);
  }
  int32_t inked = 0;
  for (int32_t y = 0; y < label->height; y++)
    for (int32_t x = 0; x < label->width; x++) {
      ASSERT_EQ(label->ReadPixel(x, y), twin->ReadPixel(x, y)) << x << "," << y;
      inked += (label->ReadPixel(x, y) >> 24) > 128;
    }
  // Without this, two completely empty pixmaps would pass the comparison.
  EXPECT_GT(inked, 10);
  EXPECT_EQ(ImageFontTextWidth("100", nullptr), 0);
  // Without a font the pixmap still gets the requested size, but stays fully transparent.
  TPixmapRef blank = RenderTextToPixmap(18, 11, "100", nullptr, 0, 0, 0);
  EXPECT_EQ(blank->width, 18);
  EXPECT_EQ(blank->ReadPixel(5, 5), 0u);
}
