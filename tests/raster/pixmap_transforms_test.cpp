/*
 * Checks rotation, scaling, shearing and flipping of RGBA pixmaps, largely against a slow sampler
 * written here. A transform leaves its output size and centre in the shared RGBATransform object;
 * the rotate and shear checks read them back, so the transform has to run first. The expected
 * picture comes from mapping each output pixel back into the source and calling OracleSample.
 * ExpectPixelsEqual compares byte for byte, so positions and blends must round exactly as the
 * kernels do. Further tests cover output sizes, destination checks, the padded rotate and the
 * fixed-point variant.
 */
#include "raster/pixmap_transforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/runtime_error.h"
#include "raster/alpha_transforms.h"
#include "raster/pixmap_pools.h"
#include "raster/pixmap_utilities.h"
#include "raster/raster_transforms_init.h"
#include "support/at_cpu_level.h"

namespace {

TPixmapRef RandomRGBA(int32_t w, int32_t h, uint32_t seed) {
  auto p = TPixmap::Create(w, h, PF_RGBA8888);
  std::mt19937 rng(seed);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* px = p->PixelPtr(x, y);
      for (int c = 0; c < 4; ++c) px[c] = static_cast<uint8_t>(rng());
      if (rng() % 4 == 0) px[3] = 0;  // transparent corners take the colour path
    }
  return p;
}

uint32_t Pixel(const TPixmapRef& p, int32_t x, int32_t y) {
  return p->ReadPixel(x, y);
}

// The slow twin: straight from the definitions, one pixel at a time.
struct Rgba {
  uint8_t c[4] = {0, 0, 0, 0};
};

Rgba At(const TPixmap& s, int32_t x, int32_t y) {
  Rgba r;
  std::memcpy(r.c, s.PixelPtr(x, y), 4);
  return r;
}

// Gives what a source position should yield: transparent black outside the source, the pixel
// itself without filtering, or a blend of four. If one of the four has alpha 0, alpha is still
// blended but the colour is copied from the first neighbour that has alpha, so hidden colour
// cannot bleed into an edge.
Rgba OracleSample(const TPixmap& s, double x, double y, bool bilinear) {
  Rgba out;
  // Written as a negated test so that NaN also counts as outside. Past it both coordinates are
  // non-negative, so the casts round down.
  if (!(x >= 0 && x < s.width && y >= 0 && y < s.height)) return out;
  const int32_t ix = static_cast<int32_t>(x), iy = static_cast<int32_t>(y);
  if (!bilinear) return At(s, ix, iy);
  // At the last column or row the neighbour is the pixel itself, so nothing beyond the source is
  // read.
  const int32_t ix1 = ix + 1 < s.width ? ix + 1 : ix, iy1 = iy + 1 < s.height ? iy + 1 : iy;
  const Rgba p[4] = {At(s, ix, iy), At(s, ix1, iy), At(s, ix, iy1), At(s, ix1, iy1)};
  const double fx = x - ix, fy = y - iy;
  // The weights add up to 1: fx = 0.25 and fy = 0.5 give 0.375, 0.125, 0.375 and 0.125.
  const double w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
  // Opaque here means an alpha above 0, not an alpha of 255.
  const bool allOpaque = p[0].c[3] > 0 && p[1].c[3] > 0 && p[2].c[3] > 0 && p[3].c[3] > 0;
  for (int c = 0; c < 4; ++c) {
    if (!allOpaque && c < 3) continue;
    // The cast to int truncates: half of 255 is 127.5 and gives 127.
    out.c[c] = static_cast<uint8_t>(static_cast<int>(w[0] * p[0].c[c] + w[1] * p[1].c[c] +
                                                     w[2] * p[2].c[c] + w[3] * p[3].c[c]));
  }
  if (!allOpaque) {
    int k = 0;
    while (k < 4 && p[k].c[3] == 0) ++k;
    if (k == 4) return Rgba{};
    for (int c = 0; c < 3; ++c) out.c[c] = p[k].c[c];
  }
  return out;
}

// want needs at least one row, as its width is read from row 0. A size mismatch returns early, and
// only the first three differing pixels are reported, though all are counted.
void ExpectPixelsEqual(const TPixmapRef& got, const std::vector<std::vector<Rgba>>& want,
                       const char* what) {
  ASSERT_EQ(got->height, static_cast<int32_t>(want.size())) << what;
  ASSERT_EQ(got->width, static_cast<int32_t>(want[0].size())) << what;
  int mismatches = 0;
  for (int32_t y = 0; y < got->height; ++y)
    for (int32_t x = 0; x < got->width; ++x)
      if (std::memcmp(got->PixelPtr(x, y), want[y][x].c, 4) != 0 && ++mismatches < 4) {
        ADD_FAILURE() << what << " differs at " << x << "," << y;
      }
  EXPECT_EQ(mismatches, 0) << what;
}

class RGBATransforms : public ::testing::Test {
 protected:
  void SetUp() override { InitRasterTransforms(); }
};

// The kernels with processor forms run at every level against the twin.
class RGBATransformsAtLevel : public AtCpuLevel<RGBATransforms> {};
INSTANTIATE_AT_EVERY_CPU_LEVEL(RGBATransformsAtLevel);

}  // namespace

// The turned source as the mapping defines it, after a rotate has set the
// transform's geometry: rows step by (q, p), columns by (p, -q), as running
// sums from the top-left output pixel.
std::vector<std::vector<Rgba>> RotatedTwin(const TPixmapTransform& t, const TPixmap& src,
                                           double scale, bool bilinear) {
  // These are source steps per output pixel, hence the division by scale: at angle 0 and scale 2,
  // one step right moves half a source pixel.
  const double p = t.cosAngle / scale, q = t.sinAngle / scale;
  std::vector<std::vector<Rgba>> want(t.heightOut, std::vector<Rgba>(t.widthOut));
  // width / 2 is an integer division, so a 23-pixel source turns about column 11.
  double rowX = (src.width / 2) + (0 - t.xCenterOut) * p + (0 - t.yCenterOut) * q;
  double rowY = (src.height / 2) - (0 - t.xCenterOut) * q + (0 - t.yCenterOut) * p;
  // Positions are accumulated, not computed as j * q. The two round differently, and a difference
  // in the last bit can pick another pixel.
  for (int32_t j = 0; j < t.heightOut; ++j, rowX += q, rowY += p) {
    double x = rowX, y = rowY;
    for (int32_t i = 0; i < t.widthOut; ++i, x += p, y -= q)
      want[j][i] = OracleSample(src, x, y, bilinear);
  }
  return want;
}

TEST_P(RGBATransformsAtLevel, RotateScaleMatchesTheTwinOnRandomPixmaps) {
  auto src = RandomRGBA(23, 17, 7);
  for (const double angle : {0.0, 17.5, 90.0, 213.0}) {
    for (const double scale : {0.37, 1.0, 2.6}) {
      for (const bool bilinear : {false, true}) {
        // A reference, not a copy: RotatedTwin must see the output size and centre that the rotate
        // below stores in the transform.
        auto& t = *RGBATransform;
        auto out = bilinear ? t.BilinearRotateScale(src, angle, scale, nullptr)
                            : t.FastRotateScale(src, angle, scale, nullptr);
        ExpectPixelsEqual(out, RotatedTwin(t, *src, scale, bilinear),
                          bilinear ? "bilinear rotate" : "fast rotate");
      }
    }
  }
}

// A wide source is read a few of its rows at a time: every turn, either way,
// crosses several such bands, and a destination larger than the result
// keeps nothing of what it held.
TEST_F(RGBATransforms, FastRotateOfAWideSourceMatchesTheTwin) {
  auto src = RandomRGBA(2100, 45, 9);
  for (const double angle : {30.0, 151.0, 200.0, -64.0, 90.0}) {
    const double scale = 0.37;
    // Yields the output size ahead of the rotate, so the destination can be made 3 columns and 2
    // rows too large.
    RGBATransform->PrepareRotateScale(src->width, src->height, angle, scale);
    auto dst =
        TPixmap::Create(RGBATransform->widthOut + 3, RGBATransform->heightOut + 2, PF_RGBA8888);
    std::memset(dst->pixels, 0x5A, static_cast<size_t>(dst->ByteSize()));
    auto out = RGBATransform->FastRotateScale(src, angle, scale, dst);
    auto want = RotatedTwin(*RGBATransform, *src, scale, false);
    // The surplus columns and rows are expected to be zero, although they held 0x5A before the
    // call.
    for (auto& row : want) row.resize(dst->width);
    want.resize(dst->height, std::vector<Rgba>(dst->width));
    ExpectPixelsEqual(out, want, "fast rotate of a wide source");
  }
}

// Random turns, scales and sizes: every position of the fast rotate is the
// running sum's, through negative coordinates, crossings of powers of two
// and rows that start far outside the source.
TEST_F(RGBATransforms, FastRotateMatchesTheTwinAtRandomTurnsAndScales) {
  std::mt19937 rng(2024);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int round = 0; round < 60; ++round) {
    // One round in ten has a wide source of 900 to 1199 pixels; the others have 1 to 160.
    const int32_t w = round % 10 == 0 ? 900 + static_cast<int32_t>(rng() % 300)
                                      : 1 + static_cast<int32_t>(rng() % 160);
    const int32_t h = 1 + static_cast<int32_t>(rng() % 160);
    // One round in seven turns by at most 0.0005 degrees, where a row hardly leaves its source
    // line; the others turn up to a full circle either way.
    const double angle = round % 7 == 0 ? (unit(rng) - 0.5) * 1e-3 : unit(rng) * 720 - 360;
    const double scale = std::exp2(unit(rng) * 6 - 3);
    auto src = RandomRGBA(w, h, static_cast<uint32_t>(round));
    auto out = RGBATransform->FastRotateScale(src, angle, scale, nullptr);
    ExpectPixelsEqual(out, RotatedTwin(*RGBATransform, *src, scale, false),
                      ("fast rotate " + std::to_string(w) + "x" + std::to_string(h) + " by " +
                       std::to_string(angle) + " at " + std::to_string(scale))
                          .c_str());
  }
}

// Turned straight into a padded BGRA pixmap: the same bytes as padding the
// plain result, whatever the arena held before, straight turns and a tiny
// result included.
TEST_F(RGBATransforms, PaddedFastRotateMatchesPaddingTheResult) {
  auto arena = TPixmapBuffer::Make("padded rotate", 1024, 1024, PF_RGBA8888);
  auto scratch = TPixmapBuffer::Make("padding", 1024, 1024, PF_RGBA8888);
  struct Case {
    int32_t w, h;
    double angle, scale;
  };
  for (const Case& c : {Case{2100, 45, 30, 0.37}, Case{45, 700, -151, 0.5}, Case{37, 29, 0, 3.1},
                        Case{37, 29, 180, 1}, Case{37, 29, 77, 0.01}, Case{300, 200, 12.5, 1.7}}) {
    auto src = RandomRGBA(c.w, c.h, 3);
    // Old contents must not show through in the padding, so the arena starts out non-zero.
    std::memset(arena->buff, 0x5A, static_cast<size_t>(arena->size));
    arena->ResetPosition();
    auto got = FastRotateScalePaddedPixmap(src, c.angle, c.scale, *arena);
    scratch->ResetPosition();
    // Made in a second arena, so that it cannot overwrite the result it is compared with.
    auto want =
        PadPixmapToPowerOfTwo(FastRotateScalePixmap(src, c.angle, c.scale, nullptr), *scratch);
    ASSERT_EQ(got->format, PF_BGRA8888);
    ASSERT_EQ(got->width, want->width) << c.angle;
    ASSERT_EQ(got->height, want->height) << c.angle;
    int differing = 0;
    // Rows are compared one at a time over their visible width, so the two pitches need not match.
    for (int32_t y = 0; y < got->height; ++y)
      differing += std::memcmp(got->PixelPtr(0, y), want->PixelPtr(0, y),
                               static_cast<size_t>(got->width) * 4) != 0;
    EXPECT_EQ(differing, 0) << c.w << "x" << c.h << " turned " << c.angle << " at " << c.scale;
  }
}

// The padded rotate tells the preview whether its frame can be drawn from
// its own bytes: every pixel opaque, or clear with no colour.
TEST_F(RGBATransforms, PaddedFastRotateTellsWhetherEveryPixelIsOpaqueOrClear) {
  auto arena = TPixmapBuffer::Make("padded rotate", 256, 256, PF_RGBA8888);
  struct Case {
    uint32_t centre;  // the pixel at the source's centre, which lands in the result
    bool premultiplied;
  };
  // An opaque pixel and an all-zero one pass. The half-transparent 0x80112233 fails, and so does
  // 0x00112233, which is clear but still carries colour.
  for (const Case& c : {Case{0xFF112233u, true}, Case{0u, true}, Case{0x80112233u, false},
                        Case{0x00112233u, false}}) {
    auto src = TPixmap::Create(64, 48, PF_RGBA8888);
    // The largest colour, 63 * 977 + 47 = 61598, stays below the alpha byte, so the background
    // remains opaque.
    for (int32_t y = 0; y < 48; ++y)
      for (int32_t x = 0; x < 64; ++x) src->WritePixel(x, y, 0xFF000000u | uint32_t(x * 977 + y));
    src->WritePixel(32, 24, c.centre);
    arena->ResetPosition();
    // Starts as the opposite of the expected answer, so a call that never sets it fails.
    bool premultiplied = !c.premultiplied;
    auto got = FastRotateScalePaddedPixmap(src, 30, 0.9, *arena, &premultiplied);
    ASSERT_TRUE(got && got->pixels);
    EXPECT_EQ(premultiplied, c.premultiplied) << std::hex << c.centre;
  }
}

TEST_P(RGBATransformsAtLevel, ScaleMatchesTheTwinOnRandomPixmaps) {
  // With transparent pixels here and there, and opaque all over.
  auto opaque = RandomRGBA(19, 13, 11);
  // Setting the low bit makes each alpha non-zero, which sends the whole picture down the path
  // that blends colour; the seed matches the other source, so the colours are the same.
  for (int32_t y = 0; y < 13; ++y)
    for (int32_t x = 0; x < 19; ++x) opaque->PixelPtr(x, y)[3] |= 1;
  const double factors[][2] = {{0.5, 0.5},   {1.7, 0.9}, {3.0, 3.0},
                               {0.31, 1.13}, {1.0, 1.0}, {0.9998, 0.9998}};
  for (const TPixmapRef& src : {RandomRGBA(19, 13, 11), opaque})
    for (const auto& f : factors) {
      for (const bool bilinear : {false, true}) {
        auto out = bilinear ? RGBATransform->BilinearScale(src, f[0], f[1], nullptr)
                            : RGBATransform->FastScale(src, f[0], f[1], nullptr);
        // Sizes round up: 19 * 0.31 = 5.89 gives 6 columns.
        const int32_t w = static_cast<int32_t>(std::ceil(19 * f[0])),
                      h = static_cast<int32_t>(std::ceil(13 * f[1]));
        std::vector<std::vector<Rgba>> want(h, std::vector<Rgba>(w));
        // Positions are multiples of the reciprocal; dividing i by the factor could round
        // differently and pick another pixel.
        for (int32_t j = 0; j < h; ++j)
          for (int32_t i = 0; i < w; ++i)
            want[j][i] = OracleSample(*src, i * (1 / f[0]), j * (1 / f[1]), bilinear);
        ExpectPixelsEqual(out, want, bilinear ? "bilinear scale" : "fast scale");
      }
    }
}

TEST_P(RGBATransformsAtLevel, ShearMatchesTheTwinOnRandomPixmaps) {
  auto src = RandomRGBA(21, 15, 5);
  const double shears[][2] = {{0.3, 0.0}, {0.0, -0.45}, {0.2, 0.7}};
  for (const auto& s : shears) {
    for (const bool bilinear : {false, true}) {
      auto& t = *RGBATransform;
      auto out = bilinear ? t.BilinearShear(src, s[0], s[1], nullptr)
                          : t.FastShear(src, s[0], s[1], nullptr);
      std::vector<std::vector<Rgba>> want(t.heightOut, std::vector<Rgba>(t.widthOut));
      // The output runs from 1 - centre to centre both ways, so u = v = 0 lands on index centre -
      // 1 and reads source pixel (10, 7). Each position is computed afresh, not summed as in the
      // rotate.
      for (int32_t v = 1 - t.yCenterOut; v <= t.yCenterOut; ++v)
        for (int32_t u = 1 - t.xCenterOut; u <= t.xCenterOut; ++u)
          want[v + t.yCenterOut - 1][u + t.xCenterOut - 1] =
              OracleSample(*src, u + 21 / 2 + s[0] * v, v + 15 / 2 + s[1] * u, bilinear);
      ExpectPixelsEqual(out, want, bilinear ? "bilinear shear" : "fast shear");
    }
  }
}

TEST_F(RGBATransforms, UnrotatedResultKeepsTheFirstRowAndColumn) {
  auto src = RandomRGBA(4, 4, 3);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) src->PixelPtr(x, y)[3] = 255;
  // Even unturned, the rotate adds a border of one pixel: 4 x 4 gives 6 x 6, with source (0, 0) at
  // (1, 1).
  auto out = RGBATransform->FastRotateScale(src, 0, 1, nullptr);
  ASSERT_EQ(out->width, 6);
  ASSERT_EQ(out->height, 6);
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 6; ++x) {
      const bool inside = x >= 1 && x <= 4 && y >= 1 && y <= 4;
      EXPECT_EQ(Pixel(out, x, y), inside ? Pixel(src, x - 1, y - 1) : 0u) << x << "," << y;
    }
  // A quarter turn swaps the sides before the border is added: 10 x 4 gives 6 x 12.
  RGBATransform->PrepareRotateScale(10, 4, 90, 1);
  EXPECT_EQ(RGBATransform->widthOut, 6);
  EXPECT_EQ(RGBATransform->heightOut, 12);
  // Absurd factors saturate, so the transform buffer check can refuse them.
  RGBATransform->PrepareScale(6400, 6400, 1e12, std::nan(""));
  // 6400 * 1e12 does not fit an int32 and is held at INT32_MAX, while the NaN factor gives a
  // height of 0.
  EXPECT_EQ(RGBATransform->widthOut, INT32_MAX);
  EXPECT_EQ(RGBATransform->heightOut, 0);
}

// The scale for a side of sideOut pixels gives exactly that many in
// PrepareScale, where the plain quotient's product can round one pixel past,
// and the scale's last output row or column still reads inside the source.
TEST_F(RGBATransforms, ScaleToSideGivesThatSideExactly) {
  int32_t missed = 0;
  for (int32_t side = 1; side <= 4000; ++side)
    for (const int32_t sideOut :
         {1, side / 3 + 1, side / 2 + 1, side - 1, side + 1, 3 * side + 1}) {
      if (sideOut < 1) continue;
      const double scale = ScaleToSide(side, sideOut);
      RGBATransform->PrepareScale(side, side, scale, scale);
      ASSERT_EQ(RGBATransform->widthOut, sideOut) << side << " to " << sideOut;
      ASSERT_LT((sideOut - 1) * (1 / scale), side) << side << " to " << sideOut;
      // Counts the cases where the plain quotient misses the target, which shows that ScaleToSide
      // cannot be replaced by a division.
      missed += std::ceil(side * (static_cast<double>(sideOut) / side)) != sideOut;
    }
  EXPECT_GT(missed, 0);  // the quotient alone is not enough
}

TEST_F(RGBATransforms, DoublingKeepsEveryPixel) {
  auto src = TPixmap::Create(2, 2, PF_RGBA8888);
  const uint32_t colours[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
  for (int i = 0; i < 4; ++i) src->WritePixel(i % 2, i / 2, colours[i]);
  auto fast = FastScalePixmap(src, 2, 2, nullptr);
  ASSERT_EQ(fast->width, 4);
  for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(Pixel(fast, x, 0), colours[x / 2]);
  // Bilinear: the last source row and column are blended with themselves.
  auto smooth = BilinearScalePixmap(src, 2, 2, nullptr);
  EXPECT_EQ(Pixel(smooth, 0, 0), colours[0]);
  // Column 3 samples x = 1.5, whose right neighbour is clamped to column 1, so green stays
  // unmixed.
  EXPECT_EQ(Pixel(smooth, 3, 0), colours[1]);
  EXPECT_EQ(Pixel(smooth, 3, 3), colours[3]);
  EXPECT_EQ(Pixel(smooth, 2, 2), colours[3]);
  EXPECT_EQ(Pixel(smooth, 1, 0), 0xFF007F7Fu);  // half red, half green, truncated
}

TEST_F(RGBATransforms, EdgeNextToTransparencyKeepsItsColour) {
  auto src = TPixmap::Create(2, 2, PF_RGBA8888);
  src->ClearPixels(0);
  src->WritePixel(0, 0, 0xFF0000FFu);
  // Output (1, 1) samples (0.5, 0.5), where each neighbour weighs a quarter. Averaging the colour
  // with the three clear pixels would have darkened red to 0x3F.
  auto out = RGBATransform->BilinearScale(src, 2, 2, nullptr);
  EXPECT_EQ(Pixel(out, 1, 1), 0x3F0000FFu);  // pure red, alpha 255/4 truncated
}

TEST_F(RGBATransforms, DegenerateResultsAreNewClearedPixmaps) {
  auto src = RandomRGBA(40, 40, 1);
  for (auto* t : {RGBATransform.get(), RGBATransformFP.get()}) {
    // 40 * 0.005 = 0.2 leaves no usable picture; both variants answer with a clear 2 x 2 pixmap
    // and not with the source.
    auto out = t->FastScale(src, 0.005, 0.005, nullptr);
    ASSERT_NE(out, src);
    EXPECT_EQ(out->width, 2);
    EXPECT_EQ(out->height, 2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Pixel(out, i % 2, i / 2), 0u);
  }
  EXPECT_NE(RGBATransform->BilinearRotateScale(src, 30, 0.01, nullptr), src);
}

TEST_F(RGBATransforms, FixedPointScaleMatchesItsTwin) {
  auto src = RandomRGBA(17, 11, 9);
  for (const double f : {0.5, 0.73, 1.0, 2.25}) {
    auto out = RGBATransformFP->FastScale(src, f, f, nullptr);
    // The step is a truncated 16.16 fixed-point number: for 0.73 it is 89775, and column 12 reads
    // (12 * 89775) >> 16 = 16.
    const int32_t step = static_cast<int32_t>(65536 / f);
    const int32_t w = static_cast<int32_t>(std::ceil(17 * f)),
                  h = static_cast<int32_t>(std::ceil(11 * f));
    std::vector<std::vector<Rgba>> want(h, std::vector<Rgba>(w));
    for (int32_t j = 0; j < h; ++j)
      for (int32_t i = 0; i < w; ++i) {
        const int64_t x = (int64_t(i) * step) >> 16, y = (int64_t(j) * step) >> 16;
        if (x < 17 && y < 11)
          want[j][i] = At(*src, static_cast<int32_t>(x), static_cast<int32_t>(y));
      }
    ExpectPixelsEqual(out, want, "fixed-point scale");
  }
}

TEST_F(RGBATransforms, FlipsMirror) {
  auto row = TPixmap::Create(3, 2, PF_RGBA8888);
  // Each pixel gets a value of its own, from 0x01010101 to 0x06060606, so a misplaced one shows.
  for (int i = 0; i < 6; ++i) row->WritePixel(i % 3, i / 3, 0x01010101u * (i + 1));
  auto x = XFlipPixmap(row, nullptr);
  EXPECT_EQ(Pixel(x, 0, 0), Pixel(row, 2, 0));
  EXPECT_EQ(Pixel(x, 1, 1), Pixel(row, 1, 1));
  EXPECT_EQ(Pixel(x, 2, 1), Pixel(row, 0, 1));
  auto y = YFlipPixmap(row, nullptr);
  EXPECT_EQ(Pixel(y, 0, 0), Pixel(row, 0, 1));
  EXPECT_EQ(Pixel(y, 2, 1), Pixel(row, 2, 0));
  auto bgra = TPixmap::Create(3, 2, PF_BGRA8888);
  // The free functions answer a BGRA source with null, whereas the transform's own method raises
  // an error for a wrong format.
  EXPECT_EQ(XFlipPixmap(bgra, nullptr), nullptr);
  EXPECT_EQ(FastScalePixmap(bgra, 2, 2, nullptr), nullptr);
}

TEST_F(RGBATransforms, DestinationsAreCheckedAndNeverTheSource) {
  auto src = RandomRGBA(8, 8, 2);
  const auto expectError = [](auto&& call, const char* text) {
    try {
      call();
      ADD_FAILURE() << "no error for " << text;
    } catch (const TRuntimeError& e) {
      EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << e.what();
    }
  };
  expectError([&] { RGBATransform->FastScale(src, 2, 2, TPixmap::Create(15, 16, PF_RGBA8888)); },
              "FastScale Destination smaller");
  expectError([&] { RGBATransform->XFlip(src, src); }, "XFlip Destination overlaps Source");
  // The window is a different object on the same bytes, so comparing references would miss this
  // overlap.
  expectError([&] { RGBATransform->FastScale(src, 1, 1, src->Window(0, 0, 8, 8)); }, "overlaps");
  expectError([&] { RGBATransform->BilinearScale(TPixmap::Create(4, 4, PF_A8), 2, 2, nullptr); },
              "TPixmapTransform_RGBA_normal/BilinearScale Pixmap.format<>PF_RGBA8888!");
  // Back to back in one block, as an arena hands them out: a corner window of
  // the first pixmap ends where the second begins.
  std::vector<uint8_t> block(64 + 16, 0x33);
  auto first = TPixmap::CreateStatic(block.data(), 4, 4, 16, PF_RGBA8888);
  auto next = TPixmap::CreateStatic(block.data() + 64, 2, 2, 8, PF_RGBA8888);
  first->WritePixel(3, 2, 0xFF0000FFu);
  // The window starts at byte 2 * 16 + 8 = 40 and its last pixel ends at 64, where next begins.
  // Counting two full rows from 40 would reach 72 and wrongly report an overlap.
  auto flipped = RGBATransform->XFlip(first->Window(2, 2, 2, 2), next);
  EXPECT_EQ(Pixel(flipped, 0, 0), 0xFF0000FFu);
  auto big = TPixmap::Create(20, 20, PF_RGBA8888);
  big->ClearPixels(0xFFFFFFFFu);
  auto out = RGBATransform->FastScale(src, 2, 2, big);
  EXPECT_EQ(out, big);
  EXPECT_EQ(Pixel(big, 0, 0), Pixel(src, 0, 0));
  EXPECT_EQ(Pixel(big, 19, 19), 0u);  // cleared beyond the result
}
