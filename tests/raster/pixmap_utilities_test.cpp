/*
 * Checks the pixmap helpers on small images whose results can be worked out by hand: cropping,
 * clearing, format conversion, padding, copying, colour arithmetic and the classifying of areas. A
 * typical test fills a pixmap with MakeFilled, marks a few pixels, runs one helper and reads the
 * result back with ReadPixel or PixelPtr. ReadPixel returns the four bytes as one number with the
 * first byte lowest, so an RGBA pixel reads as 0xAABBGGRR and the same colour in BGRA as
 * 0xAARRGGBB. Crops reuse the memory of their source and padded pixmaps that of an arena, so the
 * order of steps matters in those tests.
 */
#include "raster/pixmap_utilities.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/runtime_error.h"
#include "raster/byte_arrays.h"
#include "raster/color_conversions.h"
#include "raster/pixmap_pools.h"
#include "raster/raster_services.h"
#include "raster_test_util.h"

namespace {}  // namespace

// The two marked pixels span columns 3 to 7 and rows 2 to 5, which gives a 5 x 4 box at (3, 2).
// Its rows are moved to the start of the source's own memory at a new pitch, 5 bytes rounded up to
// 8, so the source no longer holds its old picture afterwards.
TEST(PixmapUtilities, CropToContentMovesTheBoxToTheStart) {
  auto a8 = MakeFilled(12, 9, PF_A8, 0);
  *a8->PixelPtr(3, 2) = 10;
  *a8->PixelPtr(7, 5) = 20;
  int32_t x = -1, y = -1;
  auto crop = CropPixmapToContent(a8, x, y);
  ASSERT_NE(crop, nullptr);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(crop->width, 5);
  EXPECT_EQ(crop->height, 4);
  EXPECT_EQ(crop->pitch, 8);
  EXPECT_EQ(crop->pixels, a8->pixels);
  EXPECT_EQ(*crop->PixelPtr(0, 0), 10);
  EXPECT_EQ(*crop->PixelPtr(4, 3), 20);
  a8.reset();
  EXPECT_EQ(*crop->PixelPtr(4, 3), 20);  // the view keeps the memory alive

  // White with alpha 0 counts as empty, because content is judged by alpha and not by colour. With
  // nothing to crop the result is null and x and y keep their earlier values, so a caller has to
  // test the pointer before using them.
  auto empty = MakeFilled(4, 4, PF_RGBA8888, 0x00FFFFFFu);
  x = y = 77;
  EXPECT_EQ(CropPixmapToContent(empty, x, y), nullptr);
  EXPECT_EQ(x, 77);
  // A BGRA pixmap yields null even with every pixel opaque, so null does not by itself prove that
  // the picture is empty.
  EXPECT_EQ(CropPixmapToContent(MakeFilled(4, 4, PF_BGRA8888, 0xFFFFFFFFu), x, y), nullptr);

  auto rgba = MakeFilled(6, 5, PF_RGBA8888, 0);
  rgba->WritePixel(4, 3, 0x01020304u);
  // The copying form has to run first: it leaves rgba as it was, so the in-place crop after it can
  // still find the pixel at (4, 3). The reverse order would move that pixel to the start before
  // the copy was made.
  auto copy = CropPixmapToContentCopy(rgba, x, y);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(copy->width, 1);
  EXPECT_NE(copy->pixels, rgba->pixels);
  EXPECT_EQ(copy->ReadPixel(0, 0), 0x01020304u);
  auto inPlace = CropPixmapToContent(rgba, x, y);
  EXPECT_EQ(inPlace->pitch, 4);
  EXPECT_EQ(inPlace->ReadPixel(0, 0), 0x01020304u);
}

TEST(PixmapUtilities, CropStaysInsideTightlyPackedRows) {
  // Five A8 bytes a row with no padding: the cropped rows must not be spread
  // to an aligned pitch of 8, which would run past the 15 bytes.
  std::vector<uint8_t> bytes(15);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i + 1);
  // The pixmap is laid over the vector's memory, which must therefore outlive both it and the
  // crops taken from it. The bytes run from 1 to 15, all non-zero, so the content box is the whole
  // picture and the last byte lands at (4, 2).
  auto tight = TPixmap::CreateStatic(bytes.data(), 5, 3, 5, PF_A8);
  int32_t x = -1, y = -1;
  auto crop = CropPixmapToContent(tight, x, y);
  ASSERT_NE(crop, nullptr);
  EXPECT_EQ(crop->width, 5);
  EXPECT_EQ(crop->height, 3);
  EXPECT_EQ(crop->pitch, 5);
  EXPECT_EQ(*crop->PixelPtr(4, 2), 15);
  // The bounds are given as left, right, top, bottom and are inclusive, so 0..4 and 0..2 again
  // mean all 5 x 3 pixels.
  EXPECT_EQ(CropPixmapToRect(tight, 0, 4, 0, 2)->pitch, 5);
}

TEST(PixmapUtilities, CropToRectClampsTheBox) {
  auto p = MakeFilled(5, 4, PF_RGBA8888, 0);
  // Each pixel carries its own position, row in the high hex digit and column in the low one, so a
  // reading tells where it came from.
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 5; ++x) p->WritePixel(x, y, 0xFF000000u | (y * 16 + x));
  // Columns -3..15 are clamped to 0..4 while rows 1..2 already fit. Pixel (0, 0) of the crop is
  // then source (0, 1), value 0x10, and (4, 1) is source (4, 2), value 0x24.
  auto crop = CropPixmapToRect(p, -3, 5 + 10, 1, 2);
  ASSERT_NE(crop, nullptr);
  EXPECT_EQ(crop->width, 5);
  EXPECT_EQ(crop->height, 2);
  EXPECT_EQ(crop->ReadPixel(0, 0), 0xFF000010u);
  EXPECT_EQ(crop->ReadPixel(4, 1), 0xFF000024u);
  // A left edge of 3 beyond a right edge of 2 leaves no columns, and the answer is null instead of
  // an error.
  EXPECT_EQ(CropPixmapToRect(p, 3, 2, 0, 0), nullptr);
}

TEST(PixmapUtilities, ClearsByFormat) {
  auto rgba = MakeFilled(3, 2, PF_RGBA8888, 0);
  ClearPixmap(rgba, 0x44332211u);
  EXPECT_EQ(rgba->ReadPixel(2, 1), 0x44332211u);
  // The colour argument has red in its lowest byte whatever the target format. For BGRA the first
  // and third bytes trade places, so 0x44332211 is stored as 0x44112233.
  auto bgra = MakeFilled(3, 2, PF_BGRA8888, 0);
  ClearPixmap(bgra, 0x44332211u);
  EXPECT_EQ(bgra->ReadPixel(2, 1), 0x44112233u);
  auto a8 = MakeFilled(5, 2, PF_A8, 9);
  // A8 takes the low byte of the value: 256 becomes 0 and 0x1FF becomes 0xFF.
  ClearPixmap(a8, 256);
  EXPECT_EQ(*a8->PixelPtr(4, 1), 0);
  ClearApixmap(a8, 0x1FF);
  EXPECT_EQ(*a8->PixelPtr(4, 1), 0xFF);
  // ClearPixmap picks the routine by format, while these three insist on their own. The messages
  // are compared character by character, including the closing parenthesis that the first two have
  // and the third lacks.
  ExpectError([&] { ClearRGBAPixmap(a8, 0); }, "F:ClearRGBAPixmap Pixmap.format<>PF_RGBA8888)");
  ExpectError([&] { ClearApixmap(rgba, 0); }, "F:ClearApixmap Pixmap.format<>PF_A8)");
  ExpectError([&] { ClearBGRAPixmap(rgba, 0); }, "F:ClearBGRAPixmap Pixmap.format<>PF_BGRA8888");
}

TEST(PixmapUtilities, ColourSwatchesAndChessPattern) {
  // With 0.0 as the sixth argument the colour 1, 2, 3 is not used and a chess pattern of 5-pixel
  // squares appears. A square is white when x / 5 + y / 5 is even: (11, 10) gives 2 + 2, white,
  // and (5, 0) gives 1 + 0, grey.
  auto chess = MakeColorPixmap(12, 11, 1, 2, 3, 0.0, nullptr);
  const uint32_t white = 0xFFFFFFFFu, grey = 0xFFCCCCCCu;
  EXPECT_EQ(chess->ReadPixel(0, 0), white);
  EXPECT_EQ(chess->ReadPixel(4, 4), white);
  EXPECT_EQ(chess->ReadPixel(5, 0), grey);
  EXPECT_EQ(chess->ReadPixel(0, 5), grey);
  EXPECT_EQ(chess->ReadPixel(5, 5), white);
  EXPECT_EQ(chess->ReadPixel(11, 10), white);
  // At 0.5 the colour comes out unscaled and opaque: 10, 20, 30 are 0x0A, 0x14, 0x1E from the
  // lowest byte up.
  auto swatch = MakeColorPixmap(2, 2, 10, 20, 30, 0.5, nullptr);
  EXPECT_EQ(swatch->ReadPixel(1, 1), 0xFF1E140Au);
}

TEST(PixmapUtilities, FramesRings) {
  auto p = MakeFilled(4, 4, PF_RGBA8888, 0x12345678u);
  // A 4 x 4 pixmap has room for two rings, the black border and the white 2 x 2 inside it. The
  // third one asked for has no pixels left to cover.
  DrawPixmapFrame(p, 3);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) {
      const bool border = x == 0 || y == 0 || x == 3 || y == 3;
      EXPECT_EQ(p->ReadPixel(x, y), border ? 0xFF000000u : 0xFFFFFFFFu) << x << "," << y;
    }
  auto one = MakeFilled(6, 6, PF_RGBA8888, 0);
  DrawPixmapFrame(one, 1);
  EXPECT_EQ(one->ReadPixel(5, 2), 0xFF000000u);
  // One ring means the border alone; the interior keeps its old value and is not filled with
  // white.
  EXPECT_EQ(one->ReadPixel(1, 1), 0u);
  DrawPixmapFrame(MakeFilled(1, 1, PF_RGBA8888, 0), 3);  // rings outside a tiny pixmap are skipped
}

TEST(PixmapUtilities, ConversionsBetweenFormats) {
  auto a8 = MakeFilled(5, 3, PF_A8, 0);
  // The middle row holds 0, 60, 120, 180 and 240, and the conversions below are checked against
  // these values.
  for (int32_t x = 0; x < 5; ++x) *a8->PixelPtr(x, 1) = static_cast<uint8_t>(60 * x);
  // The A8 byte becomes the alpha and the top byte of the colour, 0x99, is ignored: column 2 holds
  // 120, which is 0x78.
  auto rgba = ConvertPixmapAlphaToRGBA(a8, 0x99332211u, nullptr);
  EXPECT_EQ(rgba->ReadPixel(2, 1), 0x78332211u);
  auto scaled = ConvertPixmapAlphaToRGBAScaled(nullptr, a8, 0x332211u, 1.5);
  EXPECT_EQ(scaled->ReadPixel(2, 1), 0xB4332211u);  // 180
  EXPECT_EQ(scaled->ReadPixel(4, 1), 0x68332211u);  // 360 keeps its low byte
  auto back = ConvertPixmapRGBAtoA(rgba, nullptr);
  EXPECT_EQ(*back->PixelPtr(4, 1), 240);
  auto bgra = ConvertPixmapRGBAtoBGRA(rgba, nullptr);
  EXPECT_EQ(bgra->format, PF_BGRA8888);
  EXPECT_EQ(bgra->ReadPixel(2, 1), 0x78112233u);
  EXPECT_EQ(ConvertPixmapBGRAtoRGBA(bgra, nullptr)->ReadPixel(2, 1), 0x78332211u);
  // This one rewrites the pixels in place and changes the format field with them. Both must change
  // together, or later readers would take red for blue.
  ConvertSelfRGBAtoBGRA(rgba);
  EXPECT_EQ(rgba->format, PF_BGRA8888);
  EXPECT_EQ(rgba->ReadPixel(2, 1), 0x78112233u);
  auto tone = PixmapAlphaToOneTone(a8, nullptr);
  EXPECT_EQ(*tone->PixelPtr(2, 1), 0);    // 120
  EXPECT_EQ(*tone->PixelPtr(3, 1), 255);  // 180
  // Three bytes a pixel with red first, so 0x030201 is red 1, green 2, blue 3. The conversion to
  // RGBA adds alpha 255.
  auto rgb = MakeFilled(2, 1, PF_RGB888, 0x030201);
  auto opaque = MakeFilled(2, 1, PF_RGBA8888, 0);
  ConvertRGBtoRGBApixmap(rgb, opaque);
  EXPECT_EQ(opaque->ReadPixel(1, 0), 0xFF030201u);
  ExpectError([&] { ConvertRGBtoRGBApixmap(rgb, MakeFilled(3, 1, PF_RGBA8888, 0)); },
              "F:ConvertRGBtoRGBApixmap Pixmaps not of the same size!");
  ExpectError([&] { PixmapAlphaToOneTone(opaque, nullptr); },
              "F:PixmapAlphaToOneTone  AlphaPixmap.format<>PF_A8 !");
  ExpectError([&] { ConvertPixmapRGBAtoA(a8, nullptr); },
              "F:ConvertPixmapRGBAtoA RGBAPixmap.format<>PF_RGBA8888 ");
  // A destination passed in must match the source's size; 4 x 3 for a 5 x 3 source is refused
  // rather than filled in part.
  EXPECT_THROW(ConvertPixmapAlphaToRGBA(a8, 0, MakeFilled(4, 3, PF_RGBA8888, 0)), TRuntimeError);
  // The colour bytes are replaced and the pixel's own alpha of 255 stays, even though the
  // argument's top byte is 0.
  auto colourised = RGBAPixmapColorize(opaque, 0x00ABCDEFu);
  EXPECT_EQ(colourised->ReadPixel(0, 0), 0xFFABCDEFu);
}

TEST(PixmapUtilities, OpacityAndInversion) {
  auto rgba = MakeFilled(2, 2, PF_RGBA8888, 0xFF102030u);
  // The opacity becomes a byte by truncation, 0.5 x 255 = 127.5 giving 127, and scales the alpha
  // while the colour bytes stay.
  PixmapApplyOpacity(rgba, 0.5);
  EXPECT_EQ(rgba->ReadPixel(1, 1), 0x7F102030u);  // mul(127, 255) = 127
  auto a8 = MakeFilled(5, 2, PF_A8, 200);
  PixmapApplyOpacity(a8, 0.5);
  // Here 127 x 200 = 25400, and (25400 + 99 + 1) >> 8 = 99, the number that the inversion below
  // subtracts from 255.
  EXPECT_EQ(*a8->PixelPtr(4, 1), (127 * 200 + ((127 * 200) >> 8) + 1) >> 8);
  InvertApixmap(a8);
  EXPECT_EQ(*a8->PixelPtr(4, 1), 255 - 99);
  InvertApixmap(rgba);  // other formats are left alone
  EXPECT_EQ(rgba->ReadPixel(1, 1), 0x7F102030u);
}

TEST(PixmapUtilities, PadsToPowerOfTwoCentred) {
  // The arena is exactly as large as the first padded result, 128 x 64, so its position must be
  // reset before anything else is taken from it.
  auto arena = TPixmapBuffer::Make("TEST", 128, 64, PF_BGRA8888);
  auto src = MakeFilled(100, 60, PF_RGBA8888, 0xFF030201u);
  // The spare 28 columns and 4 rows are halved, so the picture covers columns 14..113 and rows
  // 2..61. The four readings straddle its left and right edges, and red and blue are swapped
  // because the arena is BGRA.
  auto padded = PadPixmapToPowerOfTwo(src, *arena);
  EXPECT_EQ(padded->width, 128);
  EXPECT_EQ(padded->height, 64);
  EXPECT_EQ(padded->format, PF_BGRA8888);
  EXPECT_EQ(padded->ReadPixel(13, 2), 0u);
  EXPECT_EQ(padded->ReadPixel(14, 2), 0xFF010203u);
  EXPECT_EQ(padded->ReadPixel(113, 61), 0xFF010203u);
  EXPECT_EQ(padded->ReadPixel(114, 61), 0u);
  arena->ResetPosition();
  auto mask = MakeFilled(3, 3, PF_A8, 0x80);
  // A mask has no colour, so its byte goes to alpha and the other three bytes are 0.
  EXPECT_EQ(PadPixmapToPowerOfTwo(mask, *arena)->ReadPixel(1, 1), 0x80000000u);
}

// Over an arena that held other pixels: the margin is cleared and each
// format lands as its pixel-by-pixel definition says.
TEST(PixmapUtilities, PadsEveryFormatOverOldArenaPixels) {
  auto arena = TPixmapBuffer::Make("TEST", 16, 16, PF_BGRA8888);
  std::mt19937 rng(4);
  for (const int32_t format : {PF_RGBA8888, PF_BGRA8888, PF_A8, PF_RGB888, PF_BGR888}) {
    // The whole arena is painted with 0x5A and then rewound, so the padded pixmap receives this
    // same memory. A margin left uncleared would show up as 0x5A bytes.
    auto dirty = arena->GetPixmap(16, 16, PF_BGRA8888);
    std::memset(dirty->pixels, 0x5A, static_cast<size_t>(dirty->ByteSize()));
    arena->ResetPosition();
    auto src = TPixmap::Create(11, 6, format);
    for (int32_t y = 0; y < src->height; ++y)
      for (int32_t x = 0; x < src->width * BytesPerPixel(format); ++x)
        src->PixelPtr(0, y)[x] = static_cast<uint8_t>(rng());
    auto padded = PadPixmapToPowerOfTwo(src, *arena);
    ASSERT_EQ(padded->width, 16);
    ASSERT_EQ(padded->height, 8);
    for (int32_t y = 0; y < 8; ++y)
      for (int32_t x = 0; x < 16; ++x) {
        uint8_t want[4] = {0, 0, 0, 0};  // B, G, R, A
        // 11 x 6 grows to 16 x 8. The spare 5 columns halve to 2 on the left, leaving 3 on the
        // right, and the spare 2 rows give 1 at the top.
        const int32_t sx = x - 2, sy = y - 1;
        if (sx >= 0 && sx < 11 && sy >= 0 && sy < 6) {
          const uint8_t* p = src->PixelPtr(sx, sy);
          if (format == PF_RGBA8888) want[0] = p[2], want[1] = p[1], want[2] = p[0], want[3] = p[3];
          if (format == PF_BGRA8888) std::memcpy(want, p, 4);
          if (format == PF_A8) want[3] = p[0];
          if (format == PF_RGB888) want[0] = p[2], want[1] = p[1], want[2] = p[0], want[3] = 255;
          if (format == PF_BGR888) want[0] = p[0], want[1] = p[1], want[2] = p[2], want[3] = 255;
        }
        ASSERT_EQ(std::memcmp(padded->PixelPtr(x, y), want, 4), 0)
            << "format " << format << " at " << x << "," << y;
      }
    // Rewinding comes after the comparison, since the next format's dirty pixmap overwrites the
    // pixels that padded points to.
    arena->ResetPosition();
  }
}

TEST(PixmapUtilities, CopiesCheckTheirDestination) {
  auto src = MakeFilled(4, 4, PF_RGBA8888, 0x01020304u);
  auto dst = MakeFilled(4, 4, PF_RGBA8888, 0);
  CopyPixmapPixels(src, dst);
  EXPECT_EQ(dst->ReadPixel(3, 3), 0x01020304u);
  ExpectError([&] { CopyPixmapPixels(src, MakeFilled(4, 3, PF_RGBA8888, 0)); },
              "F:CopyPixmapPixels Destination smaller than Source!");
  // Windows in the lower right corner: the copy ends at their last pixel and
  // touches nothing past it.
  std::vector<uint8_t> from(64, 0x11), to(64 + 8, 0xEE);
  // Offset 40 is row 2, column 2 of a 4 x 4 picture with 16 bytes a row: 2 x 16 + 2 x 4. The
  // window's last pixel ends at byte 63, so copying two full pitches from here, up to byte 71,
  // would overrun the 64 source bytes.
  auto corner = TPixmap::CreateStatic(from.data() + 40, 2, 2, 16, PF_RGBA8888);
  auto target = TPixmap::CreateStatic(to.data() + 40, 2, 2, 16, PF_RGBA8888);
  CopyPixmapPixels(corner, target);
  EXPECT_EQ(target->ReadPixel(1, 1), 0x11111111u);
  // The eight bytes from 64 on are a guard; the first and the last of them must still hold 0xEE.
  EXPECT_EQ(to[40 + 16 + 8], 0xEE);
  EXPECT_EQ(to[71], 0xEE);
  std::vector<uint8_t*> table;
  GetPixmapRowPointers(src, table);
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(table[3], src->pixels + 3 * src->pitch);
}

TEST(ByteArrays, ConvertAndTestTransparency) {
  const TByteArray2D bytes = {{1, 2, 3}, {4, 5, 255}};
  // Each byte becomes an alpha over the given colour. Outer lists are rows, so two lists of three
  // make a pixmap 3 wide and 2 high.
  auto rgba = ByteArrayToRGBAPixmap(bytes, 0x00302010u);
  EXPECT_EQ(rgba->width, 3);
  EXPECT_EQ(rgba->height, 2);
  EXPECT_EQ(rgba->ReadPixel(2, 1), 0xFF302010u);
  auto a8 = ByteArrayToAlphaPixmap(bytes);
  EXPECT_EQ(AlphaPixmapToByteArray(a8), bytes);
  // An empty array and rows of unequal length are both refused, as neither describes a rectangle.
  EXPECT_THROW(ByteArrayToAlphaPixmap({}), TRuntimeError);
  EXPECT_THROW(ByteArrayToAlphaPixmap({{1, 2}, {3}}), TRuntimeError);

  auto opaque = MakeFilled(3, 3, PF_RGBA8888, 0xFF000000u);
  EXPECT_EQ(PixmapHasTransparency(opaque), 0);
  opaque->WritePixel(2, 2, 0xFE000000u);
  EXPECT_EQ(PixmapHasTransparency(opaque), 1);
  // A BGRA pixmap reports 0 although its alpha is 0 throughout, so for that format the answer says
  // nothing about the pixels.
  EXPECT_EQ(PixmapHasTransparency(MakeFilled(3, 3, PF_BGRA8888, 0)), 0);
  EXPECT_EQ(PixmapHasTransparency(MakeFilled(5, 2, PF_A8, 255)), 0);
  EXPECT_EQ(PixmapHasTransparency(a8), 1);
  EXPECT_EQ(MakeByteArrays(3, 2, 7), (TByteArray2D{{7, 7, 7}, {7, 7, 7}}));
  // A negative fill value is clamped to 0 and does not wrap round to 252.
  EXPECT_EQ(MakeByteArrays(2, 1, -4), (TByteArray2D{{0, 0}}));
}

TEST(ColorConversions, HueSaturationBrightness) {
  float h = 0, s = -1, b = -1;
  RGBtoHSB(255, 0, 0, h, s, b);
  EXPECT_EQ(h, 0.0f);
  EXPECT_EQ(s, 1.0f);
  EXPECT_EQ(b, 1.0f);
  RGBtoHSB(0, 0, 255, h, s, b);
  EXPECT_EQ(h, 240.0f);
  h = 123;
  RGBtoHSB(128, 128, 128, h, s, b);
  EXPECT_EQ(h, 123.0f);  // greys leave the hue as it was
  EXPECT_EQ(s, 0.0f);
  EXPECT_NEAR(b, 0.502f, 0.001f);
  // Red is the largest part and green the smallest: 60 x (0 - 128) / 255 is about -30.12, and
  // adding 360 gives 329.88.
  RGBtoHSB(255, 0, 128, h, s, b);  // G below B: wraps from 360
  EXPECT_NEAR(h, 329.88f, 0.01f);

  int32_t r = -1, g = -1, bl = -1;
  HSBtoRGB(0, 0, 1, r, g, bl);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(bl, 255);
  // Hue 360 is accepted and means the same red as 0, whereas 420 below is out of range and leaves
  // the outputs at 9.
  HSBtoRGB(360, 1, 1, r, g, bl);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(bl, 0);
  HSBtoRGB(0, 0, 0.5f, r, g, bl);
  EXPECT_EQ(r, 127);
  r = g = bl = 9;
  HSBtoRGB(420, 1, 1, r, g, bl);
  EXPECT_EQ(r, 9);
  // Every fully saturated byte colour survives the round trip within truncation.
  for (int v = 0; v < 256; ++v) {
    float hh = 0, ss = 0, bb = 0;
    RGBtoHSB(255, v, 0, hh, ss, bb);
    HSBtoRGB(hh, ss, bb, r, g, bl);
    EXPECT_EQ(r, 255);
    // Both directions work in floats and the way back truncates, as 127.5 to 127 above, so green
    // may be off by one.
    EXPECT_LE(std::abs(g - v), 1) << v;
  }
}

TEST(RasterServices, PowersOfTwoAndAllocation) {
  const int32_t cases[][2] = {{-5, 1}, {0, 1},     {1, 1},       {2, 2},
                              {3, 4},  {100, 128}, {1024, 1024}, {1025, 2048}};
  for (const auto& c : cases) EXPECT_EQ(NextPowerOfTwo(c[0]), c[1]) << c[0];
  // 2^30 is the largest power of two an int32_t can hold, so one more has no answer and raises an
  // error.
  EXPECT_EQ(NextPowerOfTwo(1 << 30), 1 << 30);
  EXPECT_THROW(NextPowerOfTwo((1 << 30) + 1), TRuntimeError);
  auto p = AllocatePixmap(5, 3, PF_A8, 4);
  EXPECT_EQ(p->pitch, 8);
  // A negative width still gives a pixmap object, but one without pixels, so callers have to check
  // the pixels and not just the reference.
  EXPECT_EQ(AllocatePixmap(-1, 3, PF_A8, 4)->pixels, nullptr);
}

// Areas read as compaction reads a tile: a 10 x 6 rectangle at (2, 1) of a
// 16 x 8 pixmap whose pixels outside it differ; `poke` changes one pixel.
TEST(PixmapUtilities, ClassifiesAnAreaAsCompactionReadsIt) {
  struct TCase {
    const char* what;
    int32_t format;
    uint32_t fill;
    int32_t px, py;  // -1: no poke
    uint32_t poke;
    int32_t kind;
  } cases[] = {
      {"8-bit zero", PF_A8, 0, -1, -1, 0, AREA_TRANSPARENT},
      {"8-bit one value", PF_A8, 9, -1, -1, 0, AREA_ONE_COLOR},
      {"8-bit last pixel differs", PF_A8, 9, 11, 6, 8, AREA_MIXED},
      {"8-bit zero but one", PF_A8, 0, 2, 1, 1, AREA_MIXED},
      {"RGBA alpha 0, colour left", PF_RGBA8888, 0x00ABCDEFu, 5, 3, 0x00123456u, AREA_TRANSPARENT},
      {"RGBA one colour", PF_RGBA8888, 0x80102030u, -1, -1, 0, AREA_ONE_COLOR},
      {"RGBA colour differs in one byte", PF_RGBA8888, 0x80102030u, 11, 6, 0x80102031u, AREA_MIXED},
      {"RGBA transparent but one alpha", PF_RGBA8888, 0, 7, 4, 0x01000000u, AREA_MIXED},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto p = MakeFilled(16, 8, c.format, 0);
    // The surroundings differ from every fill used, so reading one pixel too far in any direction
    // would turn a uniform area into a mixed one.
    p->ClearPixels(c.format == PF_A8 ? 0x77u : 0xFF776655u);  // outside the area
    for (int32_t y = 1; y < 7; y++)
      for (int32_t x = 2; x < 12; x++) p->WritePixel(x, y, c.fill);
    if (c.px >= 0) p->WritePixel(c.px, c.py, c.poke);
    // Starting from 1, which no case has as its first pixel, shows that the colour is really
    // written, also when the area is mixed.
    uint32_t color = 1;
    EXPECT_EQ(ClassifyPixmapArea(*p, 2, 1, 10, 6, color), c.kind);
    EXPECT_EQ(color, p->ReadPixel(2, 1));  // the first pixel
    // Side by side, each part judged as alone, the one-pixel part too.
    const int32_t edges[] = {2, 5, 6, 10, 12};
    int32_t kinds[4] = {};
    uint32_t colors[4] = {};
    ClassifyPixmapAreas(*p, edges, 4, 1, 6, kinds, colors);
    for (int32_t k = 0; k < 4; k++) {
      const int32_t want = ClassifyPixmapArea(*p, edges[k], 1, edges[k + 1] - edges[k], 6, color);
      EXPECT_EQ(kinds[k], want) << "part " << k;
      EXPECT_EQ(colors[k], color) << "part " << k;
    }
  }
}

// Opaque means alpha 255 in every pixel, whatever the colours; one pixel
// short of it anywhere, the last one too, makes it not so.
TEST(PixmapUtilities, OpaqueOnlyWhenEveryAlphaIsFull) {
  struct TCase {
    const char* what;
    int32_t px, py;  // -1: no poke
    uint32_t poke;
    bool opaque;
  } cases[] = {
      {"all full, colours differ", 3, 2, 0xFF000000u, true},
      {"first pixel 254", 0, 0, 0xFE102030u, false},
      {"last pixel 0", 15, 7, 0x00FFFFFFu, false},
      {"middle pixel 127", 9, 4, 0x7FFFFFFFu, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Alpha is the top byte in both formats, so the same poke and the same expected answer serve
    // for each.
    for (int32_t format : {PF_RGBA8888, PF_BGRA8888}) {
      auto p = MakeFilled(16, 8, format, 0xFF405060u);
      if (c.px >= 0) p->WritePixel(c.px, c.py, c.poke);
      EXPECT_EQ(PixmapOpaque(*p), c.opaque);
    }
  }
}
