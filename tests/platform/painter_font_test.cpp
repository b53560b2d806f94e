// Image fonts from a TrueType face in memory: metrics, glyph images, text
// width, and text drawn by the canvas painter.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/canvas_painter.h"
#include "platform/image_font.h"

namespace {

// Loads a real system typeface at 20 units and checks the font object against the pixels it
// yields. The fixture reads the file once into memory, and each fixture test starts from the font
// made of those bytes. Single glyphs are checked first, then the width summed from their advances,
// then a drawn word compared pixel by pixel with the same glyph images. The last tests cover
// inputs that must give no font, and the UTF-8 decoder, which needs no font.
const char kFontPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A missing file leaves the stream failed, so the iterators yield nothing and the vector comes
// back empty; SetUp turns that into a message naming the package.
std::vector<uint8_t> FontBytes() {
  std::ifstream file(kFontPath, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
}

class PainterFont : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes = FontBytes();
    ASSERT_FALSE(bytes.empty()) << kFontPath << " (package fonts-dejavu-core)";
    font = TImageFont::LoadFromMemory(bytes.data(), bytes.size(), 20, IMAGEFONT_SMOOTH);
    ASSERT_TRUE(font);
  }
  void TearDown() override { SetGraphics(nullptr); }

  std::vector<uint8_t> bytes;
  TImageFontRef font;
};

TEST_F(PainterFont, MetricsAndGlyphs) {
  EXPECT_EQ(font->Size(), 20);
  EXPECT_EQ(font->Style(), IMAGEFONT_SMOOTH);
  EXPECT_GT(font->Ascend(), 0);
  EXPECT_LT(font->Descend(), 0);
  // Descend is negative, so subtracting it adds the part below the baseline.
  EXPECT_NEAR(font->Height(), font->Ascend() - font->Descend(), 2);  // the face's line spacing
  EXPECT_GT(font->CountGlyphs(), 1000);

  const int a = font->CharToGlyph('A');
  ASSERT_GE(a, 0);
  const TImageGlyph* glyph = font->Glyph(a);
  ASSERT_TRUE(glyph && glyph->Pixmap && glyph->Image);
  EXPECT_EQ(glyph->Pixmap->format, PF_RGBA8888);
  EXPECT_EQ(glyph->width, glyph->Pixmap->width);
  EXPECT_EQ(glyph->Image->flags, IMAGE_FILTERED | IMAGE_MIPMAPPED);
  // A capital sits on the baseline: its box ends at the ascender line's
  // baseline, inside the line.
  EXPECT_GE(glyph->y, 0);
  // The offset y counts down from the top of the line, so the baseline lies at Ascend; one pixel
  // is left for rounding.
  EXPECT_LE(glyph->y + glyph->height, font->Ascend() + 1);
  EXPECT_GT(glyph->advance, 0);
  bool opaque = false;
  for (int y = 0; y < glyph->height; ++y)
    for (int x = 0; x < glyph->width; ++x) {
      const uint8_t* p = glyph->Pixmap->PixelPtr(x, y);
      // The AND of the three bytes is 255 only when each of them is 255.
      EXPECT_EQ(p[0] & p[1] & p[2], 255);  // white; the coverage is the alpha
      // Without one fully covered pixel, a blank glyph image would pass the loop.
      opaque |= p[3] == 255;
    }
  EXPECT_TRUE(opaque);

  const TImageGlyph* space = font->Glyph(font->CharToGlyph(' '));
  ASSERT_TRUE(space);
  // A blank glyph has no image but still moves the pen.
  EXPECT_FALSE(space->Image);
  EXPECT_GT(space->advance, 0);

  EXPECT_EQ(font->CharToGlyph(0x10FFFF), -1);
  EXPECT_EQ(font->Glyph(-1), nullptr);
  EXPECT_EQ(font->Glyph(font->CountGlyphs()), nullptr);

  const TImageFontRef sharp = TImageFont::LoadFromMemory(bytes.data(), bytes.size(), 20, 0);
  EXPECT_EQ(sharp->Glyph(sharp->CharToGlyph('A'))->Image->flags, 0);
}

TEST_F(PainterFont, TextWidthTruncatesAfterEachCharacterAndSkipsMissingOnes) {
  const std::string text = "Wave, jolly fox!";
  int expected = 0;
  // The sum is cut to an integer at every step: two advances of 9.6 give 9, then 18, not 19.
  for (char c : text)
    expected = int(expected + font->Glyph(font->CharToGlyph(uint8_t(c)))->advance);
  EXPECT_EQ(font->TextWidth(text), expected);
  // The literal is split because B is a hex digit and would otherwise join the last escape.
  EXPECT_EQ(font->TextWidth("A\xF4\x8F\xBF\xBF"
                            "B"),
            font->TextWidth("AB"));  // U+10FFFF has no glyph
  EXPECT_EQ(font->TextWidth(""), 0);
}

TEST_F(PainterFont, DrawTextPutsGlyphCoverageInTheDrawingColour) {
  TGraphicsRef graphics = CreateOffscreenGraphics(200, 60);
  SetGraphics(graphics);
  SetClearColor(0, 0, 0);
  ClearGraphics();
  SetDrawBlend(BLEND_ALPHA);
  SetImageFont(font);
  EXPECT_EQ(GetImageFont(), font);
  SetDrawColor(255, 0, 0);
  const std::string text = "Hello";
  DrawText(text, 10, 20);
  EXPECT_EQ(TextWidth(text), font->TextWidth(text));
  EXPECT_EQ(TextHeight(text), font->Height());

  const TPixmapRef shot = GrabGraphicsPixmap();
  // Every glyph pixel shows as red at its coverage, at pen + glyph offset.
  const TImageGlyph* h = font->Glyph(font->CharToGlyph('H'));
  for (int y = 0; y < h->height; ++y)
    for (int x = 0; x < h->width; ++x) {
      // Red 255 blended over black at alpha a gives exactly a, so the coverage can be compared
      // directly.
      const uint8_t a = h->Pixmap->PixelPtr(x, y)[3];
      const uint8_t* p = shot->PixelPtr(10 + h->x + x, 20 + h->y + y);
      ASSERT_EQ(p[0], a) << x << "," << y;
      ASSERT_EQ(p[1] | p[2], 0);
    }
  // Nothing lands outside the text's box.
  int lit = 0;
  for (int y = 0; y < shot->height; ++y)
    for (int x = 0; x < shot->width; ++x) {
      if (!shot->PixelPtr(x, y)[0]) continue;
      ++lit;
      // The two extra columns leave room for a last glyph reaching past its truncated advance.
      EXPECT_TRUE(x >= 10 && x < 10 + TextWidth(text) + 2 && y >= 20 && y < 20 + font->Height())
          << x << "," << y;
    }
  EXPECT_GT(lit, 50);
}

TEST_F(PainterFont, RefusedInputsGiveNoFont) {
  const uint8_t junk[64] = {1, 2, 3};
  EXPECT_FALSE(TImageFont::LoadFromMemory(junk, sizeof junk, 12, 0));
  // The start of a real font, so the header is genuine but the data behind it is cut off.
  EXPECT_FALSE(TImageFont::LoadFromMemory(bytes.data(), 100, 12, 0));  // cut short
  EXPECT_FALSE(TImageFont::LoadFromMemory(bytes.data(), bytes.size(), 0, 0));
  EXPECT_FALSE(TImageFont::LoadFromMemory(nullptr, 0, 12, 0));
  EXPECT_FALSE(TImageFont::Load("/no/such/font.ttf", 12, 0));
  EXPECT_FALSE(TImageFont::Load("incbin::data/fonts/no_such_font.ttf", 12, 0));
  const TImageFontRef fromFile = TImageFont::Load(kFontPath, 13, IMAGEFONT_SMOOTH);
  ASSERT_TRUE(fromFile);
  EXPECT_EQ(fromFile->Size(), 13);
}

TEST(PainterUtf8, DecodesCharactersAndReplacesMalformedBytes) {
  EXPECT_EQ(Utf8ToCodePoints("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"),
            (std::vector<uint32_t>{'A', 0xE9, 0x20AC, 0x1F600}));
  EXPECT_EQ(Utf8ToCodePoints("\xC3"), (std::vector<uint32_t>{0xFFFD}));              // cut short
  // Decoded loosely, these two bytes would give 0x2F; instead each one is replaced by itself.
  EXPECT_EQ(Utf8ToCodePoints("\xC0\xAF"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));  // overlong
  EXPECT_EQ(Utf8ToCodePoints("\xED\xA0\x80"
                             "a"),
            (std::vector<uint32_t>{0xFFFD, 0xFFFD, 0xFFFD, 'a'}));  // a surrogate
}

}  // namespace
