/*
 * Holds the 8-bit alpha scale, rotate, shear and flip kernels to expected pixels. For scaling and
 * rotation, a test runs a kernel through the shared AlphaTransform object, recomputes each output
 * pixel's 16.16 source position and compares the byte with OracleSample. The rotate and shear
 * tests read the centres and angle terms that the kernel call leaves in that object, so they must
 * run the kernel first. Other tests pin output sizes, tiny inputs, caller-supplied destinations
 * and the exact text of format errors.
 */
#include "raster/alpha_transforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/runtime_error.h"
#include "raster/raster_transforms_init.h"
#include "raster_test_util.h"
#include "support/at_cpu_level.h"

namespace {

// Takes the low byte of raw mt19937 output with no distribution, so a seed gives the same pixels
// on every standard library. Writing through PixelPtr keeps row padding out of the pattern.
TPixmapRef RandomA8(int32_t w, int32_t h, uint32_t seed) {
  auto p = TPixmap::Create(w, h, PF_A8);
  std::mt19937 rng(seed);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) *p->PixelPtr(x, y) = static_cast<uint8_t>(rng());
  return p;
}

uint8_t At(const TPixmapRef& p, int32_t x, int32_t y) {
  return *p->PixelPtr(x, y);
}

// The slow twin of the fixed-point samplers, from the definitions: positions
// as products, neighbours clamped at the last row and column.
int OracleSample(const TPixmap& s, int64_t X, int64_t Y, bool bilinear) {
  // The sign is tested on the fixed-point value, so a position just left of column 0 gives 0
  // instead of being rounded into the pixmap.
  if (X < 0 || Y < 0 || (X >> 16) >= s.width || (Y >> 16) >= s.height) return 0;
  const int32_t xi = static_cast<int32_t>(X >> 16), yi = static_cast<int32_t>(Y >> 16);
  const auto px = [&](int32_t x, int32_t y) -> uint32_t {
    return *s.PixelPtr(std::min(x, s.width - 1), std::min(y, s.height - 1));
  };
  if (!bilinear) return static_cast<int>(px(xi, yi));
  // The two weights of an axis add up to 65535, not 65536, which keeps gx * gy within 32 unsigned
  // bits. At zero fractions the first weight is (65535 * 65535) >> 16 = 65534 and the other three
  // are 0, so a 255 pixel comes out as (255 * 65534) >> 16 = 254.
  const uint32_t fx = X & 0xFFFF, fy = Y & 0xFFFF, gx = 65535 - fx, gy = 65535 - fy;
  return static_cast<int>((px(xi, yi) * ((gx * gy) >> 16) + px(xi + 1, yi) * ((fx * gy) >> 16) +
                           px(xi, yi + 1) * ((gx * fy) >> 16) +
                           px(xi + 1, yi + 1) * ((fx * fy) >> 16)) >>
                          16);
}

// Truncates toward zero through int32_t, then widens so that later products with row and column
// numbers are formed in 64 bits.
int64_t Fixed(double v) {
  return static_cast<int32_t>(v * 65536);
}

// InitRasterTransforms has to run before a test dereferences AlphaTransform, so SetUp calls it
// ahead of each one.
class AlphaTransforms : public ::testing::Test {
 protected:
  void SetUp() override { InitRasterTransforms(); }
};

// The kernels with processor forms run at every level against the twin.
class AlphaTransformsAtLevel : public AtCpuLevel<AlphaTransforms> {};
INSTANTIATE_AT_EVERY_CPU_LEVEL(AlphaTransformsAtLevel);

}  // namespace

TEST_P(AlphaTransformsAtLevel, ScaleKernelsMatchTheTwin) {
  // Sources as narrow as a row of byte permutes, at its widths, and wider;
  // outputs of 9 to 12 columns (a dab) in odd and even numbers of rows.
  const struct {
    int32_t w, h;
    double x, y;
  } cases[] = {{29, 21, 1.0, 1.0},   {29, 21, 0.5, 0.5}, {29, 21, 2.3, 1.7},   {29, 21, 0.37, 0.81},
               {29, 21, 4.0, 4.0},   {64, 9, 0.77, 1.3}, {65, 9, 1.0, 0.5},    {128, 128, 0.1, 0.1},
               {128, 20, 0.93, 1.1}, {200, 7, 0.6, 1.0}, {120, 99, 0.09, 0.1}, {12, 13, 1.0, 1.0}};
  for (const auto& t : cases) {
    auto src = RandomA8(t.w, t.h, 4);
    const double f[2] = {t.x, t.y};
    for (const bool bilinear : {false, true}) {
      auto out = bilinear ? AlphaTransform->BilinearScale(src, f[0], f[1], nullptr)
                          : AlphaTransform->FastScale(src, f[0], f[1], nullptr);
      // Source distance per output pixel, truncated to 16.16: a factor of 0.5 gives 131072, two
      // source pixels. Rounding instead would drift from the kernel across a wide row.
      const int64_t stepX = static_cast<int32_t>(65536 / f[0]),
                    stepY = static_cast<int32_t>(65536 / f[1]);
      ASSERT_EQ(out->width, static_cast<int32_t>(std::ceil(t.w * f[0])));
      // Mismatches are counted so that a broken kernel reports one failure per case instead of one
      // per pixel.
      int bad = 0;
      for (int32_t r = 0; r < out->height; ++r)
        for (int32_t c = 0; c < out->width; ++c)
          bad += At(out, c, r) != OracleSample(*src, c * stepX, r * stepY, bilinear);
      EXPECT_EQ(bad, 0) << t.w << " " << f[0] << " " << f[1] << " bilinear " << bilinear;
    }
  }
}

TEST_F(AlphaTransforms, RotateKernelsMatchTheTwin) {
  auto src = RandomA8(25, 18, 8);
  for (const double angle : {0.0, 33.0, 90.0, 301.5}) {
    for (const double scale : {0.45, 1.0, 1.9}) {
      for (const bool bilinear : {false, true}) {
        auto& t = *AlphaTransform;
        auto out = bilinear ? t.BilinearRotateScale(src, angle, scale, nullptr)
                            : t.FastRotateScale(src, angle, scale, nullptr);
        // Dividing by scale makes this the map from output back to source. X0 and Y0 are chosen so
        // that the output centre lands on source pixel (12, 9), the integer halves of 25 and 18.
        const double p = t.cosAngle / scale, q = t.sinAngle / scale;
        const int64_t X0 = Fixed((25 / 2) - (p * t.xCenterOut + q * t.yCenterOut));
        const int64_t Y0 = Fixed((18 / 2) - (-q * t.xCenterOut + p * t.yCenterOut));
        const int64_t P = Fixed(p), Q = Fixed(q), QY = Fixed(-q);
        int bad = 0;
        for (int32_t r = 0; r < out->height; ++r)
          for (int32_t c = 0; c < out->width; ++c)
            bad += At(out, c, r) !=
                   OracleSample(*src, X0 + r * Q + c * P, Y0 + r * P + c * QY, bilinear);
        EXPECT_EQ(bad, 0) << angle << " " << scale << " bilinear " << bilinear;
      }
    }
  }
}

TEST_F(AlphaTransforms, UnitScaleCoversTheWholePixmap) {
  auto full = MakeFilled(6, 5, PF_A8, 255);
  auto smooth = AlphaTransform->BilinearScale(full, 1, 1, nullptr);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 6; ++x)
      EXPECT_EQ(At(smooth, x, y), 254) << x << "," << y;  // 65535 weights
  auto src = RandomA8(6, 5, 2);
  auto copy = AlphaTransform->FastScale(src, 1, 1, nullptr);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(At(copy, x, y), At(src, x, y));
  auto twoByTwo = MakeFilled(2, 2, PF_A8, 200);
  // Output pixel (3, 3) samples source position 1.5 on both axes, so its neighbours at 2 lie past
  // the edge and must be clamped to 1.
  auto doubled = AlphaTransform->BilinearScale(twoByTwo, 2, 2, nullptr);
  EXPECT_GT(At(doubled, 3, 3), 0);  // the last source row and column reach the result
}

TEST_F(AlphaTransforms, BrushScaleSizes) {
  struct Case {
    int32_t w, h;
    double scale;
    int32_t widthOut, heightOut;
  };
  auto& t = *AlphaTransform;
  // The small dabs come out one larger than the scaled size rounded up: 12 at 0.55 is 6.6 and
  // gives 8. The 102 dab gets no extra pixel: 56.1 gives 57.
  for (const Case c : {Case{12, 12, 0.5, 7, 7}, Case{12, 12, 0.55, 8, 8}, Case{12, 23, 0.5, 7, 13},
                       Case{12, 23, 0.45, 7, 12}, Case{102, 102, 0.55, 57, 57}}) {
    t.PrepareBrushScale(c.w, c.h, c.scale);
    EXPECT_EQ(t.widthOut, c.widthOut) << c.w << "x" << c.h << " @" << c.scale;
    EXPECT_EQ(t.heightOut, c.heightOut) << c.w << "x" << c.h << " @" << c.scale;
  }
  auto dab = MakeFilled(12, 12, PF_A8, 255);
  auto scaled = t.ScaleBrushPixmap(dab, 0.5, nullptr);
  EXPECT_EQ(scaled->width, 7);
  EXPECT_EQ(At(scaled, 0, 0), 254);
  // Sources or factors too small to transform yield a 2 by 2 pixmap, not null or an exception. The
  // OR is 0 only if both diagonal pixels are 0.
  for (const auto& degenerate :
       {t.ScaleBrushPixmap(MakeFilled(2, 2, PF_A8, 255), 1, nullptr),
        t.ScaleBrushPixmap(dab, 0.009, nullptr), t.FastScale(dab, 0.009, 1, nullptr),
        t.FastShear(MakeFilled(1, 1, PF_A8, 9), 0, 0, nullptr),
        t.BilinearShear(MakeFilled(1, 1, PF_A8, 9), 0, 0, nullptr)}) {
    ASSERT_EQ(degenerate->width, 2);
    EXPECT_EQ(degenerate->height, 2);
    EXPECT_EQ(degenerate->ReadPixel(0, 0) | degenerate->ReadPixel(1, 1), 0u);
  }
  try {
    t.ScaleBrushPixmap(TPixmap::Create(4, 4, PF_RGBA8888), 1, nullptr);
    FAIL();
  } catch (const TRuntimeError& e) {
    // The message names ScaleAlphaPixmap although ScaleBrushPixmap was called, and the comparison
    // is exact.
    EXPECT_STREQ(e.what(), "F:ScaleAlphaPixmap Pixmap not PF_A8!");
  }
}

TEST_F(AlphaTransforms, BrushRotationWritesIntoAPreparedDestination) {
  auto dab = RandomA8(20, 20, 3);
  auto& t = *AlphaTransform;
  t.PrepareBrushRotateScale(20, 20, 45, 0.8);
  const int32_t w = t.widthOut, h = t.heightOut;
  auto target = TPixmap::Create(w, h, PF_A8);
  // The non-zero fill exposes any pixel the kernel leaves unwritten, including those outside the
  // rotated dab.
  target->ClearPixels(0x77);
  auto out = t.RotateScaleBrushPixmap(dab, 45, 0.8, target);
  EXPECT_EQ(out, target);
  auto fresh = t.BilinearRotateScale(dab, 45, 0.8, nullptr);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) ASSERT_EQ(At(out, x, y), At(fresh, x, y));
  try {
    // A destination one column too narrow must be refused.
    t.RotateScaleBrushPixmap(dab, 45, 0.8, TPixmap::Create(w - 1, h, PF_A8));
    FAIL();
  } catch (const TRuntimeError&) {
  }
}

TEST_F(AlphaTransforms, ShearsAndFlipsUseThePitch) {
  auto src = RandomA8(5, 3, 6);  // pitch 8
  auto& t = *AlphaTransform;
  auto sheared = t.FastShear(src, 0.5, 0, nullptr);
  // Here u and v count from the output centre, and the first output pixel is at 1 - centre, hence
  // the - 1 when indexing.
  for (int32_t v = 1 - t.yCenterOut; v <= t.yCenterOut; ++v)
    for (int32_t u = 1 - t.xCenterOut; u <= t.xCenterOut; ++u) {
      // The source centre is (2, 1), so u = 0, v = 1 reads x = 2.5, y = 2, which is pixel (2, 2).
      // The range test precedes the cast because -0.5 would truncate to column 0.
      const double x = (u + 2) + 0.5 * v, y = v + 1;
      const int want = x >= 0 && x < 5 && y >= 0 && y < 3
                           ? At(src, static_cast<int>(x), static_cast<int>(y))
                           : 0;
      EXPECT_EQ(At(sheared, u + t.xCenterOut - 1, v + t.yCenterOut - 1), want);
    }
  auto flipped = XFlipPixmap(src, nullptr);
  // Two vertical flips cancel out, leaving only the horizontal mirror to compare.
  auto back = YFlipPixmap(YFlipPixmap(flipped, nullptr), nullptr);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(At(back, x, y), At(src, 4 - x, y));
  try {
    t.FastScale(TPixmap::Create(3, 3, PF_RGBA8888), 1, 1, nullptr);
    FAIL();
  } catch (const TRuntimeError& e) {
    EXPECT_STREQ(e.what(), "TcPixmapTransform_Alpha_FP/FastScale Pixmap.format<>PF_A8!");
  }
}
