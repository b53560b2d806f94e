// The direction constraint's point list, its snapping, and lines clipped to
// a rectangle.
#include "tools/constraint_direction_points.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tools/clipped_line.h"
#include "tools/direction_constraints.h"
#include "tools/tools_module.h"

namespace {

// Checks how the direction constraint builds its list of points, how a pen position snaps to the
// nearest direction in that list, and how an infinite line is cut by a rectangle. The list-making
// case fills the global ConstraintDirectionPoints, while the snapping cases use the fixture's own
// object with a scripted Refill, so a count shows when the list is rebuilt. Mode and angle step
// are globals, so the fixture saves them first and puts them back afterwards.
class ConstraintPoints : public ::testing::Test {
 protected:
  void SetUp() override {
    InitToolsModule();
    savedMode = DirectionConstraintMode;
    savedStep = AngleConstraintStep;
    points = std::make_shared<TConstraintDirectionPoints>();
  }
  void TearDown() override {
    DirectionConstraintMode = savedMode;
    AngleConstraintStep = savedStep;
  }
  int32_t savedMode = 0, savedStep = 45;
  std::shared_ptr<TConstraintDirectionPoints> points;
};

}  // namespace

TEST_F(ConstraintPoints, AngleStepsMakeOnePointPerStep) {
  DirectionConstraintMode = 2;
  struct TCase {
    int32_t step;
    size_t count;
    double lastAngle;
  } cases[] = {{45, 8, 315}, {90, 4, 270}, {7, 52, 357}};
  for (const TCase& c : cases) {
    // Angles start at 0 and stay below 360: a step of 7 gives 0, 7, ... 357, which is 51 x 7, so
    // 52 points.
    AngleConstraintStep = c.step;
    MakeDirectionConstraintPoints(10, 20, nullptr);
    const auto& list = ConstraintDirectionPoints->Points;
    ASSERT_EQ(list.size(), c.count) << c.step;
    // Points lie 200 from the start at (sin a, cos a).
    const double a = c.lastAngle * 3.14159265358979323846 / 180;
    EXPECT_NEAR(list.back().x, 10 + 200 * std::sin(a), 1e-9);
    EXPECT_NEAR(list.back().y, 20 + 200 * std::cos(a), 1e-9);
    EXPECT_EQ(list.back().kind, -1);
  }
  // Modes 0, 1 and 3 without a panel leave the list empty.
  for (int32_t mode : {0, 1, 3, 7}) {
    DirectionConstraintMode = mode;
    MakeDirectionConstraintPoints(10, 20, nullptr);
    EXPECT_TRUE(ConstraintDirectionPoints->Points.empty()) << mode;
  }
}

TEST_F(ConstraintPoints, SnapsToTheNearestDirectionAtThePensDistance) {
  int refills = 0;
  points->Refill = [&](double, double, TBaseBitmapLayer*) {
    refills++;
    // The third entry lies on the start itself and so gives no direction; the results below show
    // it is passed over.
    points->Points = {{100, 0, -1}, {0, 100, -1}, {0, 0, -1}, {-50, -50, 2}};
    return 0;
  };
  DirectionConstraintMode = 2;
  TPerspectiveConstraintPoint p = points->GetPoint(0, 0, 30, 40, nullptr);
  EXPECT_EQ(refills, 1);
  EXPECT_NEAR(p.x, 0, 1e-9);  // 53 degrees from x: the vertical ray wins
  EXPECT_NEAR(p.y, 50, 1e-9);
  EXPECT_EQ(p.kind, -1);
  // Halfway between two directions: the first in the list.
  p = points->GetPoint(0, 0, 10, 10, nullptr);
  EXPECT_NEAR(p.x, std::hypot(10, 10), 1e-9);
  EXPECT_NEAR(p.y, 0, 1e-9);
  // A perspective point passes its kind on.
  p = points->GetPoint(0, 0, -3, -4, nullptr);
  // The pen is 5 from the start and the ray runs along (-1, -1), so each coordinate becomes -5 /
  // sqrt(2), about -3.54.
  EXPECT_EQ(p.kind, 2);
  EXPECT_NEAR(p.x, -5 / std::sqrt(2.0), 1e-9);
  // Moving the start by 0.001 or less keeps the list; more, or a new step,
  // refills it.
  points->GetPoint(0.001, -0.001, 5, 5, nullptr);
  EXPECT_EQ(refills, 1);
  // The previous call started at 0.001, just 0.0001 away, so this refill shows that the move is
  // measured from the start of the last refill, not of the last call.
  points->GetPoint(0.0011, 0, 5, 5, nullptr);
  EXPECT_EQ(refills, 2);
  AngleConstraintStep = 30;
  points->GetPoint(0.0011, 0, 5, 5, nullptr);
  EXPECT_EQ(refills, 3);
  // No direction: the pen stays.
  points->Refill = [&](double, double, TBaseBitmapLayer*) {
    points->Points.clear();
    return 0;
  };
  DirectionConstraintMode = 3;
  // Going back to 0 moves the start by 0.0011, enough to run the new Refill.
  p = points->GetPoint(0, 0, 7, -9, nullptr);
  EXPECT_EQ(p.x, 7);
  EXPECT_EQ(p.y, -9);
}

TEST_F(ConstraintPoints, ARefillIsNeeded) {
  points->Refill = nullptr;
  EXPECT_THROW(points->GetPoint(1, 1, 2, 2, nullptr), std::runtime_error);
}

TEST(ClippedLine, EdgesInTheirOrderAndBounds) {
  struct TCase {
    const char* what;
    double x1, y1, x2, y2;
    bool drawn;
    double ax, ay, bx, by;
  } cases[] = {
      {"horizontal: right, then left", 0, 50, 1, 50, true, 110, 50, 10, 50},
      {"vertical: top, then bottom", 30, 0, 30, 1, true, 30, 20, 30, 80},
      {"through the bottom-right corner only", 120, 70, 100, 90, true, 110, 80, 110, 80},
      {"outside", 0, 0, 1, -1, false, 0, 0, 0, 0},
      {"parallel to an edge, outside", 200, 0, 200, 1, false, 0, 0, 0, 0},
  };
  // The rectangle spans x 10 to 110 and y 20 to 80. Two points set an infinite line, so (0, 50)
  // and (1, 50) give a cut although both lie left of it.
  for (const TCase& c : cases) {
    double ax = 0, ay = 0, bx = 0, by = 0;
    const bool drawn = ClipLineToRect(c.x1, c.y1, c.x2, c.y2, 10, 20, 100, 60, ax, ay, bx, by);
    EXPECT_EQ(drawn, c.drawn) << c.what;
    if (!drawn || !c.drawn) continue;
    EXPECT_NEAR(ax, c.ax, 1e-9) << c.what;
    EXPECT_NEAR(ay, c.ay, 1e-9) << c.what;
    EXPECT_NEAR(bx, c.bx, 1e-9) << c.what;
    EXPECT_NEAR(by, c.by, 1e-9) << c.what;
  }
  double x = 3, y = 4;
  // Parallel lines return 0 and leave x and y as they were.
  EXPECT_EQ(IntersectLines(0, 0, 1, 1, 0, 1, 1, 2, x, y), 0);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
  EXPECT_EQ(IntersectLines(0, 0, 2, 2, 0, 2, 2, 0, x, y), 1);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
}
