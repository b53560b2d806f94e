// The Bezier curve's power form and nearest-point search, and the interval
// search itself.
#include "tools/bezier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

TEST(Bezier, PowerFormMatchesTheBernsteinFormAndItsEnds) {
  TBezier curve;
  curve.SetCoords(10, 20, 40, -30, 200, 120, 150, 90);
  for (double t : {0.0, 0.25, 0.5, 0.8, 1.0}) {
    double x = 0, y = 0, bx = 0, by = 0;
    curve.GetCoords(t, x, y);
    BezierPointAt(10, 20, 40, -30, 150, 90, 200, 120, t, bx, by);
    EXPECT_NEAR(x, bx, 1e-9) << t;
    EXPECT_NEAR(y, by, 1e-9) << t;
  }
  double x = 0, y = 0;
  BezierPointAt(10, 20, 40, -30, 150, 90, 200, 120, 0, x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  BezierPointAt(10, 20, 40, -30, 150, 90, 200, 120, 1, x, y);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 120);
  // dy/dx of a straight diagonal; a vertical segment has none.
  TBezier diagonal;
  diagonal.SetCoords(0, 0, 10, 10, 30, 30, 20, 20);
  EXPECT_DOUBLE_EQ(diagonal.GetSlope(0.3), 1.0);
  EXPECT_DOUBLE_EQ(diagonal.GetCurvature(0.3), 0.0);
  TBezier vertical;
  vertical.SetCoords(5, 0, 5, 10, 5, 30, 5, 20);
  EXPECT_FALSE(std::isfinite(vertical.GetSlope(0.5)));
  LerpPoint(0, 10, 4, 2, 0.25, x, y);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 8);
  EXPECT_EQ(PointDistance(0, 0, 3, 4), 5);
}

TEST(Bezier, NearestPointSearch) {
  TBezier line;
  line.SetCoords(0, 0, 33.33, 0, 100, 0, 66.67, 0);
  struct TCase {
    double x, y, t;
  } cases[] = {
      {30, 50, 0.3},    // straight above
      {250, 10, 1.0},   // beyond the end
      {-40, -10, 0.0},  // before the start
      {99, -1, 0.99},
  };
  for (const TCase& c : cases)
    EXPECT_NEAR(line.GetInterpolationClosestToPoint(c.x, c.y), c.t, 0.001) << c.x;
  // On a curve whose distance has two minima the search takes the one of the
  // probe bracket it chose; here that is the global one.
  TBezier arch;
  arch.SetCoords(0, 0, 0, 100, 100, 0, 100, 100);
  const double t = arch.GetInterpolationClosestToPoint(50, 120);
  double x = 0, y = 0;
  arch.GetCoords(t, x, y);
  EXPECT_NEAR(x, 50, 1);
}

TEST(BSearch, ProbesWalkThenTheBestBracketIsHalved) {
  // The best parameter of (t - 0.73)^2 on 0..1, by the Bezier's probes.
  auto better = [](double a, double b) {
    return (a - 0.73) * (a - 0.73) <= (b - 0.73) * (b - 0.73);
  };
  BSearch s =
      BSearch::Create(0, 1, better, double(0.001f),
                      {&TBezier::_0_up, &TBezier::_0_5_down, &TBezier::_0_5_up, &TBezier::_1_down});
  EXPECT_TRUE(std::isnan(s.GetResult()));
  s.Search();
  EXPECT_NEAR(s.GetResult(), 0.73, 0.001);
  EXPECT_LT(s.info_num_cycles, 70 + 10);
  ASSERT_EQ(s.info_interval.size(), 2u);
  EXPECT_LE(std::fabs(s.info_interval[0] - s.info_interval[1]), 0.0501);
  // Every position as good as any other: ties go to the later probe.
  BSearch flat =
      BSearch::Create(0, 1, [](double, double) { return true; }, double(0.001f),
                      {&TBezier::_0_up, &TBezier::_0_5_down, &TBezier::_0_5_up, &TBezier::_1_down});
  flat.Search();
  EXPECT_EQ(flat.info_best_probe_index, 3);

  // Without probes the whole interval is halved.
  BSearch plain = BSearch::Create(2, 6, [](double a, double b) { return a <= b; }, 0.01, {});
  plain.Search();
  EXPECT_NEAR(plain.GetResult(), 2, 0.01);
  EXPECT_EQ(plain.info_interval, (std::vector<double>{2, 6}));

  // A search made without Create has no evaluator to call.
  BSearch empty;
  EXPECT_THROW(empty.ThisIsBetterThan(0, 1), std::runtime_error);
}

TEST(BSearch, SpecialValues) {
  double v = 0;
  MakeQuietNaN(v);
  const uint8_t want[8] = {0, 0, 0, 0, 0, 0, 0xF8, 0x7F};
  EXPECT_EQ(std::memcmp(&v, want, 8), 0);
  double w = 0;
  BSearch::_doubleToNAN(w);
  EXPECT_EQ(std::memcmp(&w, want, 8), 0);
  MakeInfinity(v);
  EXPECT_TRUE(std::isinf(v) && v > 0);
  // The probes' step is the single-precision 0.05.
  std::array<double, 2> b = {0, std::nan("")};
  TBezier::_0_up(b);
  EXPECT_EQ(b[0], 0);
  b[1] = 0;
  TBezier::_0_up(b);
  EXPECT_EQ(b[0], 0.05000000074505806);
}
