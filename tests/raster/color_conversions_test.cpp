// RGB <-> HSB and RGB <-> HSL over every 24-bit colour, and the HSL pair's
// named cases (the HSB ones are with the pixmap utilities' tests).
#include "raster/color_conversions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

using TRgb = std::array<int32_t, 3>;

struct TRoundTrip {
  int32_t worst = 0;  // largest channel difference
  int64_t exact = 0;  // colours that come back unchanged
};

// Every colour there and back.
template <class RoundTrip>
TRoundTrip EveryColour(RoundTrip roundTrip) {
  TRoundTrip result;
  for (int32_t r = 0; r < 256; r++)
    for (int32_t g = 0; g < 256; g++)
      for (int32_t b = 0; b < 256; b++) {
        const TRgb back = roundTrip(r, g, b);
        const int32_t d =
            std::max({std::abs(r - back[0]), std::abs(g - back[1]), std::abs(b - back[2])});
        result.worst = std::max(result.worst, d);
        result.exact += d == 0;
      }
  return result;
}

TEST(ColorConversions, EveryColourThroughHSBComesBackWithinOne) {
  const TRoundTrip trip = EveryColour([](int32_t r, int32_t g, int32_t b) {
    float h = 0, s = 0, v = 0;  // a grey keeps the hue it starts with
    RGBtoHSB(r, g, b, h, s, v);
    TRgb back{-1, -1, -1};
    HSBtoRGB(h, s, v, back[0], back[1], back[2]);
    return back;
  });
  EXPECT_EQ(trip.worst, 1);
  EXPECT_EQ(trip.exact, 8433127);
}

TEST(ColorConversions, EveryColourThroughHSLComesBackWithinSix) {
  const TRoundTrip trip = EveryColour([](int32_t r, int32_t g, int32_t b) {
    int32_t h = 0, s = 0, l = 0;
    RGBtoHSL(r, g, b, h, s, l);
    TRgb back{-1, -1, -1};
    HSLtoRGB(h, s, l, back[0], back[1], back[2]);
    return back;
  });
  EXPECT_EQ(trip.worst, 6);
  EXPECT_EQ(trip.exact, 386092);
}

TEST(ColorConversions, HueSaturationLightness) {
  int32_t h = 33, s = -1, l = -1;
  RGBtoHSL(255, 0, 0, h, s, l);
  EXPECT_EQ((TRgb{h, s, l}), (TRgb{0, 255, 127}));
  TRgb rgb;
  HSLtoRGB(h, s, l, rgb[0], rgb[1], rgb[2]);
  EXPECT_EQ(rgb, (TRgb{254, 0, 0}));
  h = 33;
  RGBtoHSL(90, 90, 90, h, s, l);  // a grey keeps the hue it had
  EXPECT_EQ((TRgb{h, s, l}), (TRgb{33, 0, 90}));
  HSLtoRGB(200, 0, 77, rgb[0], rgb[1], rgb[2]);
  EXPECT_EQ(rgb, (TRgb{77, 77, 77}));
  RGBtoHSL(255, 0, 128, h, s, l);  // the red end wraps below 0 to 330
  EXPECT_EQ(h, 330);
  RGBtoHSL(200, 220, 240, h, s, l);  // light: saturation over 512 - max - min
  EXPECT_EQ((TRgb{h, s, l}), (TRgb{210, 40 * 255 / (512 - 440), 220}));
}

}  // namespace
