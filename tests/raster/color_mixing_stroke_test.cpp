/*
 * Compares the colour-mixing stroke operations of the shared pixmap writer with values computed in
 * the tests. SetPixmapOnPixmap first places the dab on the tile; SetDabColors then loads three
 * float arrays, one per channel, or a DrawBlendedStroke call blends brush and old canvas colour
 * into them and deposits the result. A deposit also updates the stroke's A8 coverage, and its
 * colours are composited over the old copy, not over the tile as painted so far.
 */
#include "raster/color_mixing_stroke.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/runtime_error.h"
#include "raster/alpha_curves.h"
#include "raster/raster_compositing.h"
#include "raster_test_util.h"

static TStrokeMixArray Paint(int n, float v) {
  return TStrokeMixArray(n, n, v);
}

class ColorMixingStroke : public ::testing::Test {
 protected:
  // The twin reads SmoothAlphaCurve directly, so the global curve has to be set to the same table.
  // The raw pointer w does not own the writer.
  void SetUp() override {
    InitRasterCompositing();
    StrokeAlphaCurve = SmoothAlphaCurve;
    w = PixmapsWriter.get();
  }
  TPixmapsWrite* w = nullptr;
};

TEST_F(ColorMixingStroke, SetDabColorsLiftsCanvasByAlpha) {
  auto tile = MakeFilled(4, 4, PF_RGBA8888, 0x80102030u);  // alpha 128
  auto r = Paint(6, -1), g = Paint(6, -1), b = Paint(6, -1);
  const int brush[3] = {200, 100, 0};
  // The dab at (2, 2) overhangs the 4 by 4 tile, so only array cells 0 and 1 in each direction may
  // change; the arrays count from the dab's corner.
  w->SetPixmapOnPixmap(tile, 0, 0, MakeFilled(3, 3, PF_A8, 255), 2, 2);
  w->SetDabColors(r, g, b, 0x0064C8, 1.0);
  const int canvas[3] = {0x30, 0x20, 0x10};
  TStrokeMixArray* arrays[3] = {&r, &g, &b};
  for (int c = 0; c < 3; c++) {
    EXPECT_EQ((*arrays[c])[1][1], float(Q(128 * canvas[c] + brush[c] * 127)) / 255) << c;
    EXPECT_EQ((*arrays[c])[2][2], -1.0f);  // outside the overlap
  }
  // backgroundAdd 0: the pure brush colour
  w->SetPixmapOnPixmap(tile, 0, 0, MakeFilled(3, 3, PF_A8, 255), 0, 0);
  w->SetDabColors(r, g, b, 0x0064C8, 0.0);
  EXPECT_EQ(r[0][0], 200 / 255.0f);
  // The call uses up the placement, so SetPixmapOnPixmap has to come again before the next
  // operation.
  EXPECT_EQ(w->ready, 0);
  EXPECT_THROW((w->SetPixmapOnPixmap(MakeFilled(4, 4, PF_A8, 0), 0, 0, tile, 0, 0),
                w->SetDabColors(r, g, b, 0, 0)),
               TRuntimeError);
}

// Random tiles through both deposit forms against the twin.
TEST_F(ColorMixingStroke, DepositMatchesTwin) {
  std::mt19937 rng(11);
  for (bool add : {false, true})
    for (int lock : {0, 1}) {
      auto bottom = MakeRandom(12, 12, PF_RGBA8888, rng),
           old = MakeRandom(12, 12, PF_RGBA8888, rng);
      auto stroke = MakeRandom(12, 12, PF_A8, rng), mask = MakeRandom(12, 12, PF_A8, rng);
      auto dab = MakeRandom(8, 8, PF_A8, rng);
      TStrokeMixArray p[3] = {Paint(10, 0.25f), Paint(10, 0.5f), Paint(10, 0.9f)};
      TStrokeMixArray want[3] = {p[0], p[1], p[2]};
      auto wantBottom = bottom->Copy(), wantStroke = stroke->Copy();
      const double opacity = 0.9, opacityMax = 0.7, paintAmount = 0.3, backgroundAmount = 0.6;
      const int rgb[3] = {10, 250, 128};
      // Clips the dab on the left and at the bottom: columns 3..7 and rows 0..5 land on the tile.
      const int dx = -3, dy = 6;
      for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
          int bx = x + dx, by = y + dy;
          if (bx < 0 || by < 0 || bx >= 12 || by >= 12) continue;
          const uint8_t* o = old->PixelPtr(bx, by);
          // Old canvas colour counts by its own alpha, so a transparent pixel adds none. The
          // arrays are updated before the coverage tests below, hence they change even where
          // nothing is deposited.
          double f = backgroundAmount * o[3] / 255;
          for (int c = 0; c < 3; c++) {
            // Rounded to float after each step, because the arrays are compared exactly: red 0.25
            // goes to about 0.187 with brush 10.
            float m = want[c][y][x];
            m = float(m + (rgb[c] / 255.0 - m) * paintAmount);
            m = float(m + (o[c] / 255.0 - m) * f);
            want[c][y][x] = m;
          }
          int v = Q(Q(int(opacity * 255) * SmoothAlphaCurve[*dab->PixelPtr(x, y)]) *
                    *mask->PixelPtr(bx, by));
          uint8_t& s = *wantStroke->PixelPtr(bx, by);
          int k;
          if (add) {
            if (v == 0) continue;
            // int(0.7 * 255) is 178, so a stroke byte already at 200 drops to 178 when any
            // coverage arrives.
            k = std::min(int(opacityMax * 255), s + v);
          } else {
            if (v <= s) continue;
            k = v;
          }
          s = uint8_t(k);
          // k covers the old pixel afresh, so repeated dabs raise coverage without stacking paint
          // on paint. Below, Q(o[3] * o[c]) weights the old colour by its alpha, and dividing by a
          // undoes the weighting.
          int a = 255 - Q((255 - k) * (255 - o[3]));
          uint8_t* b = wantBottom->PixelPtr(bx, by);
          for (int c = 0; c < 3; c++)
            b[c] = uint8_t((k * int(want[c][y][x] * 255.0f) + Q(o[3] * o[c]) * (255 - k)) / a);
          if (!lock) b[3] = uint8_t(a);
        }
      w->SetPixmapOnPixmap(bottom, 0, 0, dab, dx, dy);
      if (add)
        w->DrawBlendedStroke_AlphaAdd(stroke, old, p[0], p[1], p[2], opacity, opacityMax, 0x80FA0A,
                                      paintAmount, backgroundAmount, mask, lock);
      else
        w->DrawBlendedStroke_AlphaMax(stroke, old, p[0], p[1], p[2], opacity, 0x80FA0A, paintAmount,
                                      backgroundAmount, mask, lock);
      ASSERT_EQ(PixelBytes(bottom), PixelBytes(wantBottom)) << add << lock;
      ASSERT_EQ(PixelBytes(stroke), PixelBytes(wantStroke)) << add << lock;
      for (int c = 0; c < 3; c++) ASSERT_EQ(p[c], want[c]) << add << lock;
    }
}

TEST_F(ColorMixingStroke, FormatsAndArraySizesAreChecked) {
  auto tile = MakeFilled(8, 8, PF_RGBA8888, 0), a8 = MakeFilled(8, 8, PF_A8, 255);
  auto r = Paint(10, 0), g = Paint(10, 0), b = Paint(10, 0), small = Paint(2, 0);
  w->SetPixmapOnPixmap(tile, 0, 0, MakeFilled(4, 4, PF_A8, 255), 0, 0);
  try {
    w->DrawBlendedStroke_AlphaAdd(tile, tile, r, g, b, 1, 1, 0, 1, 0, a8, 0);
    FAIL();
  } catch (const TRuntimeError& e) {
    EXPECT_STREQ(e.what(),
                 "TPixmapsWriteOptimized/DrawBlendedStroke_AlphaAdd StrokePixmap.format<>PF_A8!");
  }
  // One undersized array is enough: red is 2 by 2 against a 4 by 4 dab.
  EXPECT_THROW(w->DrawBlendedStroke_AlphaMax(a8, tile, small, g, b, 1, 0, 1, 0, a8, 0),
               TRuntimeError);
}

// Opacity bytes are held in 0..255 like the plain dabs': an opacity or cap
// above 1 paints as 1 instead of wrapping the coverage past a byte.
TEST_F(ColorMixingStroke, OpacitiesAboveOneActAsOne) {
  for (bool add : {false, true}) {
    TPixmapRef result[2];
    for (int run = 0; run < 2; run++) {
      // Unclamped, 1.6 * 255 would be 408, which a byte holds as 152.
      const double opacity = run ? 1.0 : 1.6, cap = run ? 1.0 : 2.5;
      auto bottom = MakeFilled(4, 4, PF_RGBA8888, 0x80204060u);
      auto old = bottom->Copy();
      auto stroke = MakeFilled(4, 4, PF_A8, 0), mask = MakeFilled(4, 4, PF_A8, 255);
      auto r = Paint(4, 0.5f), g = Paint(4, 0.25f), b = Paint(4, 1);
      w->SetPixmapOnPixmap(bottom, 0, 0, MakeFilled(4, 4, PF_A8, 255), 0, 0);
      if (add)
        w->DrawBlendedStroke_AlphaAdd(stroke, old, r, g, b, opacity, cap, 0x00FF00, 0.5, 0.5, mask,
                                      0);
      else
        w->DrawBlendedStroke_AlphaMax(stroke, old, r, g, b, opacity, 0x00FF00, 0.5, 0.5, mask, 0);
      result[run] = bottom;
    }
    EXPECT_EQ(PixelBytes(result[0]), PixelBytes(result[1])) << add;
    // Equal runs could both be wrong, so this also pins a full deposit: alpha rises from 128 to
    // 255.
    EXPECT_EQ(result[1]->ReadPixel(0, 0) >> 24, 255u);
  }
}
