/*
 * Checks how brush points round coordinates, copy themselves and derive values from neighbouring
 * points. Each test builds its points on the stack and passes their addresses to the blending
 * calls, so nothing is shared between tests.
 */
#include "brushes/brush_point.h"

#include <gtest/gtest.h>

#include "platform/runtime_error.h"

TEST(BrushPoint, MakeRoundsByTruncatingPlusHalf) {
  TBrushPoint p;
  // Adding 0.5 and then truncating toward zero is not nearest rounding for negatives: -1.7 becomes
  // -1.2, then -1, not -2.
  p.Make(2.5, -0.7);
  EXPECT_EQ(p.xInt, 3);
  EXPECT_EQ(p.yInt, 0);
  p.Make(-1.7, 0.49);
  EXPECT_EQ(p.xInt, -1);
  EXPECT_EQ(p.yInt, 0);
  // Set leaves the integer pair alone, so xInt is still -1 from the Make before it.
  p.Set(9.9, 9.9, 0.3);
  EXPECT_EQ(p.xInt, -1);
  EXPECT_EQ(p.pressure, 0.3);
}

TEST(BrushPoint, CopyKeepsPositionButResetsDabValues) {
  TBrushPoint p;
  p.MakeFromData(4.2, 5.6, 7.0, 0.25);
  p.size = 30;
  p.opacity = 0.5;
  p.interpolated = 1;
  auto c = p.Copy();
  EXPECT_EQ(c->x, 4.2);
  EXPECT_EQ(c->yInt, 6);
  EXPECT_EQ(c->speed, 7.0);
  EXPECT_EQ(c->pressure, 0.25);
  EXPECT_EQ(c->size, 10.0);
  EXPECT_EQ(c->opacity, 1.0);
  EXPECT_EQ(c->interpolated, 0);
}

TEST(BrushPoint, ConnectedPointInterpolatesByDistance) {
  TBrushPoint a, b, p;
  a.Make(0, 0);
  a.pressure = 0.2;
  a.size = 10;
  a.speed = 1;
  a.opacity = 0.4;
  b.Make(10, 0);
  b.pressure = 0.6;
  b.size = 30;
  b.speed = 3;
  b.opacity = 0.8;
  // Halfway between the neighbours, size is 10 + 0.5 * (30 - 10) = 20.
  p.MakeConnectedPoint(5, 0, &a, &b);
  EXPECT_DOUBLE_EQ(p.pressure, 0.4);
  EXPECT_DOUBLE_EQ(p.size, 20);
  EXPECT_DOUBLE_EQ(p.speed, 2);
  EXPECT_DOUBLE_EQ(p.opacity, 0.6);
  p.MakeConnectedPoint(10, 0, &a, &b);
  EXPECT_DOUBLE_EQ(p.size, 30);
  p.MakeConnectedPoint(0, 0, &a, &b);
  EXPECT_DOUBLE_EQ(p.size, 10);
  // With no second neighbour, a's values are taken whole. The integers here truncate without the
  // added half, so 3.9 gives 3 where Make would give 4.
  p.MakeConnectedPoint(3.9, -2.7, &a, nullptr);
  EXPECT_EQ(p.xInt, 3);
  EXPECT_EQ(p.yInt, -2);
  EXPECT_DOUBLE_EQ(p.opacity, 0.4);
  // Neighbours at one position give a's values, not NaN.
  p.MakeConnectedPoint(4, 4, &a, &a);
  EXPECT_DOUBLE_EQ(p.pressure, 0.2);
}

TEST(BrushPoint, AveragedPoint) {
  TBrushPoint a, b, p;
  a.Make(0, 0);
  b.Make(3, 1);
  b.pressure = 0.5;
  p.size = 7;
  p.MakeAveragedPoint({&a, &b});
  EXPECT_DOUBLE_EQ(p.x, 1.5);
  EXPECT_DOUBLE_EQ(p.y, 0.5);
  // The mean 1.5 is truncated to 1; Make would round it to 2.
  EXPECT_EQ(p.xInt, 1);
  EXPECT_EQ(p.yInt, 0);
  EXPECT_DOUBLE_EQ(p.pressure, 0.75);
  EXPECT_EQ(p.size, 7);
  EXPECT_THROW(p.MakeAveragedPoint({}), TRuntimeError);
}
