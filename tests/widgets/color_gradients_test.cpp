// The gradient strips and squares the pickers show, held to the plain
// conversion pixel by pixel and pinned by checksum, and the frame around
// them.
#include "widgets/color/color_gradients.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>

#include "raster/color_conversions.h"
#include "support/runtime_error_text.h"

namespace {

// Sums only the visible bytes of each row, carrying the value from row to row. The first call,
// with a null buffer, returns zlib's starting value.
uint32_t Crc(const TPixmapRef& p) {
  uLong crc = crc32(0, nullptr, 0);
  for (int32_t y = 0; y < p->height; y++)
    crc = crc32(crc, p->PixelPtr(0, y), static_cast<uInt>(p->width * 4));
  return static_cast<uint32_t>(crc);
}

// Every pixel against the plain conversion: component c(x, y) -> HSBtoRGB.
void ExpectTwin(const TPixmapRef& p,
                const std::function<void(float, float, float&, float&, float&)>& at) {
  // Maps the first pixel to 0 and the last to exactly 1: in a width of 146, pixel 145 gives 145 /
  // 145. A single pixel gives 0, which avoids dividing zero by zero.
  const auto t = [](int32_t k, int32_t n) { return n > 1 ? float(k) / float(n - 1) : 0.0f; };
  for (int32_t y = 0; y < p->height; y++)
    for (int32_t x = 0; x < p->width; x++) {
      float h, s, v;
      at(t(x, p->width), t(y, p->height), h, s, v);
      int32_t r = 0, g = 0, b = 0;
      HSBtoRGB(h, s, v, r, g, b);
      // Red is the lowest byte and alpha the highest, so opaque red reads as 0xFF0000FF.
      const uint32_t expected = uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | 0xFF000000u;
      // Leaves this helper at the first wrong pixel, so a broken gradient reports one position and
      // not thousands.
      ASSERT_EQ(p->ReadPixel(x, y), expected) << x << "," << y;
    }
}

TEST(GradientPixmaps, MatchThePlainConversionAndTheirPinnedChecksums) {
  TPixmapRef hue = MakeHuePixmap(146, 7);
  ExpectTwin(hue,
             [](float tx, float, float& h, float& s, float& v) { h = 360 * tx, s = 1, v = 1; });
  EXPECT_EQ(hue->ReadPixel(0, 0), 0xFF0000FFu);    // red
  EXPECT_EQ(hue->ReadPixel(145, 6), 0xFF0000FFu);  // red again at 360

  TPixmapRef sat = MakeSaturationPixmap(146, 7);
  // A new saturation strip starts at hue 0 and full brightness, before any update has been made.
  ExpectTwin(sat, [](float tx, float, float& h, float& s, float& v) { h = 0, s = tx, v = 1; });
  UpdateSaturationPixmap(sat, 200, 0.25f);
  ExpectTwin(sat,
             [](float tx, float, float& h, float& s, float& v) { h = 200, s = tx, v = 0.25f; });
  TPixmapRef bri = MakeBrightnessPixmap(146, 7);
  UpdateBrightnessPixmap(bri, 123.5f, 0.75f);
  ExpectTwin(bri,
             [](float tx, float, float& h, float& s, float& v) { h = 123.5f, s = 0.75f, v = tx; });

  // One pixmap serves all three squares, so each update must overwrite every pixel of the one
  // before.
  TPixmapRef square = TPixmap::Create(146, 146, PF_RGBA8888);
  UpdateSBpixmap(square, 77);
  ExpectTwin(square,
             [](float tx, float ty, float& h, float& s, float& v) { h = 77, s = tx, v = 1 - ty; });
  // Taken now, because the next update paints over the same pixmap.
  const uint32_t sbCrc = Crc(square);
  UpdateHSpixmap(square, 0.6f);
  ExpectTwin(square, [](float tx, float ty, float& h, float& s, float& v) {
    h = 360 * tx, s = 1 - ty, v = 0.6f;
  });
  const uint32_t hsCrc = Crc(square);
  UpdateHBpixmap(square, 0.4f);
  ExpectTwin(square, [](float tx, float ty, float& h, float& s, float& v) {
    h = 360 * tx, s = 0.4f, v = 1 - ty;
  });
  const uint32_t hbCrc = Crc(square);

  // One pixel wide or high: the running component is 0 there.
  TPixmapRef thin = TPixmap::Create(1, 5, PF_RGBA8888);
  UpdateSBpixmap(thin, 0);
  ExpectTwin(thin,
             [](float tx, float ty, float& h, float& s, float& v) { h = 0, s = tx, v = 1 - ty; });
  // The only column has saturation 0 and the top row brightness 1, which is white whatever the
  // hue.
  EXPECT_EQ(thin->ReadPixel(0, 0), 0xFFFFFFFFu);

  // The comparison above shares HSBtoRGB with the expected values, so a change in that conversion
  // could pass it; the checksums would still notice.
  EXPECT_EQ(Crc(hue), 278101579u);
  EXPECT_EQ(sbCrc, 4149406773u);
  EXPECT_EQ(hsCrc, 3464636173u);
  EXPECT_EQ(hbCrc, 131866199u);
}

TEST(GradientPixmaps, FrameAndWrongFormats) {
  // The frame adds two pixels on each side, so 3 x 2 becomes 7 x 6: an outer ring that is
  // translucent black at the top and left and white at the right and bottom, and an opaque black
  // ring inside it.
  TPixmapRef frame = MakeFramePixmap(TPixmap::Create(3, 2, PF_RGBA8888));
  ASSERT_EQ(frame->width, 7);
  ASSERT_EQ(frame->height, 6);
  EXPECT_EQ(frame->ReadPixel(0, 0), 0x81000000u);
  EXPECT_EQ(frame->ReadPixel(3, 0), 0x81000000u);
  EXPECT_EQ(frame->ReadPixel(0, 4), 0x81000000u);
  EXPECT_EQ(frame->ReadPixel(6, 0), 0xFFFFFFFFu);  // top-right: white
  EXPECT_EQ(frame->ReadPixel(0, 5), 0xFFFFFFFFu);  // bottom-left: white
  EXPECT_EQ(frame->ReadPixel(6, 5), 0xFFFFFFFFu);
  EXPECT_EQ(frame->ReadPixel(1, 1), 0xFF000000u);
  EXPECT_EQ(frame->ReadPixel(5, 4), 0xFF000000u);
  EXPECT_EQ(frame->ReadPixel(2, 2), 0u);  // the inside is left to the picture
  // The last inside pixel: the picture starts at 2, 2, so 3 x 2 pixels end at 4, 3.
  EXPECT_EQ(frame->ReadPixel(4, 3), 0u);
  EXPECT_EQ(Crc(MakeFramePixmap(TPixmap::Create(142, 142, PF_RGBA8888))), 841125620u);

  // A8 has one byte per pixel while the gradients are written as four, so every update must refuse
  // it with an error.
  TPixmapRef a8 = TPixmap::Create(4, 4, PF_A8);
  EXPECT_EQ(RuntimeErrorText([&] { UpdateSaturationPixmap(a8, 0, 1); }),
            "F:UpdateSaturationPixmap Pixmap.format<>PF_RGBA8888!");
  EXPECT_EQ(RuntimeErrorText([&] { UpdateBrightnessPixmap(a8, 0, 1); }),
            "F:UpdateBrightnessPixmap Pixmap.format<>PF_RGBA8888!");
  for (auto update : {&UpdateSBpixmap, &UpdateHSpixmap, &UpdateHBpixmap})
    EXPECT_EQ(RuntimeErrorText([&] { update(a8, 0); }),
              "F:UpdateSBpixmap Pixmap.format<>PF_RGBA8888!");
}

}  // namespace
