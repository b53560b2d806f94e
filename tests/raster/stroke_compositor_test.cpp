/*
 * Checks the dab operations of the shared pixmap writer in three ways: against a plain per-pixel
 * twin, against pinned numbers, and against each other where two forms must agree. Each check
 * places a dab with SetPixmapOnPixmap, which works out the overlap and raises ready, then makes
 * one draw or erase call, which uses that placement up. The stroke buffer carries coverage from
 * dab to dab, and blending starts from a copy of the tile taken before the stroke.
 * StrokeAlphaCurve is a global shared by the kernels and the twin, so both must see the same
 * curve.
 */
#include "raster/stroke_compositor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/runtime_error.h"
#include "raster/alpha_curves.h"
#include "raster/raster_compositing.h"
#include "raster_test_util.h"
#include "support/at_cpu_level.h"

class StrokeCompositor : public ::testing::Test {
 protected:
  void SetUp() override {
    InitRasterCompositing();
    // The twin test leaves this global on the last curve it tried. Without the reset, later tests
    // in the same process would get other numbers than the ones pinned for the linear curve.
    StrokeAlphaCurve = LinearAlphaCurve;
    w = PixmapsWriter.get();
  }
  TPixmapsWrite* w = nullptr;
};

// The kernels with processor forms run at every level against the twin.
class StrokeCompositorAtLevel : public AtCpuLevel<StrokeCompositor> {};
INSTANTIATE_AT_EVERY_CPU_LEVEL(StrokeCompositorAtLevel);

TEST_F(StrokeCompositor, OverlapGeometry) {
  auto bottom = MakeFilled(64, 64, PF_A8, 0);
  auto top = MakeFilled(10, 8, PF_A8, 0);
  struct Case {
    // x and y place the top; ready is the expected return. The overlap starts at (xb, yb) in the
    // bottom and at (xt, yt) in the top, and measures w by h.
    int x, y, ready, xb, yb, xt, yt, w, h;
  };
  // The bottom covers 100 to 163 on both axes. At x = 158 the 10-wide top keeps 164 - 158 = 6
  // columns; at x = 164 none are left, so the placement is refused.
  const Case cases[] = {
      {100, 100, 1, 0, 0, 0, 0, 10, 8},    // inside
      {90, 100, 0, 0, 0, 0, 0, 0, 0},      // left of
      {97, 98, 1, 0, 0, 3, 2, 7, 6},       // overhang top-left by (3, 2)
      {154, 156, 1, 54, 56, 0, 0, 10, 8},  // touching the right edge exactly
      {158, 100, 1, 58, 0, 0, 0, 6, 8},    // overhang right
      {164, 100, 0, 0, 0, 0, 0, 0, 0},     // right of
      {100, 164, 0, 0, 0, 0, 0, 0, 0},     // below
      {100, 92, 0, 0, 0, 0, 0, 0, 0},      // above
  };
  for (const Case& c : cases) {
    ASSERT_EQ(w->SetPixmapOnPixmap(bottom, 100, 100, top, c.x, c.y), c.ready) << c.x << "," << c.y;
    // The zeros in refused rows are filler: the area fields are not compared after a refusal.
    if (!c.ready) continue;
    EXPECT_EQ(w->xInsideBottomArea, c.xb);
    EXPECT_EQ(w->yInsideBottomArea, c.yb);
    EXPECT_EQ(w->xInsideTopArea, c.xt);
    EXPECT_EQ(w->yInsideTopArea, c.yt);
    EXPECT_EQ(w->widthOverlayed, c.w);
    EXPECT_EQ(w->heightOverlayed, c.h);
  }
}

// The twin: one pixel of a colour / greyscale / erase dab, from the rules.
struct TwinDab {
  // Opacity and its cap as whole numbers from 0 to 255, truncated rather than rounded.
  int o, cap;
  bool add;
  // returns false when the pixel is not processed; updates stroke and gives k
  bool Coverage(int dab, int mask, uint8_t& stroke, int& k) const {
    // Opacity is applied and reduced first, the mask second. The two separate roundings are part
    // of the expected result, so merging the products could shift a value by one.
    int v = Q(Q(o * StrokeAlphaCurve[dab]) * mask);
    if (add) {
      if (v == 0) return false;
      // The cap can also lower the stored coverage: with stroke 200, cap 153 and v 10, k is 153
      // and the stroke byte drops to it. The random stroke buffers reach this case.
      k = std::min(cap, stroke + v);
    } else {
      // Equal coverage is skipped too, so repeating the same dab leaves the pixel as it was.
      if (v <= stroke) return false;
      k = v;
    }
    stroke = uint8_t(k);
    return true;
  }
};

// Blends from old, the pixel before the stroke, and not from b. As k is the coverage of the whole
// stroke so far, each dab replaces the earlier result instead of stacking on it. With lock set, b
// keeps its own alpha.
static void TwinPaint(uint8_t* b, const uint8_t* old, int k, const int rgb[3], bool lock) {
  int a0 = old[3];
  if (k == 255 || a0 == 0) {
    for (int c = 0; c < 3; c++) b[c] = uint8_t(rgb[c]);
    if (!lock) b[3] = uint8_t(k);
  } else if (a0 == 255) {
    for (int c = 0; c < 3; c++) b[c] = uint8_t(Q(k * rgb[c] + old[c] * (255 - k)));
    if (!lock) b[3] = 255;
  } else {
    // The combined alpha of brush and old pixel. For k = 100 and a0 = 51 it is 255 - 155 * 204 /
    // 255 = 131. It stays a fraction until the colours are divided by it; truncating it sooner
    // would change them.
    double a = 255 - (255.0 - k) * (255 - a0) / 255;
    for (int c = 0; c < 3; c++)
      b[c] = uint8_t(std::trunc((k * rgb[c] + (a0 * old[c] / 255.0) * (255 - k)) / a));
    if (!lock) b[3] = uint8_t(std::trunc(a));
  }
}

enum Kind { PAINT, GREY, ERASE, ERASE_GREY };

// Random tiles, dabs wide enough for the vector path and narrow ones, rows
// wider than one chunk, placed over different edges (the last ones ending
// where the tile's memory does), every operation in both forms with and
// without the lock, at a partial opacity and at full opacity and cap (full
// coverage), against the twin.
TEST_P(StrokeCompositorAtLevel, DabOperationsMatchTwin) {
  // The fixed seed gives each processor level the same sequence, so a failure can be repeated.
  std::mt19937 rng(7);
  struct Placement {
    int tileW, tileH, dabW, dabH, dx, dy;
  };
  struct Opacities {
    double opacity, opacityMax;
  };
  // The second placement keeps 64 - 27 = 37 of 45 columns and 20 - 13 = 7 of 9 rows. The last dab
  // hangs over both sides, from -10 to 109, and so covers full tile rows.
  for (Placement pl : {Placement{16, 12, 9, 7, 11, -2}, Placement{64, 20, 45, 9, 27, 13},
                       Placement{70, 8, 50, 5, -3, 1}, Placement{150, 6, 140, 4, 10, 2},
                       Placement{100, 5, 120, 3, -10, 2}})
    for (Opacities op : {Opacities{0.8, 0.6}, Opacities{1.0, 1.0}})
      for (const int32_t* curve : {LinearAlphaCurve, SmoothAlphaCurve, StepAlphaCurve})
        for (Kind kind : {PAINT, GREY, ERASE, ERASE_GREY})
          for (bool add : {false, true})
            for (int lock : {0, 1}) {
              StrokeAlphaCurve = curve;
              const bool colour = kind == PAINT || kind == ERASE;
              const int fmt = colour ? PF_RGBA8888 : PF_A8;
              auto bottom = MakeRandom(pl.tileW, pl.tileH, fmt, rng);
              // Filled independently of bottom, so a kernel that blends from the current tile
              // instead of old gives different bytes.
              auto old = MakeRandom(pl.tileW, pl.tileH, fmt, rng);
              auto stroke = MakeRandom(pl.tileW, pl.tileH, PF_A8, rng);
              auto mask = MakeRandom(pl.tileW, pl.tileH, PF_A8, rng);
              auto dab = MakeRandom(pl.dabW, pl.dabH, PF_A8, rng);
              auto wantBottom = bottom->Copy();
              auto wantStroke = stroke->Copy();
              const double opacity = op.opacity, opacityMax = op.opacityMax;
              const int32_t color = 0x7F10C8F0;  // bits 24-31 ignored
              // The lowest byte of the colour is red: 0x10C8F0 gives F0, C8, 10.
              const int rgb[3] = {0xF0, 0xC8, 0x10};
              const int dx = pl.dx, dy = pl.dy;
              TwinDab twin{int(opacity * 255), int(opacityMax * 255), add};
              w->SetPixmapOnPixmap(bottom, 0, 0, dab, dx, dy);
              for (int y = 0; y < pl.dabH; y++)
                for (int x = 0; x < pl.dabW; x++) {
                  // Old, stroke and mask are addressed by tile position; only the dab uses its own
                  // coordinates.
                  int bx = x + dx, by = y + dy;
                  if (bx < 0 || by < 0 || bx >= pl.tileW || by >= pl.tileH) continue;
                  int k;
                  if (!twin.Coverage(*dab->PixelPtr(x, y), *mask->PixelPtr(bx, by),
                                     *wantStroke->PixelPtr(bx, by), k))
                    continue;
                  uint8_t* b = wantBottom->PixelPtr(bx, by);
                  const uint8_t* o = old->PixelPtr(bx, by);
                  if (kind == PAINT) TwinPaint(b, o, k, rgb, lock);
                  if (kind == GREY) *b = uint8_t(255 - Q((255 - k) * (255 - *o)));
                  // Erasing takes k's share from the old alpha and never raises the current one:
                  // old 200 with k = 100 gives 200 - 78 = 122, but a current alpha of 90 stays 90.
                  // Under the lock the pixel is kept, yet Coverage has already updated the stroke
                  // byte.
                  if (kind == ERASE && !lock)
                    b[3] = uint8_t(std::min(std::max(0, o[3] - Q(k * o[3])), int(b[3])));
                  if (kind == ERASE_GREY)
                    *b = uint8_t(std::min(std::max(0, *o - Q(k * *o)), int(*b)));
                }
              if (kind == PAINT && !add)
                w->DrawStroke_AlphaMax(stroke, old, opacity, color, mask, lock);
              if (kind == PAINT && add)
                w->DrawStroke_AlphaAdd(stroke, old, opacity, opacityMax, color, mask, lock);
              if (kind == GREY && !add) w->DrawStrokeGreyscale_AlphaMax(stroke, old, opacity, mask);
              if (kind == GREY && add)
                w->DrawStrokeGreyscale_AlphaAdd(stroke, old, opacity, opacityMax, mask);
              if (kind == ERASE && !add) w->EraseStroke_AlphaMax(stroke, old, opacity, mask, lock);
              if (kind == ERASE && add)
                w->EraseStroke_AlphaAdd(stroke, old, opacity, opacityMax, mask, lock);
              if (kind == ERASE_GREY && !add)
                w->EraseStrokeGreyscale_AlphaMax(stroke, old, opacity, mask);
              if (kind == ERASE_GREY && add)
                w->EraseStrokeGreyscale_AlphaAdd(stroke, old, opacity, opacityMax, mask);
              // Whole pixmaps are compared, so a write outside the overlap fails as well.
              ASSERT_EQ(PixelBytes(bottom), PixelBytes(wantBottom)) << kind << add << lock;
              ASSERT_EQ(PixelBytes(stroke), PixelBytes(wantStroke)) << kind << add << lock;
              EXPECT_EQ(w->ready, 0);
            }
}

TEST_F(StrokeCompositor, PinnedDabResults) {
  // The steps below build on one another: the stroke byte at (1, 1) goes from 0 to 128 and then to
  // 188, so their order matters.
  auto tile = MakeFilled(4, 4, PF_RGBA8888, 0xFF000000u);  // opaque black
  auto old = tile->Copy();
  auto stroke = MakeFilled(4, 4, PF_A8, 0);
  auto full = MakeFilled(4, 4, PF_A8, 255);
  auto dab = MakeFilled(1, 1, PF_A8, 128);
  // half coverage of white over opaque black: q(128 x 255) = 128
  w->SetPixmapOnPixmap(tile, 0, 0, dab, 1, 1);
  w->DrawStroke_AlphaMax(stroke, old, 1.0, 0xFFFFFF, full, 0);
  EXPECT_EQ(tile->ReadPixel(1, 1), 0xFF808080u);
  // a smaller second dab changes nothing in AlphaMax form
  auto weak = MakeFilled(1, 1, PF_A8, 60);
  w->SetPixmapOnPixmap(tile, 0, 0, weak, 1, 1);
  // Coverage 60 does not exceed the stored 128. The different colour would make a wrong write
  // visible.
  w->DrawStroke_AlphaMax(stroke, old, 1.0, 0x0000FF, full, 0);
  EXPECT_EQ(tile->ReadPixel(1, 1), 0xFF808080u);
  // ...and adds up to the cap in AlphaAdd form: min(200, 128 + 60) = 188
  w->SetPixmapOnPixmap(tile, 0, 0, weak, 1, 1);
  // The tiny addition keeps the product with 255 from landing just below 200 and truncating to
  // 199.
  w->DrawStroke_AlphaAdd(stroke, old, 1.0, 200 / 255.0 + 1e-9, 0xFFFFFF, full, 0);
  EXPECT_EQ(*stroke->PixelPtr(1, 1), 188);
  // opacityMax 0 changes neither pixel nor stroke byte, and consumes ready
  w->SetPixmapOnPixmap(tile, 0, 0, weak, 1, 1);
  // The twin's rule would give min(0, 188 + 60) = 0 and clear the stroke byte. A zero cap is
  // expected to leave everything alone instead, which is why it is pinned here and not among the
  // twin's opacities.
  w->DrawStroke_AlphaAdd(stroke, old, 1.0, 0.0, 0x000000, full, 0);
  EXPECT_EQ(*stroke->PixelPtr(1, 1), 188);
  EXPECT_EQ(w->ready, 0);
  // k = 100 over a transparent pixel: the brush colour with alpha 100
  auto clear = MakeFilled(2, 2, PF_RGBA8888, 0);
  auto clearOld = clear->Copy();
  auto s2 = MakeFilled(2, 2, PF_A8, 0);
  auto d100 = MakeFilled(1, 1, PF_A8, 100);
  w->SetPixmapOnPixmap(clear, 0, 0, d100, 0, 0);
  w->DrawStroke_AlphaMax(s2, clearOld, 1.0, 0x332211, MakeFilled(2, 2, PF_A8, 255), 0);
  EXPECT_EQ(clear->ReadPixel(0, 0), 0x64332211u);
  // with no ready flag nothing happens
  w->DrawStroke_AlphaMax(s2, clearOld, 1.0, 0x0, full, 0);
  EXPECT_EQ(clear->ReadPixel(0, 0), 0x64332211u);
}

// At k = 255 the alpha 0xC8 falls to 0, while the colour bytes stay behind under the transparent
// pixel.
TEST_F(StrokeCompositor, ErasingFullyKeepsColourChannels) {
  auto tile = MakeFilled(2, 2, PF_RGBA8888, 0xC8102030u);
  auto old = tile->Copy();
  auto stroke = MakeFilled(2, 2, PF_A8, 0);
  w->SetPixmapOnPixmap(tile, 0, 0, MakeFilled(2, 2, PF_A8, 255), 0, 0);
  w->EraseStroke_AlphaMax(stroke, old, 1.0, MakeFilled(2, 2, PF_A8, 255), 0);
  EXPECT_EQ(tile->ReadPixel(1, 1), 0x00102030u);
}

TEST_F(StrokeCompositor, SplineStrokeChecksFormatsInOrder) {
  auto a8 = MakeFilled(4, 4, PF_A8, 0), rgba = MakeFilled(4, 4, PF_RGBA8888, 0);
  auto dab = MakeFilled(2, 2, PF_A8, 255);
  struct Case {
    TPixmapRef bottom, stroke, old, top;
    const char* text;
  };
  // Each row corrects one more pixmap than the row before, so the error must move on to the next
  // check in the order stroke, bottom, old, top.
  const Case cases[] = {
      {rgba, rgba, rgba, rgba, "StrokePixmap.format<>PF_A8!"},
      {rgba, a8, rgba, rgba, "BottomPixmap.format<>PF_A8!"},
      {a8, a8, rgba, rgba, "OldBottomPixmap.format<>PF_A8!"},
      {a8, a8, a8, rgba, "TopPixmap.format<>PF_A8!"},
  };
  for (const Case& c : cases) {
    w->SetPixmapOnPixmap(c.bottom, 0, 0, c.top, 0, 0);
    try {
      w->DrawStrokeGreyscaleSplines_AlphaMax(c.stroke, c.old, 1.0);
      FAIL() << c.text;
    } catch (const TRuntimeError& e) {
      // The whole text is compared, and its prefix is not the name of the method called, so
      // renaming either one needs care.
      EXPECT_EQ(std::string(e.what()),
                std::string("PixmapWrite/DrawGreyscaleStroke_AlphaMax ") + c.text);
    }
  }
  // o = 255 takes the curve value directly; v over old 0 is v
  auto stroke = MakeFilled(4, 4, PF_A8, 0), bottom = MakeFilled(4, 4, PF_A8, 0),
       old = bottom->Copy();
  w->SetPixmapOnPixmap(bottom, 0, 0, MakeFilled(2, 2, PF_A8, 200), 1, 1);
  w->DrawStrokeGreyscaleSplines_AlphaMax(stroke, old, 0.5);
  EXPECT_EQ(*bottom->PixelPtr(1, 1), Q(127 * 200));
  EXPECT_EQ(*bottom->PixelPtr(0, 0), 0);
}

// A bottom cleared before the stroke, standing in as its own coverage, ends
// as the general form leaves it: random dabs at random places and opacities.
TEST_P(StrokeCompositorAtLevel, SplineStrokeOnAClearedBottomMatchesTheGeneralForm) {
  std::mt19937 rng(11);
  auto general = MakeFilled(64, 64, PF_A8, 0), own = MakeFilled(64, 64, PF_A8, 0);
  auto old = general->Copy(), stroke = MakeFilled(64, 64, PF_A8, 0);
  for (int i = 0; i < 200; i++) {
    auto dab = MakeRandom(1 + int(rng() % 20), 1 + int(rng() % 20), PF_A8, rng);
    // Positions run from -10 to 69 on a 64-pixel tile, so some dabs hang over an edge and some
    // miss it entirely.
    const int x = int(rng() % 80) - 10, y = int(rng() % 80) - 10;
    const double opacity = (rng() % 4 == 0) ? 1.0 : double(rng() % 1000) / 1000;
    w->SetPixmapOnPixmap(general, 0, 0, dab, x, y);
    w->DrawStrokeGreyscaleSplines_AlphaMax(stroke, old, opacity);
    w->SetPixmapOnPixmap(own, 0, 0, dab, x, y);
    // Over an old value of 0 the blend gives k itself, so the pixel always equals its coverage
    // byte. The bottom can therefore serve as its own stroke buffer, with no old copy.
    w->DrawStrokeGreyscaleSplines_AlphaMax(own, nullptr, opacity);
  }
  EXPECT_EQ(PixelBytes(own), PixelBytes(general));
}

TEST_F(StrokeCompositor, SplineStrokeHoldsOpacityAboveOneAtOne) {
  TPixmapRef result[2];
  for (int run = 0; run < 2; run++) {
    auto bottom = MakeFilled(4, 4, PF_A8, 100), old = MakeFilled(4, 4, PF_A8, 100);
    auto stroke = MakeFilled(4, 4, PF_A8, 0);
    w->SetPixmapOnPixmap(bottom, 0, 0, MakeFilled(4, 4, PF_A8, 200), 0, 0);
    // Unclamped, 1.9 would become 484, far beyond the byte range.
    w->DrawStrokeGreyscaleSplines_AlphaMax(stroke, old, run ? 1.0 : 1.9);
    result[run] = bottom;
  }
  EXPECT_EQ(PixelBytes(result[0]), PixelBytes(result[1]));
  // Pins the value too, since two equally wrong runs would still match: 255 - 200 = 55 and 255 -
  // 100 = 155 give 255 - 33 = 222.
  EXPECT_EQ(*result[1]->PixelPtr(3, 3), 255 - Q(55 * 155));
}

TEST_F(StrokeCompositor, BuffersSmallerThanTheTileAreRefused) {
  auto tile = MakeFilled(8, 8, PF_RGBA8888, 0);
  // The dab lies at (6, 6), inside the tile but beyond the 4 x 4 stroke buffer, the only
  // undersized one.
  w->SetPixmapOnPixmap(tile, 0, 0, MakeFilled(2, 2, PF_A8, 255), 6, 6);
  try {
    w->DrawStroke_AlphaMax(MakeFilled(4, 4, PF_A8, 0), tile->Copy(), 1.0, 0,
                           MakeFilled(8, 8, PF_A8, 255), 0);
    FAIL();
  } catch (const TRuntimeError& e) {
    EXPECT_NE(std::string(e.what()).find("DrawStroke_AlphaMax StrokePixmap"), std::string::npos);
  }
}

// No mask behaves as a full mask (vector path and tail).
TEST_F(StrokeCompositor, MissingMaskActsAsFullMask) {
  std::mt19937 rng(8);
  auto dab = MakeRandom(41, 41, PF_A8, rng);
  auto old = MakeRandom(64, 64, PF_RGBA8888, rng);
  auto withMask = old->Copy(), without = old->Copy();
  // Each run needs its own stroke buffer. With a shared one the second draw would find its
  // coverage already stored and paint nothing.
  auto s1 = MakeFilled(64, 64, PF_A8, 0), s2 = MakeFilled(64, 64, PF_A8, 0);
  // The dab is cut to 64 - 30 = 34 columns, which leaves two over after blocks of 4, 8, 16 or 32.
  w->SetPixmapOnPixmap(withMask, 0, 0, dab, 30, 5);
  w->DrawStroke_AlphaMax(s1, old, 0.7, 0x102030, MakeFilled(64, 64, PF_A8, 255), 0);
  w->SetPixmapOnPixmap(without, 0, 0, dab, 30, 5);
  w->DrawStroke_AlphaMax(s2, old, 0.7, 0x102030, nullptr, 0);
  EXPECT_EQ(PixelBytes(withMask), PixelBytes(without));
  EXPECT_EQ(PixelBytes(s1), PixelBytes(s2));
}
