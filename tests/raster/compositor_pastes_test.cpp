#include <gtest/gtest.h>

#include <random>

#include "platform/runtime_error.h"
#include "raster/raster_compositing.h"
#include "raster/stroke_compositor.h"
#include "raster_test_util.h"

// Over(s, S) from the rules, on one RGBA pixel.
static void TwinOver(uint8_t* p, int s, const int rgb[3], bool keepAlpha = false) {
  int b = p[3], a = 255 - Q((255 - s) * (255 - b));
  if (a > 0)
    for (int c = 0; c < 3; c++) p[c] = uint8_t((s * rgb[c] + Q(b * p[c]) * (255 - s)) / a);
  if (!keepAlpha) p[3] = uint8_t(a);
}

class CompositorPastes : public ::testing::Test {
 protected:
  void SetUp() override {
    InitRasterCompositing();
    w = PixmapsWriter.get();
  }
  TPixmapsWrite* w = nullptr;
  std::mt19937 rng{3};
};

TEST_F(CompositorPastes, CoverPasteByFormatPair) {
  auto a8 = MakeFilled(2, 2, PF_A8, 77);
  auto rgba = MakeFilled(4, 4, PF_RGBA8888, 0x11223344u);
  w->SetPixmapOnPixmap(rgba, 0, 0, a8, 1, 1);
  w->CoverPaste();
  EXPECT_EQ(rgba->ReadPixel(1, 1), 0x4D000000u);  // black with the tile's byte as alpha
  EXPECT_EQ(rgba->ReadPixel(0, 0), 0x11223344u);
  auto bgra = MakeFilled(2, 2, PF_BGRA8888, 0x80010203u);
  w->SetPixmapOnPixmap(rgba, 0, 0, bgra, 0, 0);
  w->CoverPaste();
  EXPECT_EQ(rgba->ReadPixel(0, 0), 0x80030201u);
  w->SetPixmapOnPixmap(a8, 0, 0, rgba, 0, 0);
  try {
    w->CoverPaste();
    FAIL();
  } catch (const TRuntimeError& e) {
    EXPECT_STREQ(e.what(), "PixmapWrite/CoverPaste BottomPixmap.format:2 <> TopPixmap.format:6");
  }
  EXPECT_EQ(w->ready, 0);
}

TEST_F(CompositorPastes, CoverPasteForSelectionCountsFullBytes) {
  auto bottom = MakeFilled(4, 4, PF_A8, 0);
  struct Case {
    int top;
    int size;
    int flag;
  };
  for (Case c : {Case{255, 4, -1}, Case{254, 4, -2}, Case{255, 2, 4}}) {
    w->SetPixmapOnPixmap(bottom, 0, 0, MakeFilled(c.size, c.size, PF_A8, uint32_t(c.top)), 0, 0);
    w->CoverPasteForSelection();
    EXPECT_EQ(w->extraFlag, c.flag) << c.top << " " << c.size;
  }
  w->CoverPasteForSelection();  // without ready: the flag is reset all the same
  EXPECT_EQ(w->extraFlag, 0);
}

TEST_F(CompositorPastes, AlphaPasteMatchesOverIncludingTheTransparentNudge) {
  auto bottom = MakeRandom(8, 8, PF_RGBA8888, rng), top = MakeRandom(8, 8, PF_RGBA8888, rng);
  auto want = bottom->Copy();
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++) {
      const uint8_t* t = top->PixelPtr(x, y);
      const int rgb[3] = {t[0], t[1], t[2]};
      TwinOver(want->PixelPtr(x, y), t[3], rgb);
    }
  w->SetPixmapOnPixmap(bottom, 0, 0, top, 0, 0);
  w->AlphaPaste();
  EXPECT_EQ(PixelBytes(bottom), PixelBytes(want));
  // alpha 0 on top: alpha kept, channels become q(B D) x 255 / B
  auto px = MakeFilled(1, 1, PF_RGBA8888, 0x80C86432u);
  w->SetPixmapOnPixmap(px, 0, 0, MakeFilled(1, 1, PF_RGBA8888, 0), 0, 0);
  w->AlphaPaste();
  const uint8_t* p = px->pixels;
  EXPECT_EQ(p[3], 128);
  EXPECT_EQ(p[0], Q(128 * 50) * 255 / 128);
  EXPECT_EQ(p[1], Q(128 * 100) * 255 / 128);
  EXPECT_EQ(p[2], Q(128 * 200) * 255 / 128);
  // A8 onto A8
  auto a = MakeFilled(1, 1, PF_A8, 100);
  w->SetPixmapOnPixmap(a, 0, 0, MakeFilled(1, 1, PF_A8, 100), 0, 0);
  w->AlphaPaste();
  EXPECT_EQ(a->pixels[0], 255 - Q(155 * 155));
}

// Pages are mostly full or empty top pixels over opaque paper: the pastes
// that skip or copy those must still equal the twin everywhere, for every
// pair of bottom and top alpha in the table, in runs and alone, with an RGBA
// or BGRA top, and for a colour with the top's alpha as cover.
TEST_F(CompositorPastes, OverOnFullAndEmptyRunsMatchesTheTwin) {
  const int alphas[] = {0, 1, 128, 254, 255};
  const int n = 5 * 5 * 3;  // each pair three times in a row
  auto bottom = MakeRandom(n, 2, PF_RGBA8888, rng), top = MakeRandom(n, 2, PF_RGBA8888, rng);
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < n; x++) {
      // Row 0 groups by top alpha (long runs), row 1 alternates.
      const int pair = y == 0 ? x / 3 : (x * 7) % 25;
      bottom->PixelPtr(x, y)[3] = uint8_t(alphas[pair % 5]);
      top->PixelPtr(x, y)[3] = uint8_t(alphas[pair / 5]);
    }
  for (int32_t topFormat : {PF_RGBA8888, PF_BGRA8888}) {
    top->format = topFormat;
    auto got = bottom->Copy(), want = bottom->Copy();
    for (int y = 0; y < 2; y++)
      for (int x = 0; x < n; x++) {
        const uint8_t* t = top->PixelPtr(x, y);
        const int rgb[3] = {t[topFormat == PF_RGBA8888 ? 0 : 2], t[1],
                            t[topFormat == PF_RGBA8888 ? 2 : 0]};
        TwinOver(want->PixelPtr(x, y), t[3], rgb);
      }
    w->SetPixmapOnPixmap(got, 0, 0, top, 0, 0);
    w->AlphaPaste();
    EXPECT_EQ(PixelBytes(got), PixelBytes(want)) << topFormat;
  }
  auto got = bottom->Copy(), want = bottom->Copy();
  const int colour[3] = {0x12, 0x34, 0x56};
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < n; x++) TwinOver(want->PixelPtr(x, y), top->PixelPtr(x, y)[3], colour);
  w->SetPixmapOnPixmap(got, 0, 0, top, 0, 0);
  w->ColorizeBottomPixmapByTopPixmap(0x563412);
  EXPECT_EQ(PixelBytes(got), PixelBytes(want));
}

TEST_F(CompositorPastes, MaskedAndLockedPastes) {
  auto bottom = MakeFilled(2, 1, PF_RGBA8888, 0x80000000u);  // black, alpha 128
  bottom->WritePixel(1, 0, 0x00000000u);
  auto white = MakeFilled(2, 1, PF_A8, 255);
  auto full = MakeFilled(2, 1, PF_A8, 255);
  w->SetPixmapOnPixmap(bottom, 0, 0, white, 0, 0);
  w->AlphaPasteAPixmap(1.0, 0xFFFFFF, full, 1);
  EXPECT_EQ(bottom->ReadPixel(0, 0), 0x80FFFFFFu);  // channels of full white, alpha kept
  EXPECT_EQ(bottom->ReadPixel(1, 0), 0x00000000u);  // transparent pixel untouched
  // mask 0 or opacity 0 leaves AlphaPasteB's bottom unchanged
  auto b2 = MakeRandom(4, 4, PF_RGBA8888, rng), before = b2->Copy();
  auto top = MakeRandom(4, 4, PF_RGBA8888, rng);
  w->SetPixmapOnPixmap(b2, 0, 0, top, 0, 0);
  w->AlphaPasteB(1.0, MakeFilled(4, 4, PF_A8, 0), 0);
  w->SetPixmapOnPixmap(b2, 0, 0, top, 0, 0);
  w->AlphaPasteB(0.0, MakeFilled(4, 4, PF_A8, 255), 0);
  EXPECT_EQ(PixelBytes(b2), PixelBytes(before));
  // AlphaPasteB against the twin, mask at bottom positions
  auto mask = MakeRandom(4, 4, PF_A8, rng);
  auto want = b2->Copy();
  auto small = MakeRandom(3, 3, PF_RGBA8888, rng);
  for (int y = 0; y < 3; y++)
    for (int x = 0; x < 3; x++) {
      const uint8_t* t = small->PixelPtr(x, y);
      uint8_t* p = want->PixelPtr(x + 1, y + 1);
      int s = Q(Q(191 * t[3]) * *mask->PixelPtr(x + 1, y + 1));
      const int rgb[3] = {t[0], t[1], t[2]};
      if (s) TwinOver(p, s, rgb);
    }
  w->SetPixmapOnPixmap(b2, 0, 0, small, 1, 1);
  w->AlphaPasteB(0.75, mask, 0);
  EXPECT_EQ(PixelBytes(b2), PixelBytes(want));
}

TEST_F(CompositorPastes, PasteMaskedPixmapCutsThePastedPart) {
  auto bottom = MakeFilled(2, 2, PF_RGBA8888, 0);
  auto top = MakeFilled(2, 2, PF_RGBA8888, 0xFF0000FFu);
  w->SetPixmapOnPixmap(bottom, 0, 0, top, 0, 0);
  w->PasteMaskedPixmap(MakeFilled(2, 2, PF_A8, 255), 1);
  EXPECT_EQ(bottom->ReadPixel(1, 1), 0xFF0000FFu);
  EXPECT_EQ(top->ReadPixel(1, 1), 0x000000FFu);
}

TEST_F(CompositorPastes, ColorizeOutsideSelection) {
  auto top = MakeFilled(2, 1, PF_A8, 0);
  auto pixmap = MakeFilled(2, 1, PF_RGBA8888, 0x40102030u);
  auto mask = MakeFilled(2, 1, PF_A8, 0);
  mask->pixels[1] = 255;
  auto opaque = MakeFilled(2, 1, PF_RGBA8888, 0xFF102030u);
  w->SetPixmapOnPixmap(pixmap, 0, 0, top, 0, 0);
  w->ColorizeOutsideSelection(pixmap, 0xAABBCC, mask);
  EXPECT_EQ(pixmap->ReadPixel(0, 0), 0xFFAABBCCu);  // mask 0: exactly the colour
  EXPECT_EQ(pixmap->ReadPixel(1, 0) >> 24, 0x40u);  // mask 255: alpha kept
  w->SetPixmapOnPixmap(opaque, 0, 0, top, 0, 0);
  w->ColorizeOutsideSelection(opaque, 0xAABBCC, mask);
  EXPECT_EQ(opaque->ReadPixel(1, 0), 0xFF102030u);  // opaque pixel keeps its colour
  w->SetPixmapOnPixmap(pixmap, 0, 0, top, 0, 0);
  EXPECT_THROW(w->ColorizeOutsideSelection(pixmap, 0, pixmap), TRuntimeError);
}

TEST_F(CompositorPastes, ClearNeverGoesNegativeAndColorizeUsesTopAlpha) {
  auto bottom = MakeFilled(2, 2, PF_RGBA8888, 0x50FFFFFFu);
  w->SetPixmapOnPixmap(bottom, 0, 0, MakeFilled(2, 2, PF_A8, 0x60), 0, 0);
  w->ClearBottomPixmapByTopPixmap();
  EXPECT_EQ(bottom->ReadPixel(0, 0), 0x00FFFFFFu);
  auto b = MakeFilled(1, 1, PF_RGBA8888, 0xFF000000u);
  w->SetPixmapOnPixmap(b, 0, 0, MakeFilled(1, 1, PF_RGBA8888, 0x80000000u), 0, 0);
  w->ColorizeBottomPixmapByTopPixmap(0xFFFFFF);
  EXPECT_EQ(b->ReadPixel(0, 0), 0xFF808080u);
}

// Reusing the overlap with another top (board flattening pastes a panel's
// border line that way) works for a pixmap of the same size; a smaller one
// is refused with the operation's name instead of being read past its end.
TEST_F(CompositorPastes, ReusedOverlapMustFitTheSwappedPixmaps) {
  auto bottom = MakeFilled(8, 8, PF_RGBA8888, 0);
  w->SetPixmapOnPixmap(bottom, 0, 0, MakeFilled(8, 8, PF_RGBA8888, 0x11223344u), 0, 0);
  w->CoverPaste();
  w->TopPixmap = MakeFilled(8, 8, PF_RGBA8888, 0xFF0000FFu);
  w->ready = 1;
  w->AlphaPaste();
  EXPECT_EQ(bottom->ReadPixel(7, 7), 0xFF0000FFu);
  struct Case {
    const char* op;
    bool swapBottom;
    int32_t (*run)(TPixmapsWrite&);
  };
  const Case cases[] = {
      {"PixmapWrite/CoverPaste", false, [](TPixmapsWrite& p) { return p.CoverPaste(); }},
      {"PixmapWriteOptimized/AlphaPaste", false, [](TPixmapsWrite& p) { return p.AlphaPaste(); }},
      {"PixmapWriteOptimized/AlphaPaste", true, [](TPixmapsWrite& p) { return p.AlphaPaste(); }},
      {"PixmapWriteOptimized/AlphaPasteB", false,
       [](TPixmapsWrite& p) { return p.AlphaPasteB(1, MakeFilled(8, 8, PF_A8, 255), 0); }},
  };
  for (const Case& c : cases) {
    w->SetPixmapOnPixmap(bottom, 0, 0, MakeFilled(8, 8, PF_RGBA8888, 0), 0, 0);
    (c.swapBottom ? w->BottomPixmap : w->TopPixmap) = MakeFilled(4, 4, PF_RGBA8888, 0);
    try {
      c.run(*w);
      ADD_FAILURE() << c.op;
    } catch (const TRuntimeError& e) {
      EXPECT_EQ(std::string(e.what()), std::string(c.op) + (c.swapBottom ? " Bottom" : " Top") +
                                           "Pixmap smaller than the overlap!");
    }
  }
}
