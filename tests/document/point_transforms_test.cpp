/*
 * Checks moving, turning, scaling, shearing and mirroring points about a pivot, for single points
 * and for lists changed in place. Null entries in a list are skipped.
 */
#include "document/point_transforms.h"

#include <gtest/gtest.h>

namespace {
using TPoints = std::list<std::shared_ptr<TXYFloatPosition>>;
std::shared_ptr<TXYFloatPosition> P(double x, double y) {
  return std::make_shared<TXYFloatPosition>(x, y);
}
}  // namespace

TEST(PointTransforms, TranslateThenRotateClockwise) {
  TPoints list{P(0, 0)};
  // The shift comes first: (0, 0) moves to (10, 0) and then turns to (0, 10), clockwise with y
  // pointing down. Turning first would end at (10, 0).
  TransformPositionList(list, 0, 0, 10, 0, 90, 0);
  EXPECT_NEAR(list.front()->x, 0, 1e-12);
  EXPECT_NEAR(list.front()->y, 10, 1e-12);
  double x = 20, y = 10;
  TransformPosition(x, y, 10, 10, 0, 0, 90, 0);
  EXPECT_NEAR(x, 10, 1e-12);
  EXPECT_NEAR(y, 20, 1e-12);
}

TEST(PointTransforms, ScalesAboutThePivot) {
  TPoints list{P(4, 6), P(-2, 3), nullptr};
  // The scale is an amount added to 1: -1 collapses points onto the pivot, 0 changes nothing, and
  // 1 doubles distances, so x = 4 becomes 1 + 3 * 2 = 7.
  TransformPositionList(list, 1, 1, 0, 0, 0, -1);
  EXPECT_EQ(list.front()->x, 1);
  EXPECT_EQ(list.front()->y, 1);
  TPoints twice{P(4, 6)};
  TransformPositionList(twice, 1, 1, 0, 0, 0, 1);
  EXPECT_EQ(twice.front()->x, 7);
  EXPECT_EQ(twice.front()->y, 11);
  TPoints xy{P(4, 6)};
  TransformPositionListXY(xy, 1, 1, 0, 0, 0, 1, 0);
  EXPECT_EQ(xy.front()->x, 7);
  EXPECT_EQ(xy.front()->y, 6);
  TPoints moved{P(4, 6)};
  TransformPositionList(moved, 0, 0, 0, 5, 0, 0);
  EXPECT_EQ(moved.front()->x, 4);
  EXPECT_EQ(moved.front()->y, 11);
}

TEST(PointTransforms, ShearUsesParameterAsItIs) {
  TPoints list{P(3, 2)};
  TPointTransform t;
  t.cx = 1;
  t.cy = 1;
  t.shearX = 2;
  TransformPositionListFull(list, t);
  EXPECT_EQ(list.front()->x, 1 + 2 + 2 * 1);
  EXPECT_EQ(list.front()->y, 2);
  t.shearX = 0;
  t.shearY = 0.5;
  // This works on the already sheared point (5, 2), hence the distance of 4 from the pivot.
  TransformPositionListFull(list, t);
  EXPECT_EQ(list.front()->y, 1 + 0.5 * 4 + 1);
}

TEST(PointTransforms, Mirror) {
  double x = 3, y = 8;
  MirrorPoint(x, y, 5, 5, 1);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
  x = 3;
  MirrorPoint(x, y, 5, 5, 2);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 2);
  std::vector<std::shared_ptr<TXYFloatPosition>> points{P(3, 8), nullptr};
  // A null list is accepted too.
  MirrorPositionList(static_cast<TPoints*>(nullptr), points, 5, 5, 1);
  EXPECT_EQ(points[0]->x, 7);
}
