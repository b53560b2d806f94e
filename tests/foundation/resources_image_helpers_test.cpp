// Whole-image colour helpers: flattening with the straight-alpha over
// operator (also for images of different sizes), tints that respect the row
// pitch, and the hue/saturation shift at the ends of its ranges.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/color.h"
#include "foundation/image_helpers.h"
#include "platform/runtime_error.h"

namespace {

// Writes through the ARGB helper, so the colour means the same whatever the byte order of the
// format.
TPixmapRef Filled(int32_t w, int32_t h, uint32_t argb) {
  TPixmapRef p = TPixmap::Create(w, h, PF_RGBA8888);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) WritePixelARGB(*p, x, y, argb);
  return p;
}

}  // namespace

TEST(ImageHelpers, HalfTransparentTopOverOpaqueBottomForEveryChannelPair) {
  // Top alpha 128 over an opaque bottom: alpha 255 and each channel
  // Int(top x 128 / 255 + bottom x 127 / 255), checked for all 256 x 256 pairs.
  TPixmapRef bottom = TPixmap::Create(256, 256, PF_RGBA8888);
  TPixmapRef top = TPixmap::Create(256, 256, PF_RGBA8888);
  // The bottom channels depend on y and the top ones on x, so one picture holds each pair once.
  // Some channels run backwards, which makes swapped channels show.
  for (int32_t y = 0; y < 256; ++y) {
    for (int32_t x = 0; x < 256; ++x) {
      WritePixelARGB(*bottom, x, y, PackARGB(y, 255 - y, y, 255));
      WritePixelARGB(*top, x, y, PackARGB(x, x, 255 - x, 128));
    }
  }
  TPixmapRef out = FlattenPixmaps({bottom, top});
  for (int32_t y = 0; y < 256; ++y) {
    for (int32_t x = 0; x < 256; ++x) {
      int32_t r, g, b, a;
      SplitARGB(ReadPixelARGB(*out, x, y), r, g, b, a);
      // Asserted, not expected, so that a wrong formula stops at the first of 65536 pixels.
      ASSERT_EQ(a, 255);
      // The two products are added before the one division. For x = 200 and y = 100 this is (25600
      // + 12700) / 255 = 150.
      ASSERT_EQ(r, (x * 128 + y * 127) / 255) << x << "," << y;
      ASSERT_EQ(g, (x * 128 + (255 - y) * 127) / 255);
      ASSERT_EQ(b, ((255 - x) * 128 + y * 127) / 255);
    }
  }
}

TEST(ImageHelpers, FlattenBlendsOnlyTheOverlap) {
  TPixmapRef base = Filled(4, 3, 0xFF102030);
  TPixmapRef wide = Filled(6, 1, 0xFFAABBCC);   // wider than the base, one row
  TPixmapRef small = Filled(1, 2, 0x00000000);  // transparent: changes nothing
  TPixmapRef opaque = Filled(2, 2, 0xFF445566);
  // The list runs from bottom to top, and the first image sets the size. The null entry is
  // skipped, and the columns of wide beyond the fourth are cut off.
  TPixmapRef out = FlattenPixmaps({base, wide, nullptr, small, opaque});
  ASSERT_EQ(out->width, 4);
  ASSERT_EQ(out->height, 3);
  // In row 0 opaque covers wide in the first two columns, and wide covers the base in the other
  // two. Row 1 has only opaque over the base, and row 2 is the base alone.
  const uint32_t expect[3][4] = {{0xFF445566, 0xFF445566, 0xFFAABBCC, 0xFFAABBCC},
                                 {0xFF445566, 0xFF445566, 0xFF102030, 0xFF102030},
                                 {0xFF102030, 0xFF102030, 0xFF102030, 0xFF102030}};
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 4; ++x)
      EXPECT_EQ(ReadPixelARGB(*out, x, y), expect[y][x]) << x << "," << y;
  // The first image is copied, not changed.
  EXPECT_EQ(ReadPixelARGB(*base, 0, 0), 0xFF102030u);
  EXPECT_THROW(FlattenPixmaps({}), TRuntimeError);
  EXPECT_EQ(MergePixmaps({nullptr, nullptr}), nullptr);
  // A single usable image comes back as the same object, not as a copy.
  EXPECT_EQ(MergePixmaps({nullptr, base}), base);
}

TEST(ImageHelpers, TintWalksRowsByPitch) {
  TPixmapRef wide = TPixmap::Create(8, 4, PF_RGBA8888);
  // The alpha numbers the pixels, and a tint keeps alpha. After the tint it still tells which
  // source pixel was read.
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 8; ++x) WritePixelARGB(*wide, x, y, PackARGB(1, 2, 3, y * 8 + x));
  // The window's rows start at alpha 10 and 18. A walk by its width would read 13 at the start of
  // the second row.
  TPixmapRef window = wide->Window(2, 1, 3, 2);  // pitch of 8 pixels, 3 wide
  for (bool fast : {true, false}) {
    TPixmapRef out =
        fast ? TintPixmapFast(*window, 200, 100, 50) : TintPixmap(*window, 200, 100, 50);
    ASSERT_EQ(out->width, 3);
    ASSERT_EQ(out->height, 2);
    for (int32_t y = 0; y < 2; ++y)
      for (int32_t x = 0; x < 3; ++x)
        EXPECT_EQ(ReadPixelARGB(*out, x, y), PackARGB(200, 100, 50, (y + 1) * 8 + x + 2)) << fast;
  }
  TPixmapRef bgra = TPixmap::Create(1, 1, PF_BGRA8888);
  WritePixelARGB(*bgra, 0, 0, 0x80112233);
  // Only the colour is replaced, also when the bytes are stored in another order: alpha 0x80
  // stays.
  EXPECT_EQ(ReadPixelARGB(*TintPixmap(*bgra, 9, 8, 7), 0, 0), 0x80090807u);
}

TEST(ImageHelpers, HueWrapsAndSaturationClamps) {
  auto shifted = [](uint32_t argb, float hue, float sat) {
    TPixmapRef p = Filled(1, 1, argb);
    return ReadPixelARGB(*ShiftHueSaturation(*p, hue, sat), 0, 0);
  };
  // Builds the expected colour with the HSV conversion, so the cases can be written as hue,
  // saturation and value.
  auto hsv = [](float h, float s, float v) {
    TColorHSV c;
    c.h = h, c.s = s, c.v = v, c.a = 1.0f;
    return static_cast<uint32_t>(c.toARGB());
  };
  // Pure blue is hue 240: +150 gives 390, which must wrap to 30 (orange), not red.
  EXPECT_EQ(shifted(0xFF0000FF, 150.0f, 0.0f), hsv(30.0f, 1.0f, 1.0f));
  // 240 - 300 = -60, which wraps upwards to 300.
  EXPECT_EQ(shifted(0xFF0000FF, -300.0f, 0.0f), hsv(300.0f, 1.0f, 1.0f));
  EXPECT_EQ(shifted(0xFF0000FF, 120.0f, 0.0f), 0xFFFF0000u);  // 360 is red again
  // The start colour has saturation 0.5. Adding 500 stops at 1, and taking 500 away stops at 0,
  // which leaves a grey of the same value, 0x80. The value, 128 / 255, does not move.
  EXPECT_EQ(shifted(0xFF804040, 0.0f, 500.0f), hsv(0.0f, 1.0f, 128.0f / 255.0f));
  EXPECT_EQ(shifted(0xFF804040, 0.0f, -500.0f), 0xFF808080u);
  EXPECT_EQ(shifted(0x40804040, 0.0f, 0.0f) >> 24, 0x40u);  // alpha kept
}

TEST(ImageHelpers, PackingAndAlignment) {
  int32_t r, g, b, a;
  SplitARGB(PackARGB(1, 2, 3, 4), r, g, b, a);
  EXPECT_EQ((std::array<int32_t, 4>{r, g, b, a}), (std::array<int32_t, 4>{1, 2, 3, 4}));
  // Anything united with an opaque layer is opaque.
  EXPECT_FLOAT_EQ(AlphaUnion(128, 255), 255.0f);
  // An opaque top hides the bottom, so the 10 adds nothing to the 200.
  EXPECT_EQ(BlendChannelOver(200, 255, 10, 255, 255.0f), 200);
  float hx = -1, hy = -1, gx = -1, gy = -1;
  ImageAlignmentHandle(6, 11, 7, hx, hy);
  ImageAlignmentHandle(2, 11, 7, gx, gy);
  // Alignments 6 and 2 name the same handle.
  EXPECT_EQ(hx, gx);
  EXPECT_EQ(hy, gy);
  ImageAlignmentHandle(1, 11, 7, hx, hy);
  // Half of 11 x 7 is 5.5 and 3.5, cut down to whole pixels.
  EXPECT_EQ(hx, 5.0f);
  EXPECT_EQ(hy, 3.0f);
}
