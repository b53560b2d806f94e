#include "raster/blend_entry_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/runtime_error.h"
#include "raster/blend_modes.h"
#include "raster/raster_compositing.h"
#include "raster/same_size_operations.h"
#include "raster/stroke_compositor.h"
#include "support/at_cpu_level.h"

static TPixmapRef Filled(int w, int h, int format, uint32_t value) {
  auto p = TPixmap::Create(w, h, format);
  p->ClearPixels(value);
  return p;
}

TEST(BlendEntryPoints, CoverageFromOpacityMaskAndTexture) {
  struct Case {
    double opacity;
    int mask;
    int texture;
    double strength;
    int want;
  };
  const Case cases[] = {
      {1.0, -1, -1, 0, 200},                            // opacity 1 copies the alpha
      {0.999, -1, -1, 0, 199},                          // byte 254: mul(254, 200)
      {1.0, 255, -1, 0, 0},                             // a full mask hides the pixel
      {1.0, 0, -1, 0, 200},    {1.0, -1, 255, 1.0, 0},  // full texture removes all coverage
      {1.0, -1, 255, 0.5, 73},                          // 200 - rnd(127 x 255) = 200 - 127
      {0.5, 100, 50, 0.5, 36},  // mul(127,200)=99, mul(99,155)=60, 60 - rnd(127 x 50)=60-24
  };
  for (const Case& c : cases) {
    auto cov = Filled(4, 2, PF_A8, 0);
    auto dst = Filled(4, 2, PF_RGBA8888, 0xFF000000u);
    auto src = Filled(4, 2, PF_RGBA8888, 0xC8FFFFFFu);  // alpha 200
    TPixmapRef mask = c.mask >= 0 ? Filled(4, 2, PF_A8, uint32_t(c.mask)) : nullptr;
    TPixmapRef tex = c.texture >= 0 ? Filled(4, 2, PF_A8, uint32_t(c.texture)) : nullptr;
    BlendPixmapsOpaque(cov, dst, 1, src, c.opacity, mask, tex, c.strength, 12);
    for (int i = 0; i < 8; i++) EXPECT_EQ(cov->pixels[i], c.want) << c.opacity << " " << c.mask;
    EXPECT_EQ(dst->ReadPixel(3, 1), 0xFF000000u);  // mode 12: no kernel runs
  }
}

TEST(BlendEntryPoints, MaskHidesPixelOnBothDestinationKinds) {
  auto cov = Filled(1, 1, PF_A8, 0), mask = Filled(1, 1, PF_A8, 255);
  auto src = Filled(1, 1, PF_RGBA8888, 0xFF0000FFu);
  auto dst = Filled(1, 1, PF_RGBA8888, 0x80102030u);
  BlendPixmapsOpaque(cov, dst, 1, src, 1, mask, nullptr, 0, 0);
  EXPECT_EQ(dst->ReadPixel(0, 0), 0x80102030u);
  BlendPixmapsTransparent(cov, dst, 0.5, src, 1, mask, nullptr, 0, 1);
  EXPECT_EQ(dst->ReadPixel(0, 0), 0x3F102030u);  // alpha mul(127, 128) = 63
}

TEST(BlendEntryPoints, GlobalsAreStubsUntilInstalledAndSizesAreChecked) {
  auto cov = Filled(2, 2, PF_A8, 0), dst = Filled(2, 2, PF_RGBA8888, 0);
  auto small = Filled(2, 1, PF_RGBA8888, 0);
  if (BlendOpaqueFunc != BlendPixmapsOpaque) {
    EXPECT_THROW(BlendOpaqueFunc(cov, dst, 1, dst, 1, nullptr, nullptr, 0, 0), TRuntimeError);
  }
  try {
    BlendPixmapsOpaque(cov, dst, 1, small, 1, nullptr, nullptr, 0, 0);
    FAIL();
  } catch (const TRuntimeError& e) {
    EXPECT_NE(std::string(e.what()).find("F:BlendPixmapsOpaque"), std::string::npos);
  }
  // a run whose RGBA byte offsets pass int32 is refused before any pixel is
  // touched (static pixmaps over one byte: nothing behind them is read)
  uint8_t byte = 0;
  for (auto [w, h] : {std::pair{65536, 8192}, {46341, 46341}}) {
    auto huge = TPixmap::CreateStatic(&byte, w, h, w, PF_A8);
    auto hugeRGBA = TPixmap::CreateStatic(&byte, w, h, 4 * w, PF_RGBA8888);
    EXPECT_THROW(BlendPixmapsOpaque(huge, hugeRGBA, 1, hugeRGBA, 1, nullptr, nullptr, 0, 0),
                 TRuntimeError)
        << w;
  }
  auto window = Filled(4, 4, PF_RGBA8888, 0)->Window(1, 1, 2, 2);  // rows not contiguous
  EXPECT_THROW(BlendPixmapsTransparent(cov, window, 1, dst, 1, nullptr, nullptr, 0, 0),
               TRuntimeError);
}

// The single-pixel blend against its real-valued formulas.
TEST(BlendEntryPoints, BlendPixelRGBA) {
  struct Case {
    int mode;
    int d[4];
    int s[4];
    double opacity;
    int want[4];
  };
  const Case cases[] = {
      // normal, both opaque: the source
      {0, {10, 20, 30, 255}, {200, 100, 50, 255}, 1.0, {200, 100, 50, 255}},
      // normal half over opaque: Q=127.5, L=255: 127.5*200/255 + 255*10*(127.5/255)/255
      {0, {10, 20, 30, 255}, {200, 100, 50, 255}, 0.5, {105, 60, 40, 255}},
      // screen keeps Int(L) as alpha: Q=100, P=100, L=255-155*155/255=160.78..
      {6, {100, 100, 100, 100}, {200, 200, 200, 100}, 1.0, {167, 167, 167, 160}},
      // overlay: same formula for every channel
      {7, {200, 50, 128, 255}, {100, 100, 100, 255}, 1.0, {189, 39, 101, 255}},
      // both alphas 0: a clean transparent pixel, no division by zero
      {1, {10, 20, 30, 0}, {40, 50, 60, 0}, 1.0, {0, 0, 0, 0}},
      {0, {10, 20, 30, 0}, {40, 50, 60, 200}, 0.0, {0, 0, 0, 0}},
      // color with grey source over opaque: the destination's luminance
      {8, {200, 100, 50, 255}, {128, 128, 128, 255}, 1.0, {124, 124, 124, 255}},
      {9, {200, 100, 50, 0}, {128, 128, 128, 0}, 1.0, {200, 100, 50, 0}},
      // unsupported mode: unchanged
      {5, {1, 2, 3, 4}, {200, 100, 50, 255}, 1.0, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    int32_t r = c.d[0], g = c.d[1], b = c.d[2], a = c.d[3];
    BlendPixelRGBA(r, g, b, a, 1.0, c.s[0], c.s[1], c.s[2], c.s[3], c.opacity, c.mode);
    EXPECT_EQ(r, c.want[0]) << c.mode;
    EXPECT_EQ(g, c.want[1]) << c.mode;
    EXPECT_EQ(b, c.want[2]) << c.mode;
    EXPECT_EQ(a, c.want[3]) << c.mode;
  }
}

TEST(RasterCompositing, StartUpInstallsTheRunningForms) {
  InitRasterCompositing();
  const auto writer = PixmapsWriter;
  InitRasterCompositing();  // idempotent: the same objects stay
  EXPECT_EQ(PixmapsWriter, writer);
  ASSERT_NE(SameSizePixmapsWriter, nullptr);
  EXPECT_EQ(BlendOpaqueFunc, &BlendPixmapsOpaque);
  EXPECT_EQ(BlendTransparentFunc, &BlendPixmapsTransparent);
  // the installed global runs the kernel of the mode
  auto cov = Filled(1, 1, PF_A8, 0), dst = Filled(1, 1, PF_RGBA8888, 0xFFFFFFFFu);
  BlendTransparentFunc(cov, dst, 1.0, Filled(1, 1, PF_RGBA8888, 0xFF000000u), 1.0, nullptr, nullptr,
                       0, 1);
  EXPECT_EQ(dst->ReadPixel(0, 0), 0xFF000000u);  // multiply by black
}

class BlendCoverageAtLevel : public AtCpuLevel<> {};
INSTANTIATE_AT_EVERY_CPU_LEVEL(BlendCoverageAtLevel);

// The coverage pass over a long random run against its rules, at every
// processor level, so the vector path and its tail both meet every alpha.
TEST_P(BlendCoverageAtLevel, CoverageMatchesTwinOnRandomRuns) {
  std::mt19937 rng(42);
  const int n = 1003;
  std::vector<uint8_t> source(4 * n), mask(n), texture(n);
  for (auto& v : source) v = uint8_t(rng());
  for (auto& v : mask) v = uint8_t(rng());
  for (auto& v : texture) v = uint8_t(rng());
  auto q = [](int t) { return (t + t / 256 + 1) / 256; };
  for (int opacityByte : {255, 254, 191, 1, 0})
    for (int variant = 0; variant < 3; variant++) {
      const uint8_t* m = variant >= 1 ? mask.data() : nullptr;
      const uint8_t* t = variant == 2 ? texture.data() : nullptr;
      std::vector<uint8_t> got(n);
      BuildBlendCoverage(got.data(), source.data(), opacityByte, m, t, 127, n);
      for (int i = 0; i < n; i++) {
        int c = opacityByte == 255 ? source[4 * i + 3] : q(opacityByte * source[4 * i + 3]);
        if (m) c = q(c * (255 - m[i]));
        if (t) c = std::max(0, c - q(127 * t[i]));
        ASSERT_EQ(got[i], c) << opacityByte << " " << variant << " " << i;
      }
    }
}
