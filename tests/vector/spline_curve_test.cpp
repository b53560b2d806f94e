// The curve of a spline: automatic tensions, Hermite and straight sampling
// with their spacing and pixel boxes, against the formulas they stand for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "vector/splines/spline.h"

namespace {

TControlPointRef P(double x, double y, double size = 4, double opacity = 1) {
  auto p = std::make_shared<TControlPoint>();
  p->MakeControlPoint(x, y, size, opacity);
  return p;
}

TSpline Curve(std::initializer_list<std::pair<double, double>> points, bool closed = false) {
  TSpline s;
  for (auto [x, y] : points) s.CPoints.push_back(P(x, y));
  if (closed) s.CPoints.push_back(s.CPoints.front());
  return s;
}

// The Hermite curve from p1 to p2 at t, its tangents scaled by p1's tension
// and bias.
std::pair<double, double> HermiteAt(const TControlPoint& p0, const TControlPoint& p1,
                                    const TControlPoint& p2, const TControlPoint& p3, double t) {
  const double s = (1 + p1.bias) * (1 - p1.tension) / 2;
  const double h00 = 2 * t * t * t - 3 * t * t + 1, h10 = t * t * t - 2 * t * t + t;
  const double h01 = 3 * t * t - 2 * t * t * t, h11 = t * t * t - t * t;
  return {h00 * p1.x + h10 * s * (p2.x - p0.x) + h01 * p2.x + h11 * s * (p3.x - p1.x),
          h00 * p1.y + h10 * s * (p2.y - p0.y) + h01 * p2.y + h11 * s * (p3.y - p1.y)};
}

}  // namespace

TEST(SplineCurve, ElementCountsGiveTheirSegments) {
  TSpline one = Curve({{5, 5}});
  one.CalculateSpline();
  EXPECT_TRUE(one.CPoints.empty());

  TSpline two = Curve({{0, 0}, {40, 0}});
  two.CPoints[0]->size = 2;
  two.CPoints[1]->size = 10;
  two.CPoints[1]->opacity = 0.5;
  two.CalculateSpline();
  const auto& line = two.CPoints[0]->BrushPoints;
  ASSERT_EQ(line.size(), 11u);  // every 4 pixels, then the end point
  for (size_t k = 0; k + 1 < line.size(); k++) {
    const double t = line[k]->x / 40;
    EXPECT_NEAR(line[k]->y, 0, 1e-12);
    EXPECT_NEAR(line[k]->size, 2 + 8 * t, 1e-5);
    EXPECT_NEAR(line[k]->opacity, 1 - 0.5 * t, 1e-6);
  }
  EXPECT_EQ(line.back()->x, 40);
  EXPECT_EQ(line.back()->size, 10);
  EXPECT_TRUE(two.CPoints[1]->BrushPoints.empty());

  TSpline open = Curve({{0, 0}, {100, 0}, {200, 50}});
  open.CalculateSpline();
  EXPECT_FALSE(open.CPoints[0]->BrushPoints.empty());
  EXPECT_FALSE(open.CPoints[1]->BrushPoints.empty());
  EXPECT_TRUE(open.CPoints[2]->BrushPoints.empty());
  EXPECT_EQ(open.CPoints[1]->BrushPoints.back()->x, 200);

  TSpline closed = Curve({{0, 0}, {100, 0}, {50, 80}}, true);
  closed.CalculateSpline();
  ASSERT_EQ(closed.CPoints.size(), 4u);
  // The last segment ends at the first point.
  EXPECT_EQ(closed.CPoints[2]->BrushPoints.back()->x, 0);
  EXPECT_EQ(closed.CPoints[2]->BrushPoints.back()->y, 0);
  // The first point follows the 90-pixel rule although it has a predecessor.
  EXPECT_NEAR(closed.CPoints[0]->tension, 0, 1e-12);
  // The first segment of a closed curve takes the last real point as its
  // predecessor, so the seam is smooth: each of its points lies on that
  // curve's samples.
  TSpline quad = Curve({{0, 0}, {100, 0}, {120, 70}, {20, 90}}, true);
  quad.CalculateSpline();
  const auto& c = quad.CPoints;
  ASSERT_EQ(c.size(), 5u);
  const auto& seam = c[0]->BrushPoints;
  ASSERT_GT(seam.size(), 2u);
  for (size_t k = 0; k + 1 < seam.size(); k++) {
    double nearest = 1e9;
    for (float t = 0; t <= 0.96f; t += 0.05f) {
      auto [x, y] = HermiteAt(*c[3], *c[0], *c[1], *c[2], t);
      nearest = std::min(nearest, std::hypot(seam[k]->x - x, seam[k]->y - y));
    }
    EXPECT_LT(nearest, 1e-9) << "brush point " << k;
  }
}

TEST(SplineCurve, AutomaticTensions) {
  struct Row {
    const char* name;
    std::vector<std::pair<double, double>> points;
    int32_t index;
    double manual;
    int32_t corner;
    double tension;
  } rows[] = {
      {"equal distances", {{0, 0}, {50, 0}, {100, 0}}, 1, 0, 0, 0},
      {"on both neighbours", {{0, 0}, {0, 0}, {0, 0}}, 1, 0, 0, -1},
      {"on one neighbour", {{0, 0}, {0, 0}, {30, 0}}, 1, 0, 0, 1},
      {"first point 45 px", {{0, 0}, {45, 0}, {90, 0}}, 0, 0, 0, 0.5},
      {"first point 200 px", {{0, 0}, {200, 0}, {300, 0}}, 0, 0, 0, 0},
      {"manual -2", {{0, 0}, {50, 0}, {100, 0}}, 1, -2, 0, -1},
      {"manual +1", {{0, 0}, {50, 0}, {100, 0}}, 1, 1, 0, 1},
      {"corner", {{0, 0}, {50, 0}, {100, 0}}, 1, -2, 1, 1},
  };
  for (const Row& row : rows) {
    TSpline s;
    for (auto [x, y] : row.points) s.CPoints.push_back(P(x, y));
    s.CPoints[row.index]->tensionManual = row.manual;
    s.CPoints[row.index]->cornerPoint = row.corner;
    s.CalculateSpline();
    EXPECT_NEAR(s.CPoints[row.index]->tension, row.tension, 1e-12) << row.name;
  }
}

TEST(SplineCurve, SamplingSpacingAndBox) {
  // A short segment: its start and end only.
  TSpline shortOne = Curve({{10, 10}, {12, 11}});
  shortOne.CalculateSpline();
  EXPECT_EQ(shortOne.CPoints[0]->BrushPoints.size(), 2u);
  // A long one: all 20 samples and the end.
  TSpline longOne = Curve({{0, 0}, {400, 0}, {800, 0}});
  longOne.CalculateSpline();
  const auto& points = longOne.CPoints[0]->BrushPoints;
  ASSERT_EQ(points.size(), 21u);
  for (size_t k = 1; k + 1 < points.size(); k++)
    EXPECT_GE(std::hypot(points[k]->x - points[k - 1]->x, points[k]->y - points[k - 1]->y), 4.0);
  // The box: every dab widened by 66 pixels and half its size.
  const TControlPoint& start = *longOne.CPoints[0];
  EXPECT_EQ(start.xRange, -66 - 2);
  EXPECT_EQ(start.yRange, -66 - 2);
  EXPECT_EQ(start.wRange, 400 + 66 + 2 - start.xRange);
  EXPECT_EQ(start.hRange, 2 * (66 + 2));
}

TEST(SplineCurve, TensionZeroIsCatmullRom) {
  TSpline s = Curve({{0, 0}, {200, 100}, {400, 100}, {600, 0}, {800, 0}});
  s.CalculateSpline();
  // The tension of point 1 made exactly 0 through the manual offset.
  s.CPoints[1]->tensionManual = -s.CPoints[1]->tension;
  s.CalculateSpline();
  ASSERT_NEAR(s.CPoints[1]->tension, 0, 1e-12);
  const auto& points = s.CPoints[1]->BrushPoints;
  ASSERT_EQ(points.size(), 21u);
  const TControlPoint &p0 = *s.CPoints[0], &p1 = *s.CPoints[1], &p2 = *s.CPoints[2],
                      &p3 = *s.CPoints[3];
  EXPECT_NEAR(points[10]->x, (-p0.x + 9 * p1.x + 9 * p2.x - p3.x) / 16, 1e-3);
  EXPECT_NEAR(points[10]->y, (-p0.y + 9 * p1.y + 9 * p2.y - p3.y) / 16, 1e-3);
}

TEST(SplineCurve, CornerSegmentIsStraight) {
  TSpline s = Curve({{0, 0}, {100, 0}, {200, 100}, {300, 100}});
  s.CPoints[1]->cornerPoint = 1;
  s.CPoints[1]->tensionManual = -2;
  s.CalculateSpline();
  for (const auto& p : s.CPoints[1]->BrushPoints) EXPECT_NEAR(p->y, p->x - 100, 1e-9);
}

TEST(SplineCurve, TransformsMoveTheSharedFirstPointOnce) {
  TSpline s = Curve({{0, 0}, {10, 0}, {0, 10}}, true);
  TransformControlPoints(s.CPoints, 0, 0, 5, 0, 0, 0, 0);
  EXPECT_EQ(s.CPoints[0]->x, 5);
  TransformControlPoints(s.CPoints, 0, 0, 0, 0, 0, 1, 0);  // x doubled about 0
  EXPECT_EQ(s.CPoints[0]->x, 10);
  MirrorControlPoints(s.CPoints, 0, 0, 1);
  EXPECT_EQ(s.CPoints[0]->x, -10);
  MirrorControlPoints(s.CPoints, 0, 0, 2);
  EXPECT_EQ(s.CPoints[2]->y, -10);
  // Another kind leaves the points alone.
  MirrorControlPoints(s.CPoints, 3, 3, 7);
  EXPECT_EQ(s.CPoints[0]->x, -10);
  EXPECT_EQ(s.CPoints[2]->y, -10);
}
