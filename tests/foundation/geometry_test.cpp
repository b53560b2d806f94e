/*
 * Checks the 2D vector and matrix arithmetic, including the conventions that callers depend on:
 * vectors are rows multiplied from the left, and some methods return a new value while others
 * change their object.
 */
#include "foundation/geometry.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

tlMatrix2 Rotation(double degrees) {
  const double t = degrees * M_PI / 180.0;
  tlMatrix2 m = tlMatrix2::Create(1, 0, 0, 1);
  // Rows are given in turn: aa, ab, then ba, bb. A row vector (x, y) becomes (x*aa + y*ba, x*ab +
  // y*bb), so at 90 degrees (1, 0) goes to (0, -1).
  m.set(std::cos(t), -std::sin(t), std::sin(t), std::cos(t));
  return m;
}

}  // namespace

TEST(Geometry, RotationMatrixMapsRowVectors) {
  const tlMatrix2 m = Rotation(90);
  tlVector2 v = m.transformvector(MakeVector2(1, 0));
  EXPECT_NEAR(v.x, 0, 1e-12);
  EXPECT_NEAR(v.y, -1, 1e-12);
  double rx, ry;
  m.transformpoint(0, 1, rx, ry);
  EXPECT_NEAR(rx, 1, 1e-12);
  EXPECT_NEAR(ry, 0, 1e-12);
}

TEST(Geometry, TransformPutsTheReceiverOnTheLeft) {
  const tlMatrix2 a = MakeMatrix2(1, 2, 3, 4), b = MakeMatrix2(0, 1, 1, 0);
  // Multiplying by b on the right swaps the columns of a, and on the left it swaps the rows, so
  // the two results reveal the order.
  const tlMatrix2 ab = a.transform(b), ba = b.transform(a);
  EXPECT_EQ((std::array<double, 4>{ab.aa, ab.ab, ab.ba, ab.bb}),
            (std::array<double, 4>{2, 1, 4, 3}));
  EXPECT_EQ((std::array<double, 4>{ba.aa, ba.ab, ba.ba, ba.bb}),
            (std::array<double, 4>{3, 4, 1, 2}));
  tlMatrix2 t = a;
  // Both calls work in place, hence the copy: 1 2 3 4 becomes 1 3 2 4, then 2 6 4 8.
  t.transpose();
  t.scale(2);
  EXPECT_EQ((std::array<double, 4>{t.aa, t.ab, t.ba, t.bb}), (std::array<double, 4>{2, 6, 4, 8}));
}

TEST(Geometry, UnitAndNormaliseNeverDivideByZero) {
  tlVector2 zero;
  EXPECT_EQ(zero.Unit().x, 0);
  EXPECT_EQ(zero.Unit().y, 0);
  zero.Normalise();
  EXPECT_EQ(zero.x, 0);
  EXPECT_EQ(zero.y, 0);
  const tlVector2 v = MakeVector2(3, 4);
  const tlVector2 u = v.Unit();
  EXPECT_DOUBLE_EQ(u.x, 0.6);
  EXPECT_DOUBLE_EQ(u.y, 0.8);
  EXPECT_EQ(v.x, 3);  // unchanged
  tlVector2 n = v;
  n.Normalise();
  EXPECT_DOUBLE_EQ(n.Length(), 1.0);
}

TEST(Geometry, VectorOperations) {
  tlVector2 v;
  tlVector2& same = v.Create(1, 2);
  EXPECT_EQ(&same, &v);
  const tlVector2 w = MakeVector2(3, -4);
  // These calls leave v at (1, 2), and each later expectation relies on that. MoveByVector is the
  // one that changes it: 1 + 3 = 4.
  EXPECT_EQ(v.AddVector(w).x, 4);
  EXPECT_EQ(v.SubtractVector(w).y, 6);
  EXPECT_EQ(v.Multiply(w).y, -8);
  EXPECT_EQ(v.Scale(3).x, 3);
  EXPECT_EQ(v.Normal().x, -2);
  EXPECT_EQ(v.LeftNormal().y, -1);
  EXPECT_EQ(v.DotProduct(w), -5);
  v.MoveByVector(w);
  EXPECT_EQ(v.x, 4);
  EXPECT_DOUBLE_EQ(GetDistance(0, 0, 3, 4), 5.0);
}
