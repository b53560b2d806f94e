// The halving with the bilinear scale after it in one pass, against the two
// passes run one after the other: the same bytes at every processor level,
// into a new pixmap, a larger one and in place over the source.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/runtime_error.h"
#include "raster/halving.h"
#include "raster/pixmap_transforms.h"
#include "raster/raster_transforms_init.h"
#include "support/at_cpu_level.h"

namespace {

// Noisy pixels; with `transparent` a quarter of them and a block of the
// upper left corner transparent, so corners of every kind meet.
TPixmapRef Noisy(int32_t w, int32_t h, bool transparent, uint32_t seed) {
  auto p = TPixmap::Create(w, h, PF_RGBA8888);
  std::mt19937 rng(seed);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* px = p->PixelPtr(x, y);
      for (int c = 0; c < 4; ++c) px[c] = static_cast<uint8_t>(rng());
      px[3] |= 4;  // halves stay opaque unless made transparent below
      if (transparent && (rng() % 4 == 0 || (x < w / 3 && y < h / 3))) px[3] = 0;
    }
  return p;
}

int32_t Differences(const TPixmapRef& got, const TPixmapRef& want, int32_t width, int32_t height) {
  int32_t bad = 0;
  for (int32_t y = 0; y < height; ++y)
    bad +=
        std::memcmp(got->PixelPtr(0, y), want->PixelPtr(0, y), static_cast<size_t>(width) * 4) != 0;
  return bad;
}

class HalveScaleAtLevel : public AtCpuLevel<> {
 protected:
  void SetUp() override {
    AtCpuLevel<>::SetUp();
    InitRasterTransforms();
  }
};
INSTANTIATE_AT_EVERY_CPU_LEVEL(HalveScaleAtLevel);

}  // namespace

TEST_P(HalveScaleAtLevel, TheBytesOfTheTwoPasses) {
  // Odd sides, halves of a width not a multiple of four, scales just under 1
  // (the export's), between, near a half, unequal and above 1.
  const std::pair<int32_t, int32_t> sizes[] = {{37, 29}, {18, 12}, {9, 7}, {83, 6}};
  const std::pair<double, double> scales[] = {
      {0.9998, 0.9998}, {0.6, 0.6}, {0.5005, 0.5005}, {0.75, 0.9}, {1.7, 1.3}};
  for (const auto& [w, h] : sizes)
    for (const bool transparent : {false, true})
      for (const auto& [sx, sy] : scales) {
        const std::string what = std::to_string(w) + " x " + std::to_string(h) + " at " +
                                 std::to_string(sx) + ", " + std::to_string(sy) +
                                 (transparent ? " transparent" : " opaque");
        const TPixmapRef src = Noisy(w, h, transparent, static_cast<uint32_t>(w * h));
        const TPixmapRef want =
            BilinearScalePixmap(HalveRGBAPixmapFast(src, nullptr), sx, sy, nullptr);
        const TPixmapRef got = HalveBilinearScalePixmap(src, sx, sy, nullptr);
        ASSERT_EQ(got->width, want->width) << what;
        ASSERT_EQ(got->height, want->height) << what;
        EXPECT_EQ(Differences(got, want, want->width, want->height), 0) << what;
        // A larger destination full of other bytes is cleared past the result.
        auto larger = TPixmap::Create(want->width + 3, want->height + 2, PF_RGBA8888);
        larger->ClearPixels(0xFFFFFFFFu);
        HalveBilinearScalePixmap(src, sx, sy, larger);
        EXPECT_EQ(Differences(larger, want, want->width, want->height), 0) << what;
        EXPECT_EQ(larger->ReadPixel(want->width + 2, 0), 0u) << what;
        EXPECT_EQ(larger->ReadPixel(0, want->height + 1), 0u) << what;
        if (sy > 1) continue;
        // In place: the result over the source's first rows, as the export
        // writes it over the page.
        std::vector<uint8_t> block(static_cast<size_t>(src->pitch) * h);
        std::memcpy(block.data(), src->pixels, block.size());
        auto page = TPixmap::CreateStatic(block.data(), w, h, src->pitch, PF_RGBA8888);
        auto over = TPixmap::CreateStatic(block.data(), want->width, want->height, want->width * 4,
                                          PF_RGBA8888);
        EXPECT_EQ(HalveBilinearScalePixmap(page, sx, sy, over), over) << what;
        EXPECT_EQ(Differences(over, want, want->width, want->height), 0) << what;
      }
}

TEST(HalveScale, DegenerateSizesAndOverlapsAsTheTwoPasses) {
  InitRasterTransforms();
  // Nothing left after the halving: the cleared 2 x 2 of the scale.
  const TPixmapRef tiny = HalveBilinearScalePixmap(Noisy(1, 9, false, 3), 0.8, 0.8, nullptr);
  ASSERT_EQ(tiny->width, 2);
  EXPECT_EQ(tiny->ReadPixel(1, 1), 0u);
  // A destination over the source other than in place is refused.
  const TPixmapRef src = Noisy(20, 20, false, 5);
  try {
    HalveBilinearScalePixmap(src, 0.9, 0.9, src->Window(2, 0, 9, 9));
    FAIL() << "an overlapping destination was taken";
  } catch (const TRuntimeError& e) {
    EXPECT_NE(std::string(e.what()).find("Destination overlaps Source"), std::string::npos);
  }
  // Above 1 vertically the result would overtake the rows it reads.
  EXPECT_THROW(HalveBilinearScalePixmap(src, 0.9, 1.5, src->Window(0, 0, 10, 15)), TRuntimeError);
}
