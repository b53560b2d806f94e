// The rulers' geometry without a board: projections, whole-ruler samples,
// fitting to a span, and the markers.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/bezier_ruler.h"
#include "tools/ellipse_ruler.h"
#include "tools/line_ruler.h"
#include "tools/tools_module.h"

namespace {

// Checks the line, ellipse and bezier rulers and their markers on plain numbers, with no board. A
// ruler is given its place by Set or through its fields, then CalculateProjectedPoint leaves its
// result in xProjected and yProjected, to be read before the next call. GetAllBrushPoints gives
// samples for the whole ruler instead of one pen position.
class RulerGeometry : public ::testing::Test {
 protected:
  void SetUp() override { InitToolsModule(); }
};

}  // namespace

TEST_F(RulerGeometry, LineProjectsOntoTheInfiniteLine) {
  auto ruler = TLineRuler::Make();
  ruler->Set(100, 100, 300, 100, nullptr);
  struct TCase {
    double x, y, px, py;
  } cases[] = {{150, 180, 150, 100}, {500, 40, 500, 100}, {-20, 100, -20, 100}};
  // (500, 40) lands at x = 500 though the ruler ends at 300: the ends set the line's direction but
  // do not limit it.
  for (const TCase& c : cases) {
    ruler->CalculateProjectedPoint(c.x, c.y);
    EXPECT_NEAR(ruler->xProjected, c.px, 1e-9) << c.x;
    EXPECT_NEAR(ruler->yProjected, c.py, 1e-9) << c.x;
  }
  // Ends on one point: everything goes to the first end.
  ruler->Set(7, 8, 7, 8, nullptr);
  ruler->CalculateProjectedPoint(50, 60);
  EXPECT_EQ(ruler->xProjected, 7);
  EXPECT_EQ(ruler->yProjected, 8);
  // A sample's copy keeps its pen values.
  TBrushPoint sample;
  sample.MakeFromData(40, 90, 3.5, 0.25);
  ruler->Set(0, 0, 100, 0, nullptr);
  TBrushPointRef projected = ruler->GetProjectedBrushPoint(sample);
  EXPECT_EQ(projected->x, 40);
  EXPECT_EQ(projected->y, 0);
  EXPECT_EQ(projected->pressure, 0.25);
  EXPECT_EQ(projected->speed, 3.5);
  // y goes from 90 to 0 but yInt stays as sampled, so the copy's yInt does not follow the
  // projection.
  EXPECT_EQ(projected->yInt, sample.yInt);
  EXPECT_EQ(ruler->GetAllBrushPoints().size(), 2u);
}

TEST_F(RulerGeometry, EllipseProjectsAlongThePensDirection) {
  auto ruler = TEllipseRuler::Make();
  ruler->a = 100;
  ruler->b = 50;
  struct TCase {
    double angle, x, y, px, py;
  } cases[] = {{0, 0, 10, 0, 50}, {0, 10, 0, 100, 0}, {90, 0, 10, 0, 100}, {90, 10, 0, 50, 0}};
  // The pen is moved along the ray from the centre, not to the nearest point. At 90 degrees axis a
  // lies on y, so (0, 10) goes out to (0, 100).
  for (const TCase& c : cases) {
    ruler->angle = c.angle;
    ruler->CalculateProjectedPoint(c.x, c.y);
    EXPECT_NEAR(ruler->xProjected, c.px, 1e-6) << c.angle << " " << c.x;
    EXPECT_NEAR(ruler->yProjected, c.py, 1e-6) << c.angle << " " << c.x;
  }
  EXPECT_NEAR(ruler->CalculateRadiousAtAngle(ruler->angle, 100, 50), 100, 1e-9);
  EXPECT_NEAR(ruler->CalculateRadiousAtAngle(ruler->angle + 90, 100, 50), 50, 1e-9);
  const auto all = ruler->GetAllBrushPoints();
  // The last sample lands on the first one again and closes the outline.
  ASSERT_EQ(all.size(), 361u);
  EXPECT_NEAR(all.front()->x, all.back()->x, 1e-9);
  for (const auto& p : all) EXPECT_EQ(p->pressure, 1.0);
  // A zero axis has no finite projection: the sample stays.
  ruler->a = ruler->b = 0;
  ruler->CalculateProjectedPoint(13, 14);
  EXPECT_EQ(ruler->xProjected, 13);
  EXPECT_EQ(ruler->yProjected, 14);
  // Fitting to a span keeps the axis ratio.
  ruler->a = 80;
  ruler->b = 40;
  // The span is 60 long, so a is half of it, 30, and b follows the ratio 40 / 80 to 15; the centre
  // is the middle of the span.
  ruler->Set(0, 0, 0, -60, nullptr);
  EXPECT_NEAR(ruler->a, 30, 1e-9);
  EXPECT_NEAR(ruler->b, 15, 1e-9);
  EXPECT_NEAR(ruler->angle, 270, 1e-9);
  EXPECT_EQ(ruler->xCenter, 0);
  EXPECT_EQ(ruler->yCenter, -30);
}

TEST_F(RulerGeometry, BezierProjectsOntoItsCurve) {
  auto ruler = TBezierRuler::Make();
  EXPECT_EQ(ruler->MarkerFirst->x, 50);
  EXPECT_EQ(ruler->MarkerEnd->y, 200);
  ruler->Set(0, 0, 100, 0, nullptr);
  // The control points turn and stretch with the span.
  ruler->MarkerP1->Set(100.0 / 3, 0);
  ruler->MarkerP2->Set(200.0 / 3, 0);
  ruler->UpdateRuler();
  ruler->CalculateProjectedPoint(30, 50);
  EXPECT_NEAR(ruler->xProjected, 30, 0.2);
  EXPECT_NEAR(ruler->yProjected, 0, 1e-9);
  const auto all = ruler->GetAllBrushPoints();
  ASSERT_EQ(all.size(), 101u);
  EXPECT_EQ(all.front()->x, 0);
  EXPECT_NEAR(all.back()->x, 100, 1e-3);
  EXPECT_EQ(all.back()->pressure, 1.0);
}

TEST_F(RulerGeometry, MarkersAndTheirImages) {
  TRulerMarker marker;
  EXPECT_THROW(marker.Make(6), std::runtime_error);
  EXPECT_THROW(marker.Make(-1), std::runtime_error);
  marker.Make(TRulerMarker::EMPTY);
  ASSERT_TRUE(marker.Image && marker.ImageMouseOver);
  EXPECT_EQ(marker.Image->width, 11);
  marker.Make(TRulerMarker::ROTATE);
  EXPECT_EQ(marker.Image->width, 15);
  marker.Set(100, 100);
  // Hit within half the image width (in layer pixels at the scale) plus 1.
  struct TCase {
    double x, y, scale;
    int32_t over;
  } cases[] = {{108, 100, 1, 1}, {109, 100, 1, 0}, {100, 92, 1, 1},
               {104, 104, 2, 1}, {105, 100, 2, 0}, {100, 100, 0.5, 1}};
  // At scale 1 the reach is 7.5 + 1, so 8 hits and 9 misses; at scale 2 it is 3.75 + 1. There
  // (104, 104) hits though it is 5.66 away, so x and y are tested apart.
  for (const TCase& c : cases) {
    EXPECT_EQ(marker.DigitazerOver(c.x, c.y, c.scale), c.over) << c.x << " " << c.scale;
    EXPECT_EQ(marker.mouseOver, c.over);
  }
}
