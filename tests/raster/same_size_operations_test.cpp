/*
 * Checks the operations that combine pixmaps of equal size: recolouring, erasing through a mask,
 * and pasting coverage or colour with opacity. The fixture initialises compositing and then
 * borrows the shared writer, through which the tests make their calls. Small cases use hand-worked
 * numbers, while two larger ones run through every pair of byte values and compare with a plain
 * calculation done pixel by pixel. The coverage paste is repeated at each processor level, since
 * its result must not depend on which kernel runs.
 */
#include "raster/same_size_operations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/runtime_error.h"
#include "raster/compositor_pastes.h"
#include "raster/raster_compositing.h"
#include "raster_test_util.h"
#include "support/at_cpu_level.h"

// InitRasterCompositing has to come before the pointer is fetched. The pointer is borrowed, so the
// tests must not delete it. GoogleTest builds a new fixture for each test, so the generator
// restarts from 5 and the random pixels do not depend on which tests ran earlier.
class SameSizeOperations : public ::testing::Test {
 protected:
  void SetUp() override {
    InitRasterCompositing();
    w = SameSizePixmapsWriter.get();
  }
  TPixmapsSameSizeWrite* w = nullptr;
  std::mt19937 rng{5};
};

// The kernels with processor forms run at every level against the twin.
class SameSizeOperationsAtLevel : public AtCpuLevel<SameSizeOperations> {};
INSTANTIATE_AT_EVERY_CPU_LEVEL(SameSizeOperationsAtLevel);

TEST_F(SameSizeOperations, ColorizeAndColorizeSelection) {
  auto p = MakeFilled(2, 2, PF_RGBA8888, 0x00102030u);
  w->Colorize(p, 0xAABBCC, 1);
  EXPECT_EQ(p->ReadPixel(1, 1), 0x00AABBCCu);  // locked: stays invisible
  // Without the lock an invisible pixel becomes fully opaque in the new colour, its alpha going
  // from 0 to 255.
  w->Colorize(p, 0xAABBCC, 0);
  EXPECT_EQ(p->ReadPixel(1, 1), 0xFFAABBCCu);
  auto q = MakeFilled(2, 1, PF_RGBA8888, 0xFF102030u);
  auto mask = MakeFilled(2, 1, PF_A8, 255);
  mask->pixels[1] = 0;
  w->ColorizeSelection(q, 0xAABBCC, mask, 0);
  EXPECT_EQ(q->ReadPixel(0, 0), 0xFFAABBCCu);
  EXPECT_EQ(q->ReadPixel(1, 0), 0xFF102030u);
  auto a = MakeFilled(1, 1, PF_A8, 100);
  // The alpha is combined as coverage over coverage: 255 x 128 scales to 128, leaving 127. Then
  // 127 x (255 - 100) scales to 77, so the result is 255 - 77 = 178.
  w->ColorizeSelection(a, 255, MakeFilled(1, 1, PF_A8, 128), 0);
  EXPECT_EQ(a->pixels[0], 255 - Q((255 - Q(255 * 128)) * 155));
}

TEST_F(SameSizeOperations, EraseWithAlphaPixelsKeepsColour) {
  auto p = MakeRandom(4, 4, PF_RGBA8888, rng), before = p->Copy();
  w->EraseWithAlphaPixels(p, MakeFilled(4, 4, PF_A8, 255));
  for (int i = 0; i < 16; i++) {
    EXPECT_EQ(p->pixels[4 * i + 3], 0);
    EXPECT_EQ(p->pixels[4 * i], before->pixels[4 * i]);
  }
  EXPECT_THROW(w->EraseWithAlphaPixels(p, MakeFilled(4, 3, PF_A8, 0)), TRuntimeError);
}

// The twin: alpha x (255 - m) / 255 in doubles, plus 1/256, rounded down:
// the value the program's x/255 step gives for byte products.
TEST_F(SameSizeOperations, ScaleAlphaByInverseMaskMatchesItsTwinForEveryPair) {
  // Column is the alpha and row the mask, so one 256 x 256 picture holds all 65536 pairs.
  auto p = MakeFilled(256, 256, PF_RGBA8888, 0), mask = MakeFilled(256, 256, PF_A8, 0);
  for (int y = 0; y < 256; y++)
    for (int x = 0; x < 256; x++) {
      p->WritePixel(x, y, 0x00112233u | uint32_t(x) << 24);
      *mask->PixelPtr(x, y) = uint8_t(y);
    }
  w->ScaleAlphaByInverseMask(p, mask);
  for (int y = 0; y < 256; y++)
    for (int x = 0; x < 256; x++) {
      // The added 1/256 cannot push a result up to the next whole number: the largest fraction is
      // 254/255, and the sum is still just below 1.
      const int expected = int(std::floor(x * (255.0 - y) / 255.0 + 1.0 / 256.0));
      ASSERT_EQ(p->PixelPtr(x, y)[3], expected) << x << "," << y;
      ASSERT_EQ(p->ReadPixel(x, y) & 0xFFFFFFu, 0x112233u);
    }
  EXPECT_THROW(w->ScaleAlphaByInverseMask(p, MakeFilled(4, 3, PF_A8, 0)), TRuntimeError);
}

TEST_F(SameSizeOperations, ColorizeWithTolerance) {
  auto source = MakeFilled(3, 1, PF_RGBA8888, 0xFF0A141Eu);  // (30, 20, 10)
  source->WritePixel(1, 0, 0xFF0A141Fu);                     // one step off
  source->WritePixel(2, 0, 0x000A141Eu);                     // transparent
  auto mask = MakeFilled(3, 1, PF_A8, 255);
  auto p = MakeFilled(3, 1, PF_RGBA8888, 0x80000000u);
  // With tolerance 0.0 just the exact colour matches. Pixel 0 turns white and keeps its own alpha
  // of 0x80, pixel 1 is one step off in red, and pixel 2 is passed over because its source is
  // transparent. The result is 1 when something matched and -1 when nothing did.
  EXPECT_EQ(w->ColorizeWithTolerance(p, source, 0xFFFFFF, 0x0A141E, 0.0, 1.0, mask), 1);
  EXPECT_EQ(p->ReadPixel(0, 0), 0x80FFFFFFu);
  EXPECT_EQ(p->ReadPixel(1, 0), 0x80000000u);
  EXPECT_EQ(p->ReadPixel(2, 0), 0x80000000u);
  EXPECT_EQ(w->ColorizeWithTolerance(p, source, 0xFFFFFF, 0xFFFFFF, 0.5, 1.0, mask), -1);
  // Pixel 0 is still white from the first call, so the target is cleared before the next one.
  p->ClearPixels(0x80000000u);
  // Tolerance 1.0 accepts even dark against white, yet the transparent source pixel stays
  // excluded. The 0.5 is the strength: a weight of 127 takes black to 0x7F, not to full white.
  EXPECT_EQ(w->ColorizeWithTolerance(p, source, 0xFFFFFF, 0xFFFFFF, 1.0, 0.5, mask), 1);
  EXPECT_EQ(p->ReadPixel(1, 0), 0x807F7F7Fu);  // w = q(127 x 255) = 127
  EXPECT_EQ(p->ReadPixel(2, 0), 0x80000000u);
}

TEST_F(SameSizeOperations, AlphaPasteByFormatPair) {
  auto bgra = MakeFilled(1, 1, PF_BGRA8888, 0);
  try {
    w->AlphaPaste(bgra, MakeFilled(1, 1, PF_A8, 0), 0);
    // Reached when no exception came, so that a missing error fails the test instead of passing
    // unnoticed.
    FAIL();
  } catch (const TRuntimeError& e) {
    EXPECT_STREQ(e.what(), "TPixmapSameSizeWrite/AlphaPaste TopPixmap format:2 code not defined!");
  }
  auto p = MakeFilled(1, 1, PF_RGBA8888, 0xFF000000u);
  w->AlphaPaste(p, MakeFilled(1, 1, PF_A8, 128), 0xFFFFFF);
  EXPECT_EQ(p->ReadPixel(0, 0), 0xFF808080u);
  w->AlphaPaste(bgra, MakeFilled(1, 1, PF_RGBA8888, 0xFF0000FFu), 0);
  EXPECT_EQ(bgra->ReadPixel(0, 0), 0xFFFF0000u);  // red lands in the third byte
}

// Coverage over a colour pixel, for every alpha and coverage byte (and rows
// of no coverage over only clear and opaque pixels): the pixel OverPixel
// makes; on a cleared pixmap AlphaPasteOntoClear gives what AlphaPaste gives.
TEST_P(SameSizeOperationsAtLevel, AlphaPasteOfCoverageMatchesOverPixelForEveryPair) {
  auto p = MakeFilled(256, 320, PF_RGBA8888, 0), top = MakeFilled(256, 320, PF_A8, 0);
  auto expected = MakeFilled(256, 320, PF_RGBA8888, 0);
  // These are the bytes of the colour 0x7FC412 from the lowest up, the order in which OverPixel is
  // given them.
  const uint32_t rgb[3] = {0x12, 0xC4, 0x7F};
  for (int y = 0; y < 320; y++)
    for (int x = 0; x < 256; x++) {
      // Rows past 255: clear and opaque pixels, in odd rows one in eight not.
      const uint32_t alpha = y < 256                       ? uint32_t(x)
                             : y % 2 && x % 8 == y / 2 % 8 ? 77
                             : (x / 3 + y) % 2             ? 255
                                                           : 0;
      const uint32_t coverage = y < 256 ? uint32_t(y) : 0;
      p->WritePixel(x, y, (rng() & 0xFFFFFFu) | alpha << 24);
      *top->PixelPtr(x, y) = uint8_t(coverage);
      // The expected pixel is copied and computed before AlphaPaste runs, as that call overwrites
      // p.
      expected->WritePixel(x, y, p->ReadPixel(x, y));
      OverPixel(expected->PixelPtr(x, y), coverage, rgb);
    }
  w->AlphaPaste(p, top, 0x7FC412);
  for (int y = 0; y < 320; y++)
    for (int x = 0; x < 256; x++)
      ASSERT_EQ(p->ReadPixel(x, y), expected->ReadPixel(x, y)) << x << "," << y;
  for (const int32_t format : {PF_RGBA8888, PF_A8}) {
    // One target starts at zero and the other full of random bytes. Equal results show that
    // AlphaPasteOntoClear replaces whatever was there and does not blend with it.
    auto cleared = MakeFilled(256, 320, format, 0), written = MakeRandom(256, 320, format, rng);
    w->AlphaPaste(cleared, top, 0x7FC412);
    w->AlphaPasteOntoClear(written, top, 0x7FC412);
    for (int y = 0; y < 320; y++)
      for (int x = 0; x < 256; x++)
        ASSERT_EQ(written->ReadPixel(x, y), cleared->ReadPixel(x, y)) << format << ":" << y;
  }
}

TEST_F(SameSizeOperations, GreyscaleMergeAndInvertedSelection) {
  auto b = MakeFilled(1, 1, PF_A8, 200), top = MakeFilled(1, 1, PF_A8, 90);
  w->AlphaPasteGreyscaleWithOpacity(b, 1.0, top, 0.0, nullptr);
  EXPECT_EQ(b->pixels[0], 200);
  // Opacity 0.5 becomes 127, and 127 x 200 scales to 99. The top has opacity 0.0 and adds nothing.
  w->AlphaPasteGreyscaleWithOpacity(b, 0.5, top, 0.0, nullptr);
  EXPECT_EQ(b->pixels[0], Q(127 * 200));
  auto c = MakeFilled(1, 1, PF_A8, 0);
  // A mask of 255 keeps the top's 90 out completely, even at full opacity.
  w->AlphaPasteGreyscaleWithOpacity(c, 1.0, top, 1.0, MakeFilled(1, 1, PF_A8, 255));
  EXPECT_EQ(c->pixels[0], 0);
  auto p = MakeFilled(1, 1, PF_RGBA8888, 0);
  // Full selection inverted is no coverage, so the alpha is 0, but the colour bytes are written
  // all the same.
  w->ColorizeWithInvertedSelection(p, MakeFilled(1, 1, PF_A8, 255), 0x123456);
  EXPECT_EQ(p->ReadPixel(0, 0), 0x00123456u);
  auto over = MakeFilled(1, 1, PF_BGRA8888, 0xFF000000u);
  // The colour argument has red lowest, and on a BGRA target that red goes to the third byte.
  // Unlike AlphaPaste above, this operation accepts an A8 top over BGRA.
  w->AlphaPasteWithOpacity(over, MakeFilled(1, 1, PF_A8, 255), 0x0000FF, 1.0);
  EXPECT_EQ(over->ReadPixel(0, 0), 0xFFFF0000u);
}
