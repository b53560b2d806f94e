/*
 * Checks the routines that halve and double pixmaps by comparing their output with values worked
 * out again in plain integer arithmetic. A null destination asks a routine to make its own result.
 * The cases cover truncation, odd sizes, writing over the source, the refusal of unsuitable
 * destinations and the function pointers set at start-up. Only the weighted filter uses the
 * parameterised fixture, so it alone is repeated at each processor level.
 */
#include "raster/halving.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <tuple>

#include "platform/runtime_error.h"
#include "raster/raster_transforms_init.h"
#include "raster_test_util.h"
#include "support/at_cpu_level.h"

namespace {

uint8_t Byte(const TPixmapRef& p, int32_t x, int32_t y, int c = 0) {
  return p->PixelPtr(x, y)[c];
}

// The kernels with processor forms run at every level against the twin.
class HalvingAtLevel : public AtCpuLevel<> {};
INSTANTIATE_AT_EVERY_CPU_LEVEL(HalvingAtLevel);

}  // namespace

// An odd last row or column has no partner and is dropped: 5 x 3 gives 2 x 1, and 37 x 22 gives 18
// x 11.
TEST(Halving, BoxAveragesMatchTheTwin) {
  for (const int32_t format : {PF_RGBA8888, PF_A8}) {
    for (const auto size :
         {std::pair{64, 64}, std::pair{128, 128}, std::pair{5, 3}, std::pair{37, 22}}) {
      auto src = RandomBytes(size.first, size.second, format, 31);
      auto out =
          format == PF_A8 ? HalveApixmapFast(src, nullptr) : HalveRGBAPixmapFast(src, nullptr);
      ASSERT_EQ(out->width, size.first / 2);
      ASSERT_EQ(out->height, size.second / 2);
      const int bytes = BytesPerPixel(format);
      int bad = 0;
      for (int32_t y = 0; y < out->height; ++y)
        for (int32_t x = 0; x < out->width; ++x)
          for (int c = 0; c < bytes; ++c) {
            // Each byte is promoted to int, so the largest sum, 4 * 255 = 1020, cannot wrap. The
            // division truncates: a sum of 7 gives 1.
            const int sum = Byte(src, 2 * x, 2 * y, c) + Byte(src, 2 * x + 1, 2 * y, c) +
                            Byte(src, 2 * x, 2 * y + 1, c) + Byte(src, 2 * x + 1, 2 * y + 1, c);
            bad += Byte(out, x, y, c) != sum / 4;
          }
      EXPECT_EQ(bad, 0) << format << " " << size.first << "x" << size.second;
    }
  }
  auto a8 = RandomBytes(37, 22, PF_A8, 5);
  auto fast = HalveApixmapFast(a8, nullptr), plain = HalveApixmap(a8, nullptr);
  for (int32_t y = 0; y < fast->height; ++y)
    for (int32_t x = 0; x < fast->width; ++x) EXPECT_EQ(Byte(fast, x, y), Byte(plain, x, y));
}

TEST(Halving, InPlaceOverTheSourceGivesTheSameBytes) {
  for (const auto& size : {std::pair{37, 23}, std::pair{64, 9}, std::pair{3, 2}}) {
    auto src = RandomBytes(size.first, size.second, PF_RGBA8888, 17);
    // The expected result has to be made first, because the in-place run overwrites the source it
    // is computed from.
    auto want = HalveRGBAPixmapFast(src, nullptr);
    // The half packed over the start of the source, as in an arena.
    auto inPlace =
        TPixmap::CreateStatic(src->pixels, want->width, want->height, want->width * 4, PF_RGBA8888);
    // Output rows are shorter than source rows and use up two of them each, so writes trail the
    // reads. On row 0 both start at the same byte, so a step must load its pixels before it stores
    // their average.
    HalveRGBAPixmapFast(src, inPlace);
    int bad = 0;
    for (int32_t y = 0; y < want->height; ++y)
      for (int32_t x = 0; x < want->width; ++x)
        bad += inPlace->ReadPixel(x, y) != want->ReadPixel(x, y);
    EXPECT_EQ(bad, 0) << size.first << "x" << size.second;
  }
}

TEST(Halving, ColourAndAlphaAverageAlike) {
  auto src = TPixmap::Create(2, 2, PF_RGBA8888);
  src->ClearPixels(0);
  src->WritePixel(0, 0, 0xFF0000FFu);
  // One pixel of four is set, so its 255s become 255 / 4 = 63 = 0x3F. Colour is not weighted by
  // alpha; a weighted average would have kept red at 0xFF.
  EXPECT_EQ(HalveRGBAPixmapFast(src, nullptr)->ReadPixel(0, 0), 0x3F00003Fu);
  auto a8 = TPixmap::Create(4, 2, PF_A8);
  a8->ClearPixels(0);
  a8->pixels[0] = a8->pixels[1] = a8->pixels[a8->pitch] = 255;
  // The tint's own alpha of 0x80 does not reach the result: alpha is the averaged coverage, and
  // the colour is written even where coverage is zero.
  auto tinted = HalveApixmapToRGBA(a8, 0x80332211u, nullptr);
  EXPECT_EQ(tinted->format, PF_RGBA8888);
  EXPECT_EQ(tinted->ReadPixel(0, 0), 0xBF332211u);  // 765 / 4 = 191
  EXPECT_EQ(tinted->ReadPixel(1, 0), 0x00332211u);
}

TEST(Halving, InkOverPaperMatchesItsTwinForEveryPair) {
  // Uniform 2 x 2 blocks, one per (ink, paper) pair.
  auto ink = TPixmap::Create(512, 512, PF_A8), paper = TPixmap::Create(512, 512, PF_A8);
  // x / 2 and y / 2 make each block uniform, so averaging leaves the value unchanged and output
  // pixel (i, p) tests exactly ink i over paper p.
  for (int32_t y = 0; y < 512; ++y)
    for (int32_t x = 0; x < 512; ++x) *ink->PixelPtr(x, y) = x / 2, *paper->PixelPtr(x, y) = y / 2;
  auto out = HalveApixmapPairToRGBA(ink, paper, nullptr);
  // Divides by 255, rounding down, for products up to 255 * 255: 254 gives 0, 255 gives 1 and
  // 65025 gives 255.
  const auto q = [](int t) { return (t + (t >> 8) + 1) >> 8; };
  int bad = 0;
  for (int p = 0; p < 256; ++p)
    for (int i = 0; i < 256; ++i) {
      // t is what the ink lets through. Ink 128 over paper 255 gives t = 127, alpha 255 and grey
      // 255 * 127 / 255 = 127; over paper 0 it gives alpha 128 and grey 0.
      const int t = 255 - i, alpha = 255 - q(t * (255 - p));
      // Dividing by alpha makes the grey unpremultiplied; the pair with no ink and no paper has
      // alpha 0 and must skip the division.
      const int grey = alpha > 0 ? q(255 * p) * t / alpha : 0;
      const uint8_t* px = out->PixelPtr(i, p);
      bad += px[0] != grey || px[1] != grey || px[2] != grey || px[3] != alpha;
    }
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(out->ReadPixel(255, 0), 0xFF000000u);  // ink: opaque black
  EXPECT_EQ(out->ReadPixel(0, 255), 0xFFFFFFFFu);  // paper only: opaque white
  EXPECT_EQ(out->ReadPixel(0, 0), 0u);             // neither: transparent
}

TEST(Halving, DoublingReplicates) {
  auto one = TPixmap::Create(1, 1, PF_A8);
  one->pixels[0] = 77;
  auto two = DoubleApixmap(one, nullptr);
  ASSERT_EQ(two->width, 2);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Byte(two, i % 2, i / 2), 77);
  auto src = RandomBytes(3, 2, PF_BGRA8888, 4);
  auto big = DoublePixmap(src, nullptr);
  EXPECT_EQ(big->format, PF_BGRA8888);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(big->ReadPixel(x, y), src->ReadPixel(x / 2, y / 2));
}

TEST(Halving, ThumbnailSamplesAndHidesMaskedPixels) {
  auto tile = RandomBytes(64, 64, PF_RGBA8888, 8);
  auto mask = TPixmap::Create(64, 64, PF_A8);
  mask->ClearPixels(0);
  *mask->PixelPtr(2, 2) = 255;
  *mask->PixelPtr(4, 0) = 100;
  auto dst = TPixmap::Create(32, 32, PF_RGBA8888);
  // The thumbnail takes the top-left pixel of each 2 x 2 block without averaging, so mask pixel
  // (2, 2) governs output (1, 1) and (4, 0) governs (2, 0).
  MakeThumbnailTilePixmap(tile, mask, dst);
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x) {
      const uint8_t* t = tile->PixelPtr(2 * x, 2 * y);
      const uint8_t* d = dst->PixelPtr(x, y);
      // The mask caps alpha rather than scaling it: 100 leaves alpha at most 155, and 255 forces
      // it to 0.
      const int limit = 255 - *mask->PixelPtr(2 * x, 2 * y);
      ASSERT_EQ(d[0], t[0]);
      ASSERT_EQ(d[3], std::min<int>(t[3], limit)) << x << "," << y;
    }
  EXPECT_EQ(Byte(dst, 1, 1, 3), 0);
  ExpectErrorContaining(
      [&] { MakeThumbnailTilePixmap(tile, mask, TPixmap::Create(20, 20, PF_RGBA8888)); },
      "F:MakeThumbnailTilePixmap wrong pixmap widths!");
}

TEST_P(HalvingAtLevel, WeightedFilterShiftsBySubPixelWeights) {
  const double weights[][4] = {{1, 0, 0, 0},
                               {0.5, 0.5, 0.5, 0.5},
                               {0.3, 0.2, 0.4, 0.1},
                               {0.0625, 0.1875, 0.1875, 0.5625},
                               {0.6, 0.2, 0.1, 0.1},
                               {0.1, 0.7, 0.1, 0.1},
                               {0.05, 0.05, 0.85, 0.05},
                               {0.99999, 0.99999, 0.99999, 0.99999},
                               {1, 1, 1, 1}};
  // Rows padded as a pixmap's own and, by allocating wider, padded further.
  for (const auto& [width, height, wider] :
       {std::tuple{9, 7, 0}, std::tuple{5, 6, 0}, std::tuple{23, 5, 0}, std::tuple{40, 4, 0},
        std::tuple{52, 70, 0}, std::tuple{13, 9, 8}})
    for (const auto& w : weights) {
      auto src = RandomBytes(width + wider, height, PF_A8, 12);
      auto dst = TPixmap::Create(width + wider, height, PF_A8);
      // The fill exposes stray writes: the first row, the first column and the bytes from width to
      // the pitch must still hold 0xEE.
      std::memset(dst->pixels, 0xEE, size_t(dst->ByteSize()));
      // The weights apply to the pixel itself, its left neighbour, the one above and the one above
      // left, which is why row 0 and column 0 get no output. One pitch serves both pixmaps, so
      // they are created equally wide.
      WeightedAlphaFilter2x2(src->pixels, dst->pixels, width, height, src->pitch, w[0], w[1], w[2],
                             w[3]);
      for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < dst->pitch; ++x) {
          if (x == 0 || y == 0 || x >= width) {
            EXPECT_EQ(Byte(dst, x, y), 0xEE);
            continue;
          }
          // Weights become 16-bit fractions by truncation: 0.3 * 65536 = 19660.8 becomes 19660.
          // Rounding here could give other bytes.
          const uint32_t W[4] = {uint32_t(int(w[0] * 65536)), uint32_t(int(w[1] * 65536)),
                                 uint32_t(int(w[2] * 65536)), uint32_t(int(w[3] * 65536))};
          const uint32_t v = (W[0] * Byte(src, x, y) + W[1] * Byte(src, x - 1, y) +
                              W[2] * Byte(src, x, y - 1) + W[3] * Byte(src, x - 1, y - 1)) >>
                             16;
          EXPECT_EQ(Byte(dst, x, y), std::min<uint32_t>(v, 255)) << width << " " << x << "," << y;
        }
    }
  auto full = TPixmap::Create(4, 4, PF_A8);
  full->ClearPixels(255);
  auto out = TPixmap::Create(4, 4, PF_A8);
  // 4 * 0.5 * 255 = 510 must saturate at 255 instead of wrapping to 254.
  WeightedAlphaFilter2x2(full->pixels, out->pixels, 4, 4, 4, 0.5, 0.5, 0.5, 0.5);
  EXPECT_EQ(Byte(out, 3, 3), 255);
}

TEST(Halving, GivenDestinationsAreChecked) {
  auto src = RandomBytes(8, 8, PF_RGBA8888, 1);
  // Halving 8 x 8 needs 4 x 4, so a width of 3 is refused. The next two cases fail on the format
  // and on a height of 15 where doubling needs 16.
  ExpectErrorContaining([&] { HalveRGBAPixmapFast(src, TPixmap::Create(3, 4, PF_RGBA8888)); },
                        "F:HalveRGBAPixmapFast");
  ExpectErrorContaining(
      [&] { HalveApixmapFast(RandomBytes(8, 8, PF_A8, 1), TPixmap::Create(4, 4, PF_RGBA8888)); },
      "F:HalveApixmapFast");
  ExpectErrorContaining([&] { DoublePixmap(src, TPixmap::Create(16, 15, PF_RGBA8888)); },
                        "F:DoublePixmap");
  auto window = TPixmap::Create(10, 10, PF_RGBA8888)->Window(2, 2, 4, 4);
  EXPECT_EQ(HalveRGBAPixmapFast(src, window), window);  // a window into a larger pixmap is fine
}

TEST(Halving, FunctionGlobalsAreInstalledAtStartUp) {
  // This call sets the function pointers, so code that goes through them has to run after it.
  InitRasterTransforms();
  EXPECT_EQ(HalveRGBAPixmapFunc, &HalveRGBAPixmapFast);
  EXPECT_EQ(HalveApixmapFunc, &HalveApixmapFast);
  auto out = HalveRGBAPixmapFunc(RandomBytes(64, 64, PF_RGBA8888, 2), nullptr);
  EXPECT_EQ(out->width, 32);
}
