/*
 * Checks the HSL and brightness/contrast passes, their block previews and the gradients against
 * values worked out in the tests. Single pixels go through a helper that builds source, target and
 * mask and returns the packed result; random pixmaps go through both the pass and a scalar twin.
 * The expected values repeat the truncating integer steps, so comparisons are exact and the order
 * of divisions matters. Packed pixels hold alpha in the top byte and red in the lowest.
 */
#include "raster/color_adjustments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "platform/runtime_error.h"
#include "raster/raster_transforms_init.h"
#include "raster_test_util.h"

namespace {

// Divides by 255 and drops the remainder, exact for products of two bytes: 255 * 255 = 65025 gives
// (65025 + 254 + 1) >> 8 = 255, while 254 gives 0.
int Rnd(int t) {
  return (t + (t >> 8) + 1) >> 8;
}

TPixmapRef OnePixel(uint32_t rgba) {
  auto p = TPixmap::Create(1, 1, PF_RGBA8888);
  p->WritePixel(0, 0, rgba);
  return p;
}

TPixmapRef Mask(int32_t w, int32_t h, uint8_t v) {
  auto m = TPixmap::Create(w, h, PF_A8);
  m->ClearPixels(v);
  return m;
}

uint32_t HSL(uint32_t rgba, int hue, int sat, int light, uint8_t mask = 255) {
  auto src = OnePixel(rgba), dst = TPixmap::Create(1, 1, PF_RGBA8888);
  AdjustPixmapHSL(src, dst, hue, sat, light, Mask(1, 1, mask));
  return dst->ReadPixel(0, 0);
}

// The slow twin of the HSL pass, step by step as the dialog defines it.
void TwinHSL(const uint8_t in[4], int hueShift, int saturation, int lightness, int M,
             uint8_t out[4]) {
  const int R = in[0], G = in[1], B = in[2];
  // The shift drops the half, so pure red has L = 127, not 127.5, and comes back from neutral
  // settings as 254.
  const int mx = std::max({R, G, B}), mn = std::min({R, G, B}), L = (mx + mn) >> 1;
  int S = 0, H = 0;
  if (mx != mn) {
    const int d = mx - mn;
    // Neither divisor can be 0: the dark branch has mx > mn >= 0, and in the light one mx + mn is
    // at most 509, which leaves 3.
    S = L < 128 ? d * 255 / (mx + mn) : d * 255 / (512 - mx - mn);
    H = R == mx ? (G - B) * 60 / d : G == mx ? (B - R) * 60 / d + 120 : (R - G) * 60 / d + 240;
    if (H < 0) H += 360;
  }
  // H is within 0..359 before the shift, so a single wrap is enough for shifts of -359..359.
  H += hueShift;
  if (H < 0)
    H += 360;
  else if (H >= 360)
    H -= 360;
  // Lowering takes u away, so -255 leaves grey; raising adds 2 * u up to 255. With S = 100 and a
  // setting of 128 either way, u = 50 and S becomes 50 or 200.
  const int u = Rnd(std::abs(saturation) * S);
  S = saturation < 0 ? S - u : std::min(S + 2 * u, 255);
  int rgb[3] = {L, L, L};
  if (S != 0) {
    // q2 and q1 are the highest and lowest channel levels, evenly spaced around L. Pure red turned
    // by 180 has L = 127, so q2 = 254 and q1 = 0; f then gives 0, 254 and 254 at 300, 180 and 60
    // degrees.
    const int q2 = L < 128 ? L * (S + 255) / 255 : L + S - L * S / 255, q1 = 2 * L - q2;
    const auto f = [&](int h) {
      return h < 60    ? q1 + (q2 - q1) * h / 60
             : h < 180 ? q2
             : h < 240 ? q1 + (q2 - q1) * (240 - h) / 60
                       : q1;
    };
    const int hR = H + 120 > 360 ? H + 120 - 360 : H + 120,
              hB = H + 240 > 360 ? H + 240 - 360 : H + 240;
    rgb[0] = f(hR), rgb[1] = f(H), rgb[2] = f(hB);
  }
  for (int c = 0; c < 3; ++c) {
    const int v = lightness < 0 ? rgb[c] - Rnd(-lightness * rgb[c])
                                : rgb[c] + Rnd(lightness * (255 - rgb[c]));
    // The two products are truncated separately, so a blend can lose one level: 100 over 100 at M
    // = 100 gives 39 + 60 = 99. At M = 0 or 255 one term vanishes and the other is exact.
    out[c] = static_cast<uint8_t>(Rnd(v * M) + Rnd(in[c] * (255 - M)));
  }
  out[3] = in[3];
}

}  // namespace

TEST(ColorAdjustments, HueSaturationLightnessCases) {
  struct Case {
    uint32_t in;
    int hue, sat, light;
    uint8_t mask;
    uint32_t out;
  };
  const Case cases[] = {
      {0xFF0000FFu, 180, 0, 0, 255, 0xFFFEFE00u},     // red turned to (0, 254, 254)
      {0xFF0000FFu, 0, -255, 0, 255, 0xFF7F7F7Fu},    // grey of level L = 127
      {0xFF0000FFu, 0, 0, 0, 255, 0xFF0000FEu},       // neutral settings still give (254, 0, 0)
      {0x80123456u, 77, 40, 255, 255, 0x80FFFFFFu},   // lightness 255: white, alpha kept
      {0x80123456u, 77, 40, -255, 255, 0x80000000u},  // lightness -255: black
      {0x80123456u, 77, 40, 100, 0, 0x80123456u},     // mask 0: unchanged
  };
  for (const Case& c : cases)
    EXPECT_EQ(HSL(c.in, c.hue, c.sat, c.light, c.mask), c.out) << std::hex << c.in;
}

TEST(ColorAdjustments, HueSaturationLightnessMatchesTheTwin) {
  auto src = RandomBytes(64, 64, PF_RGBA8888, 21), dst = TPixmap::Create(64, 64, PF_RGBA8888);
  auto mask = TPixmap::Create(64, 64, PF_A8);
  std::mt19937 rng(3);
  for (int64_t i = 0; i < mask->ByteSize(); ++i) mask->pixels[i] = static_cast<uint8_t>(rng());
  const int settings[][3] = {
      {0, 0, 0}, {-180, 255, -40}, {359, -100, 200}, {45, 128, -255}, {-359, -255, 255}};
  for (const auto& s : settings) {
    AdjustPixmapHSL(src, dst, s[0], s[1], s[2], mask);
    int bad = 0;
    for (int32_t y = 0; y < 64; ++y)
      for (int32_t x = 0; x < 64; ++x) {
        uint8_t want[4];
        TwinHSL(src->PixelPtr(x, y), s[0], s[1], s[2], *mask->PixelPtr(x, y), want);
        bad += std::memcmp(want, dst->PixelPtr(x, y), 4) != 0;
      }
    EXPECT_EQ(bad, 0) << s[0] << " " << s[1] << " " << s[2];
  }
}

TEST(ColorAdjustments, BrightnessContrastOverEveryByte) {
  auto src = TPixmap::Create(256, 1, PF_RGBA8888), dst = TPixmap::Create(256, 1, PF_RGBA8888);
  for (int v = 0; v < 256; ++v) src->WritePixel(v, 0, 0x80000000u | (v * 0x010101u));
  for (const float contrast : {1.0f, 0.0f, 0.37f, 2.5f}) {
    for (const int brightness : {0, -60, 90}) {
      for (const uint8_t M : {uint8_t(255), uint8_t(0), uint8_t(100)}) {
        AdjustPixmapBrightnessContrast(src, dst, brightness, contrast, Mask(256, 1, M));
        for (int v = 0; v < 256; ++v) {
          // The scaled value is truncated before brightness is added, and clamping comes last: v =
          // 50 at contrast 2.5 gives -67, and brightness 90 lifts it to 23, where an earlier clamp
          // would give 90.
          const int adjusted = std::clamp(
              brightness + static_cast<int>(static_cast<float>(v - 128) * contrast + 128.0f), 0,
              255);
          const int want = Rnd(v * (255 - M)) + Rnd(adjusted * M);
          ASSERT_EQ(dst->PixelPtr(v, 0)[0], want)
              << v << " c" << contrast << " b" << brightness << " m" << int(M);
          ASSERT_EQ(dst->PixelPtr(v, 0)[3], 0x80);
        }
      }
    }
  }
  // Neutral settings keep every value; contrast 0 gives 128 + brightness.
  AdjustPixmapBrightnessContrast(src, dst, 0, 1.0f, Mask(256, 1, 255));
  for (int v = 0; v < 256; ++v) EXPECT_EQ(dst->ReadPixel(v, 0), src->ReadPixel(v, 0));
  AdjustPixmapBrightnessContrast(src, dst, 200, 0.0f, Mask(256, 1, 255));
  EXPECT_EQ(dst->PixelPtr(3, 0)[1], 255);
}

// The full pass is the reference: x / n * n rounds down to the block's left edge, so at n = 4
// column 7 must equal column 4. A random source makes a wrong corner visible.
TEST(ColorAdjustments, PreviewsFillBlocksFromTheirTopLeftPixel) {
  auto src = RandomBytes(8, 8, PF_RGBA8888, 5), full = TPixmap::Create(8, 8, PF_RGBA8888),
       preview = TPixmap::Create(8, 8, PF_RGBA8888);
  auto mask = Mask(8, 8, 200);
  for (const int n : {2, 4}) {
    AdjustPixmapHSL(src, full, 30, 50, -20, mask);
    AdjustPixmapHSLPreview(src, preview, 30, 50, -20, mask, n);
    for (int32_t y = 0; y < 8; ++y)
      for (int32_t x = 0; x < 8; ++x)
        ASSERT_EQ(preview->ReadPixel(x, y), full->ReadPixel(x / n * n, y / n * n));
    AdjustPixmapBrightnessContrast(src, full, 10, 1.5f, mask);
    AdjustPixmapBrightnessContrastPreview(src, preview, 10, 1.5f, mask, n);
    for (int32_t y = 0; y < 8; ++y)
      for (int32_t x = 0; x < 8; ++x)
        ASSERT_EQ(preview->ReadPixel(x, y), full->ReadPixel(x / n * n, y / n * n));
  }
}

TEST(ColorAdjustments, MismatchedSizesAreRefusedAndGlobalsInstalled) {
  try {
    AdjustPixmapHSL(RandomBytes(8, 8, PF_RGBA8888, 1), TPixmap::Create(8, 7, PF_RGBA8888), 0, 0, 0,
                    Mask(8, 8, 255));
    FAIL();
  } catch (const TRuntimeError& e) {
    EXPECT_STREQ(e.what(), "F:AdjustPixmapHSL Pixmaps not of the same size!");
  }
  // Only the mask differs in size here, 4 wide against 8, so it must be checked as well as the
  // target.
  EXPECT_THROW(
      AdjustPixmapBrightnessContrast(RandomBytes(8, 8, PF_RGBA8888, 1),
                                     TPixmap::Create(8, 8, PF_RGBA8888), 0, 1, Mask(4, 8, 0)),
      TRuntimeError);
  InitRasterTransforms();
  EXPECT_EQ(AdjustHSLFunc, &AdjustPixmapHSL);
  EXPECT_EQ(AdjustBrightnessContrastFunc, &AdjustPixmapBrightnessContrast);
}

TEST(Gradients, LinearGradientAlongItsLongerAxis) {
  auto a8 = TPixmap::Create(16, 3, PF_A8);
  a8->ClearPixels(0);
  PixmapLinearGradient(a8, 2, 1, 12, 2, 255, 10);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 16; ++x) {
      // v is dx * dx + dy * dy, so k is the pixel's projection onto the line from (2, 1) to (12,
      // 2). At (7, 1) k = 50 / 101, and the value is 131.
      const double dx = 10, dy = 1, v = 101;
      const double k = ((x - 2) * dx + (y - 1) * dy) / v, footX = 2 + k * dx;
      const double t = std::clamp((footX - 2) / dx, 0.0, 1.0);
      const int value = static_cast<int>(t * 255 + (1 - t) * 10);
      EXPECT_EQ(*a8->PixelPtr(x, y), 255 - Rnd((255 - value) * 255)) << x << "," << y;
    }
  EXPECT_EQ(*a8->PixelPtr(0, 0), 10);  // before the first point: colourB
  auto untouched = TPixmap::Create(4, 4, PF_RGBA8888);
  untouched->ClearPixels(0x11223344u);
  // Coincident end points give no direction, and the call must leave the pixmap alone.
  PixmapLinearGradient(untouched, 1, 1, 1, 1, 0xFFFFFFFFu, 0xFF000000u);
  EXPECT_EQ(untouched->ReadPixel(3, 3), 0x11223344u);
}

TEST(Gradients, RadialGradientWithCoincidentPoints) {
  auto p = TPixmap::Create(5, 5, PF_RGBA8888);
  p->ClearPixels(0);
  // With radius 0 the centre takes the second colour, and every other pixel lies past the end and
  // takes the first.
  PixmapRadialGradient(p, 2, 2, 2, 2, 0xFF0000FFu, 0xFF00FF00u);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 5; ++x)
      EXPECT_EQ(p->ReadPixel(x, y), x == 2 && y == 2 ? 0xFF00FF00u : 0xFF0000FFu);
}

TEST(Gradients, TransparentGradientKeepsAlphaAndRoundsColour) {
  auto p = TPixmap::Create(2, 1, PF_RGBA8888);
  p->WritePixel(0, 0, 0x644D4D4Du);  // alpha 100, channels 77
  p->WritePixel(1, 0, 0x00405060u);  // fully transparent: left as it was
  PixmapRadialGradient(p, 0, 0, 9, 0, 0x00FFFFFFu, 0x00FFFFFFu);
  EXPECT_EQ(p->ReadPixel(0, 0), 0x644C4C4Cu);  // mul(100, 77) x 255 / 100 = 76
  EXPECT_EQ(p->ReadPixel(1, 0), 0x00405060u);
  auto over = TPixmap::Create(1, 1, PF_RGBA8888);
  over->WritePixel(0, 0, 0xFF0000FFu);
  PixmapRadialGradient(over, 0, 0, 4, 0, 0x800000FFu, 0x80FF0000u);  // t = 0: colourB, alpha 128
  // Over opaque red the result stays at alpha 255; red becomes 255 * 127 / 255 = 127 and blue 128.
  const int alpha = 255 - Rnd((255 - 128) * 0);
  EXPECT_EQ(over->PixelPtr(0, 0)[3], alpha);
  EXPECT_EQ(over->PixelPtr(0, 0)[0], (0 * 128 + Rnd(255 * 255) * 127) / alpha);
  EXPECT_EQ(over->PixelPtr(0, 0)[2], (255 * 128 + 0) / alpha);
}
