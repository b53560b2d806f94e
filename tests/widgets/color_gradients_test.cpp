// RGB <-> HSB and HSL over every 24-bit colour, the gradient strips and
// squares the pickers show (held to the plain conversion pixel by pixel and
// pinned by checksum), and the frame around them.
#include "raster/color_conversions.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>

#include "platform/runtime_error.h"
#include "widgets/color/color_gradients.h"

namespace {

TEST(ColorConversions, EveryColourThroughHSBComesBackWithinOne) {
  int64_t exact = 0;
  int32_t worst = 0;
  for (int32_t r = 0; r < 256; r++)
    for (int32_t g = 0; g < 256; g++)
      for (int32_t b = 0; b < 256; b++) {
        float h = 0, s = 0, v = 0;
        RGBtoHSB(r, g, b, h, s, v);
        int32_t r2 = -1, g2 = -1, b2 = -1;
        HSBtoRGB(h, s, v, r2, g2, b2);
        const int32_t d = std::max({std::abs(r - r2), std::abs(g - g2), std::abs(b - b2)});
        worst = std::max(worst, d);
        exact += d == 0;
      }
  EXPECT_EQ(worst, 1);
  EXPECT_EQ(exact, 8433127);
}

TEST(ColorConversions, EveryColourThroughHSLComesBackWithinSix) {
  int64_t exact = 0;
  int32_t worst = 0;
  for (int32_t r = 0; r < 256; r++)
    for (int32_t g = 0; g < 256; g++)
      for (int32_t b = 0; b < 256; b++) {
        int32_t h = 0, s = 0, l = 0;
        RGBtoHSL(r, g, b, h, s, l);
        int32_t r2 = -1, g2 = -1, b2 = -1;
        HSLtoRGB(h, s, l, r2, g2, b2);
        const int32_t d = std::max({std::abs(r - r2), std::abs(g - g2), std::abs(b - b2)});
        worst = std::max(worst, d);
        exact += d == 0;
      }
  EXPECT_EQ(worst, 6);
  EXPECT_EQ(exact, 386092);
}

TEST(ColorConversions, NamedCases) {
  float h = 77, s = 0, v = 0;
  RGBtoHSB(255, 0, 0, h, s, v);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(v, 1);
  RGBtoHSB(0, 0, 255, h, s, v);
  EXPECT_EQ(h, 240);
  h = 77;
  RGBtoHSB(128, 128, 128, h, s, v);  // a grey keeps the hue it had
  EXPECT_EQ(h, 77);
  EXPECT_EQ(s, 0);
  EXPECT_NEAR(v, 0.502, 0.001);
  int32_t r = 1, g = 2, b = 3;
  HSBtoRGB(0, 0, 1, r, g, b);
  EXPECT_EQ((std::array{r, g, b}), (std::array{255, 255, 255}));
  HSBtoRGB(360, 1, 1, r, g, b);
  EXPECT_EQ((std::array{r, g, b}), (std::array{255, 0, 0}));
  HSBtoRGB(0, 0, 0.5f, r, g, b);
  EXPECT_EQ(r, 127);  // truncated, not rounded
  r = g = b = 9;
  HSBtoRGB(420, 1, 1, r, g, b);  // a sector past the circle: untouched
  EXPECT_EQ((std::array{r, g, b}), (std::array{9, 9, 9}));
  HSBtoRGB(-1, 1, 0.5f, r, g, b);  // hue -1 means grey
  EXPECT_EQ(r, 127);

  int32_t hue = 33, sat = -1, light = -1;
  RGBtoHSL(255, 0, 0, hue, sat, light);
  EXPECT_EQ((std::array{hue, sat, light}), (std::array{0, 255, 127}));
  HSLtoRGB(hue, sat, light, r, g, b);
  EXPECT_EQ((std::array{r, g, b}), (std::array{254, 0, 0}));
  hue = 33;
  RGBtoHSL(90, 90, 90, hue, sat, light);
  EXPECT_EQ((std::array{hue, sat, light}), (std::array{33, 0, 90}));
}

uint32_t Crc(const TPixmapRef& p) {
  uLong crc = crc32(0, nullptr, 0);
  for (int32_t y = 0; y < p->height; y++)
    crc = crc32(crc, p->PixelPtr(0, y), static_cast<uInt>(p->width * 4));
  return static_cast<uint32_t>(crc);
}

// Every pixel against the plain conversion: component c(x, y) -> HSBtoRGB.
void ExpectTwin(const TPixmapRef& p,
                const std::function<void(float, float, float&, float&, float&)>& at) {
  const auto t = [](int32_t k, int32_t n) { return n > 1 ? float(k) / float(n - 1) : 0.0f; };
  for (int32_t y = 0; y < p->height; y++)
    for (int32_t x = 0; x < p->width; x++) {
      float h, s, v;
      at(t(x, p->width), t(y, p->height), h, s, v);
      int32_t r = 0, g = 0, b = 0;
      HSBtoRGB(h, s, v, r, g, b);
      const uint32_t expected = uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | 0xFF000000u;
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
  ExpectTwin(sat, [](float tx, float, float& h, float& s, float& v) { h = 0, s = tx, v = 1; });
  UpdateSaturationPixmap(sat, 200, 0.25f);
  ExpectTwin(sat,
             [](float tx, float, float& h, float& s, float& v) { h = 200, s = tx, v = 0.25f; });
  TPixmapRef bri = MakeBrightnessPixmap(146, 7);
  UpdateBrightnessPixmap(bri, 123.5f, 0.75f);
  ExpectTwin(bri,
             [](float tx, float, float& h, float& s, float& v) { h = 123.5f, s = 0.75f, v = tx; });

  TPixmapRef square = TPixmap::Create(146, 146, PF_RGBA8888);
  UpdateSBpixmap(square, 77);
  ExpectTwin(square,
             [](float tx, float ty, float& h, float& s, float& v) { h = 77, s = tx, v = 1 - ty; });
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
  EXPECT_EQ(thin->ReadPixel(0, 0), 0xFFFFFFFFu);

  EXPECT_EQ(Crc(hue), 278101579u);
  EXPECT_EQ(sbCrc, 4149406773u);
  EXPECT_EQ(hsCrc, 3464636173u);
  EXPECT_EQ(hbCrc, 131866199u);
}

TEST(GradientPixmaps, FrameAndWrongFormats) {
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
  EXPECT_EQ(frame->ReadPixel(4, 3), 0u);
  EXPECT_EQ(Crc(MakeFramePixmap(TPixmap::Create(142, 142, PF_RGBA8888))), 841125620u);

  TPixmapRef a8 = TPixmap::Create(4, 4, PF_A8);
  const auto text = [](auto&& call) {
    try {
      call();
    } catch (const TRuntimeError& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(text([&] { UpdateSaturationPixmap(a8, 0, 1); }),
            "F:UpdateSaturationPixmap Pixmap.format<>PF_RGBA8888!");
  EXPECT_EQ(text([&] { UpdateBrightnessPixmap(a8, 0, 1); }),
            "F:UpdateBrightnessPixmap Pixmap.format<>PF_RGBA8888!");
  for (auto update : {&UpdateSBpixmap, &UpdateHSpixmap, &UpdateHBpixmap})
    EXPECT_EQ(text([&] { update(a8, 0); }), "F:UpdateSBpixmap Pixmap.format<>PF_RGBA8888!");
}

}  // namespace
