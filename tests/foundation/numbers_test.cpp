/*
 * Pins down the number helpers at their edges: halves and negative values, zero divisors, values
 * too large for the result, and angles that cross 0. Most tests call functions that depend on
 * their arguments alone and compare with values worked out by hand. The last two differ: one
 * bounds a random count, the other draws into an offscreen graphics and compares the pixels as
 * text.
 */
#include "foundation/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/canvas_painter.h"

TEST(Numbers, RoundingTable) {
  // The three roundings part at negative halves: -2.5 goes away from zero to -3, up to -2, and
  // down to -3.
  struct Case {
    double x;
    int32_t toInt, halfUp, down;
  };
  const Case cases[] = {
      {2.5, 3, 3, 2},
      {-2.5, -3, -2, -3},
      {2.4999, 2, 2, 2},
      {0.0, 0, 0, 0},
      {-2.0, -2, -2, -3},  // RoundDownToInt(-2.0) is -3: kept as the program has
                           // it
      {-0.4, 0, 0, -1},
      {7.0, 7, 7, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundToInt(c.x), c.toInt) << c.x;
    EXPECT_EQ(RoundHalfUp(c.x), c.halfUp) << c.x;
    EXPECT_EQ(RoundDownToInt(c.x), c.down) << c.x;
  }
  // Single precision: 0.49999997f + 0.5f is 1.0f, and a double argument is
  // first rounded to float.
  EXPECT_EQ(RoundToInt(0.49999997f), 1);
  // The mirror image of the case above: adding the half in single precision gives exactly -1.
  EXPECT_EQ(RoundToInt(-0.49999997f), -1);
  // As a float this is 2.5, which rounds up to 3, although the double lies below the half.
  EXPECT_EQ(RoundToInt(2.4999999999), 3);
  EXPECT_EQ(RoundHalfUp(0.49999997f), 1);
  // The float is exactly -1, and a whole negative number goes one further down, as -2.0 does in
  // the table.
  EXPECT_EQ(RoundDownToInt(-0.99999999999), -2);
  // Digits after the first decimal are cut off towards zero, so -2.37 gives -2.3 and not -2.4.
  EXPECT_FLOAT_EQ(TruncateToTenth(2.37f), 2.3f);
  EXPECT_FLOAT_EQ(TruncateToTenth(-2.37f), -2.3f);
}

TEST(Numbers, PowersOfTwo) {
  struct Case {
    int32_t n, nearest, ceiling, shift;
  };
  // 96 lies halfway between 64 and 128, and the nearest power is then the lower one. For 3000000
  // the three part ways: the nearest stops at 1 << 20, the ceiling answers 0, and the shift goes
  // on to 1 << 22.
  const Case cases[] = {
      {100, 128, 128, 128},
      {90, 64, 128, 128},
      {96, 64, 128, 128},
      {1, 1, 1, 1},
      {0, 0, 1, 1},
      {-5, 0, 1, 1},
      {3000000, 1 << 20, 0, 1 << 22},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NearestPowerOfTwo(c.n), c.nearest) << c.n;
    EXPECT_EQ(PowerOfTwoCeiling(c.n), c.ceiling) << c.n;
    EXPECT_EQ(NextPowerOfTwoShift(c.n), c.shift) << c.n;
  }
  EXPECT_EQ(NextPowerOfTwoShift(INT32_MAX), 1 << 30);  // no overflow, no endless loop
}

TEST(Numbers, DivisionByZeroGuards) {
  EXPECT_EQ(DiffersLessThanPercent(0, 50, 40), 0);
  EXPECT_EQ(HertzToMs(0), 0.0f);
  int32_t w = 11, h = 22;
  // With a zero source height, and below with a zero box height, the two outputs keep the values
  // they came with.
  CoverSize(w, h, 100, 0, 50, 50, 1, 0);
  EXPECT_EQ(w, 11);
  EXPECT_EQ(h, 22);
  CoverSize(w, h, 100, 50, 50, 0, 1, 0);
  EXPECT_EQ(w, 11);
}

TEST(Numbers, PercentsAndSlots) {
  EXPECT_EQ(DiffersLessThanPercent(100, 120, 21), 1);
  // The limit itself does not count: 100 and 120 differ by exactly 20 percent.
  EXPECT_EQ(DiffersLessThanPercent(100, 120, 20), 0);
  int32_t v = -3;
  ClampPercent(v);
  EXPECT_EQ(v, 0);
  v = 140;
  ClampPercent(v);
  EXPECT_EQ(v, 100);
  EXPECT_FLOAT_EQ(HertzToMs(50), 20.0f);
  // 1.0 of 1 in 4 slots would be slot 4, one past the last.
  EXPECT_EQ(ValueToSlot(1.0f, 1, 4, 1), 3);  // clamped
  EXPECT_EQ(ValueToSlot(0.3f, 1, 4, 1), 1);
  // 0.3 x 4 = 1.2: the last argument 1 cuts this to 1, and 0 takes it up to 2.
  EXPECT_EQ(ValueToSlot(0.3f, 1, 4, 0), 2);
  EXPECT_EQ(ValueToSlot(0.7f, 1, 10, 1), 7);  // 6.99999988 in double, 7 in float
  EXPECT_EQ(ValueToSlot(0.5f, 0, 4, 1), 3);   // no guard: an infinite share
}

TEST(Numbers, CoverSizeKeepsAspectAndCoversTheBox) {
  int32_t w = 0, h = 0;
  // The box is 50 x 50 times scale 2, so 100 x 100. The height fits exactly and the width goes
  // over, 200.
  CoverSize(w, h, 200, 100, 50, 50, 2, 0);  // wider than the box
  EXPECT_EQ(h, 100);
  EXPECT_EQ(w, 200);
  // Here the width fits the box, and the height follows: 300 x 60 / 100 = 180.
  CoverSize(w, h, 100, 300, 60, 60, 1, 0);  // taller
  EXPECT_EQ(w, 60);
  EXPECT_EQ(h, 180);
  // With the last argument 1, a source near the box's size takes the box itself, 50, and not three
  // times that.
  CoverSize(w, h, 55, 55, 50, 50, 3, 1);  // within 40%: snaps to scale 1
  EXPECT_EQ(w, 50);
  EXPECT_EQ(h, 50);
}

TEST(Numbers, SharesAddUpAndFallOff) {
  const std::vector<float> s = DecayingShares(10.0f, 4, 1.0f);
  ASSERT_EQ(s.size(), 4u);
  EXPECT_NEAR(s[0] + s[1] + s[2] + s[3], 10.0f, 1e-5);
  EXPECT_NEAR(s[0] / s[1], 2.0f, 1e-5);
  // No shares to hand out gives an empty list, and a total of 0 gives shares of 0, not a division
  // by zero.
  EXPECT_TRUE(DecayingShares(5.0f, 0, 1.0f).empty());
  for (float x : DecayingShares(0.0f, 3, 2.0f)) EXPECT_EQ(x, 0.0f);
  const std::vector<float> c = CumulativeShares(10.0f, 4, 1.0f);
  EXPECT_FLOAT_EQ(c[0], s[0]);
  // The last running sum is the total again.
  EXPECT_NEAR(c[3], 10.0f, 1e-5);
}

TEST(Numbers, AnglesOnAScreenWhoseYGrowsDown) {
  EXPECT_FLOAT_EQ(GetAngleBetweenPoints(0, 0, 10, 0), 0.0f);
  // The point lies below the origin on screen: 270 counted counterclockwise, 90 clockwise.
  EXPECT_FLOAT_EQ(GetAngleBetweenPoints(0, 0, 0, 10), 270.0f);
  EXPECT_FLOAT_EQ(GetAngleBetweenPointsClockwise(0, 0, 0, 10), 90.0f);
  EXPECT_FLOAT_EQ(VectorAngle(0, -1), 270.0f);
  EXPECT_FLOAT_EQ(AngleDistance(350, 10), 20.0f);
  EXPECT_FLOAT_EQ(AngleDistance(10, 350), 20.0f);
  // First minus second, brought into the half turn around 0: 10 - 350 = -340, plus 360 is 20.
  EXPECT_FLOAT_EQ(SignedAngleDifference(10, 350), 20.0f);
  EXPECT_FLOAT_EQ(SignedAngleDifference(350, 10), -20.0f);
  EXPECT_FLOAT_EQ(AngleDistance(0, 180), 180.0f);
}

TEST(Numbers, RandomChanceBounds) {
  int hits = 0;
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(RandomChance(100), 1);
    EXPECT_EQ(RandomChance(0), 0);
    hits += RandomChance(50);
  }
  // About 100 hits are expected with a standard deviation near 7, so bounds 50 away practically
  // never fail by chance.
  EXPECT_GT(hits, 50);
  EXPECT_LT(hits, 150);
}

TEST(Numbers, RectOutlineCoversBothEndsOfEveryEdge) {
  TGraphicsRef graphics = CreateOffscreenGraphics(8, 7);
  SetGraphics(graphics);
  SetDrawBlend(BLEND_SOLID);
  SetDrawColor(255, 255, 255);
  // 4 and 3 are distances between the edges, so the outline spans 5 x 4 pixels: x 1 to 5, y 1 to
  // 4.
  DrawRectOutline(1, 1, 4, 3);
  TPixmapRef shot = GrabGraphicsPixmap();
  SetGraphics(nullptr);
  std::string rows;
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 8; ++x) rows += shot->PixelPtr(x, y)[0] ? '#' : '.';
    rows += '\n';
  }
  EXPECT_EQ(rows,
            "........\n"
            ".#####..\n"
            ".#...#..\n"
            ".#...#..\n"
            ".#####..\n"
            "........\n"
            "........\n");
}
