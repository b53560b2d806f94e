/*
 * Pins down hit testing at three levels: plain geometry functions on floats, shape objects that
 * carry a world position, and shapes read from coloured marker pixels in a pixmap. The geometry
 * tests settle the boundary rules, that is, which contacts count as a hit when things just touch.
 * The shape tests then move shapes about and check both the answer and the outer box held in Rx,
 * Ry, Rw and Rh. The map tests paint a few pixels with MakeMap, pass the result to
 * GetCollisionFromPixmap and cast the returned base pointer to find out which kind of shape came
 * back.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "foundation/framework/collision_shapes.h"
#include "foundation/polygon_routines.h"
#include "platform/runtime_error.h"

namespace {

// Polygons are flat lists of x, y pairs, so these eight numbers are four corners. The reversed
// square has the same corners in the opposite order, to show that winding does not matter.
const TPolygon kSquare = {0, 0, 10, 0, 10, 10, 0, 10};
const TPolygon kSquareReversed = {0, 10, 10, 10, 10, 0, 0, 0};

}  // namespace

TEST(PolygonRoutines, RectanglesAndCircles) {
  EXPECT_EQ(RectsOverlap(0, 0, 10, 10, 10, 0, 5, 5), 1);  // touching edges count
  EXPECT_EQ(RectsOverlap(0, 0, 0, 10, 0, 0, 5, 5), 0);    // a width of 0 overlaps nothing
  // The first rectangle ends at x = 10 and the second starts at 10.5, so a gap of half a unit is
  // enough to separate them.
  EXPECT_EQ(RectsOverlap(0, 0, 10, 10, 10.5f, 0, 5, 5), 0);
  // The far corner belongs to the rectangle, unlike the rim of a circle below.
  EXPECT_EQ(PointInRect(10, 10, 0, 0, 10, 10), 1);
  EXPECT_EQ(PointInRect(11, 10, 0, 0, 10, 10), 0);
  EXPECT_EQ(PointInCircle(3, 4, 0, 0, 5), 0);  // on the circle is outside
  EXPECT_EQ(PointInCircle(3, 3, 0, 0, 5), 1);
  EXPECT_EQ(PointInCircle(6, 0, 0, 0, 5), 0);
  // The rectangle's nearest point to the centre is its corner (3, 4), at distance 5. That equals
  // the radius and does not count; a radius of 6 does.
  EXPECT_EQ(CircleRectOverlap(0, 0, 5, 3, 4, 10, 10), 0);  // nearest point exactly on the rim
  EXPECT_EQ(CircleRectOverlap(0, 0, 6, 3, 4, 10, 10), 1);
  EXPECT_EQ(CircleRectOverlap(5, 5, 1, 0, 0, 10, 10), 1);  // centre inside
}

TEST(PolygonRoutines, PointInPolygonEitherWinding) {
  for (const TPolygon* square : {&kSquare, &kSquareReversed}) {
    EXPECT_EQ(PointInPolygon(5, 5, *square), 1);
    EXPECT_EQ(PointInPolygon(15, 5, *square), 0);
    EXPECT_EQ(PointInPolygon(5, -3, *square), 0);
  }
  const TPolygon triangle = {0, 0, 20, 0, 0, 20};
  EXPECT_EQ(PointInPolygon(4, 4, triangle), 1);
  // The slanted side runs along x + y = 20. This point has a sum of 30, so it is outside although
  // it lies within the triangle's bounding box; (4, 4) has a sum of 8.
  EXPECT_EQ(PointInPolygon(15, 15, triangle), 0);
}

TEST(PolygonRoutines, SegmentsAndDistances) {
  EXPECT_EQ(SegmentsIntersect(0, 0, 10, 0, 10, -5, 10, 5), 0);  // meet at an end
  EXPECT_EQ(SegmentsIntersect(0, 0, 10, 0, 5, -5, 5, 5), 1);
  EXPECT_EQ(SegmentsIntersect(0, 0, 10, 0, 0, 1, 10, 1), 0);  // parallel
  EXPECT_FLOAT_EQ(DistanceBetweenPoints(0, 0, 3, 4), 5);
  EXPECT_EQ(SegmentNearPoint(0, 0, 10, 0, 5, 2, 3), 1);
  // The distance is measured to the segment's end at x = 10, not to the endless line through it,
  // which would give 0. A distance equal to the radius is a miss.
  EXPECT_EQ(SegmentNearPoint(0, 0, 10, 0, 13, 0, 3), 0);  // beyond the end: distance 3
  // Both ends coincide, so projecting onto the segment would divide by a length of 0. The result
  // must come from the plain point distance, 1, against a radius of 2.
  EXPECT_EQ(SegmentNearPoint(2, 2, 2, 2, 3, 2, 2), 1);    // a segment of length 0
}

TEST(PolygonRoutines, PolygonTests) {
  const TPolygon twoPoints = {0, 0, 10, 10};
  // The point lies exactly on the line between the two vertices, but fewer than three vertices
  // enclose nothing.
  EXPECT_EQ(PointInPolygon(5, 5, twoPoints), 0);
  EXPECT_EQ(PolygonsOverlap(twoPoints, kSquare), 0);
  EXPECT_EQ(PolygonsOverlap(kSquare, {5, 5, 20, 5, 20, 20}), 1);         // a point inside
  // The bar covers y 4 to 6 and sticks out on both sides, so neither polygon has a corner inside
  // the other. A test of vertices alone would miss this overlap.
  EXPECT_EQ(PolygonsOverlap(kSquare, {-5, 4, 15, 4, 15, 6, -5, 6}), 1);  // edges cross only
  EXPECT_EQ(PolygonsOverlap(kSquare, {20, 20, 30, 20, 30, 30}), 0);
  // No edges cross and no corner of the first polygon is in the second, so containment has to be
  // tried in both directions.
  EXPECT_EQ(PolygonsOverlap({-50, -50, 50, -50, 50, 50, -50, 50}, kSquare), 1);  // wholly inside
  EXPECT_EQ(RectOverlapsPolygon(8, 8, 5, 5, kSquare), 1);
  // The square's right side is at x = 10. A centre at 12 is 2 away, inside the radius of 3, while
  // the centre at 14 in the next check is 4 away.
  EXPECT_EQ(CircleOverlapsPolygon(12, 5, 3, kSquare), 1);
  EXPECT_EQ(CircleOverlapsPolygon(14, 5, 3, kSquare), 0);
  EXPECT_EQ(SegmentCrossesPolygon(-5, 5, 15, 5, kSquare), 1);
  EXPECT_EQ(SegmentCrossesPolygon(-5, 15, 15, 15, kSquare), 0);
}

TEST(PolygonRoutines, Transforms) {
  TPolyTransform t;
  // Angles are in degrees, and a positive turn takes the x axis towards the y axis: (1, 0) becomes
  // (0, 1), which the offset moves to (100, 51).
  t.angle = 90;
  t.x = 100, t.y = 50;
  const TPolygon turned = TransformPolygon({1, 0, 2, 0, 2, 1}, t);
  ASSERT_EQ(turned.size(), 6u);
  EXPECT_NEAR(turned[0], 100, 1e-5);
  EXPECT_NEAR(turned[1], 51, 1e-5);
  // A single point is not a polygon, so the result is an empty list rather than one moved point.
  EXPECT_TRUE(TransformPolygon({1, 0}, t).empty());

  TPolyTransform moved;
  // Each field is given a value that matters, and the two scales differ, so the inverse gets back
  // to (5, -6) just by undoing the steps in exactly the reverse order. The wider tolerance allows
  // for float rounding in both directions.
  moved.x = 3, moved.y = 4, moved.angle = 30, moved.scaleX = 2, moved.scaleY = 0.5f;
  moved.handleX = 1, moved.handleY = 1, moved.ox = 7, moved.oy = -2;
  float x = 5, y = -6;
  TransformPoint(x, y, moved);
  InverseTransformPoint(x, y, moved);
  EXPECT_NEAR(x, 5, 1e-4);
  EXPECT_NEAR(y, -6, 1e-4);

  TPolyTransform shift;
  shift.x = 100;
  // The shifted square covers x 100 to 110, so 105 is a hit, and the square's old place at 5 no
  // longer is.
  EXPECT_EQ(PointInTransformedPolygon(105, 5, kSquare, shift), 1);
  EXPECT_EQ(PointInTransformedPolygon(5, 5, kSquare, shift), 0);
  EXPECT_EQ(TransformedPolygonsOverlap(kSquare, shift, kSquare, shift), 1);
  // The shift applies to the last polygon alone: the first stays at 0 to 10 while the other lies
  // at 100 to 110.
  EXPECT_EQ(PolygonOverlapsTransformedPolygon(kSquare, kSquare, shift), 0);
  EXPECT_EQ(CircleOverlapsTransformedPolygon(112, 5, 3, kSquare, shift), 1);
  EXPECT_EQ(SegmentCrossesTransformedPolygon(95, 5, 115, 5, kSquare, shift), 1);
}

TEST(CollisionShapes, RectanglesTouchingAlongAnEdgeCollide) {
  // The last two arguments are the world position, added to the local x and y. Here a covers x 0
  // to 10 and b covers 10 to 20.
  auto a = MakeCollisionRectangle(0, 0, 10, 10, 0, 0);
  auto b = MakeCollisionRectangle(0, 0, 10, 10, 10, 0);
  EXPECT_EQ(a->OuterBoxCollide(*b, 0, 0), 1);
  EXPECT_EQ(a->Collide(*b, 0, 0), 1);
  // The last two arguments of Collide offset the calling shape for this one test. With -1, a
  // covers -1 to 9 and leaves a gap of 1 before b.
  EXPECT_EQ(a->Collide(*b, -1, 0), 0);  // the trial move takes a away
  EXPECT_EQ(a->PointCollide(10, 10), 1);
  EXPECT_EQ(b->PointCollide(9, 5), 0);
}

TEST(CollisionShapes, CirclesTestOnlyAgainstOtherShapes) {
  auto c1 = MakeCollisionCircle(0, 0, 5, 0, 0);
  auto c2 = MakeCollisionCircle(0, 0, 5, 1, 0);
  // The centres are 1 apart with radii of 5, so the circles clearly overlap, and the answer is
  // still 0. Code that needs circle against circle cannot rely on Collide.
  EXPECT_EQ(c1->Collide(*c2, 0, 0), 0);
  // The box comes from the centre and radius: 0 - 5 = -5 for the left side and 2 * 5 = 10 for the
  // width.
  EXPECT_EQ(c1->Rx, -5);
  EXPECT_EQ(c1->Rw, 10);
  auto rect = MakeCollisionRectangle(3, 0, 10, 10, 0, 0);
  EXPECT_EQ(c1->Collide(*rect, 0, 0), 1);
  EXPECT_EQ(rect->Collide(*c1, 0, 0), 1);
  // The trial move puts the centre at -5, which is 8 from the rectangle's left side at x = 3 and
  // so beyond the radius of 5. Without the move the distance is 3.
  EXPECT_EQ(c1->Collide(*rect, -5, 0), 0);
  EXPECT_EQ(c1->PointCollide(0, 4), 1);
}

TEST(CollisionShapes, UnsetOuterBoxNeverPasses) {
  // These shapes are built directly, without the Make functions, so nothing has computed an outer
  // box for them. Both sit at the same place and must still not pass.
  TCollisionRectangle a, b;
  EXPECT_EQ(a.OuterBoxCollide(b, 0, 0), 0);
}

TEST(CollisionShapes, PolygonFollowsItsWorldPosition) {
  auto poly = MakeCollisionPolygon({0, 0, 10, 0, 10, 10, 0, 10}, 0, 0);
  auto rect = MakeCollisionRectangle(0, 0, 4, 4, 20, 20);
  EXPECT_EQ(poly->Collide(*rect, 0, 0), 0);
  // The position is written straight into the fields, with no call to announce it. The following
  // tests must work from x and y 15 to 25, not from world points kept from the earlier Collide.
  poly->xWorld = 15, poly->yWorld = 15;
  EXPECT_EQ(poly->Collide(*rect, 0, 0), 1);
  EXPECT_EQ(rect->Collide(*poly, 0, 0), 1);
  EXPECT_EQ(poly->PointCollide(20, 20), 1);
  EXPECT_EQ(poly->PointCollide(5, 5), 0);
  // The circle's centre is 2 to the right of the polygon's side at x = 25, within its radius of 3.
  // Both calling orders must agree.
  auto circle = MakeCollisionCircle(0, 0, 3, 27, 20);
  EXPECT_EQ(circle->Collide(*poly, 0, 0), 1);
  EXPECT_EQ(poly->Collide(*circle, 0, 0), 1);
  // Its first corner lands at (24, 24), just inside the polygon that ends at (25, 25).
  auto other = MakeCollisionPolygon({0, 0, 4, 0, 4, 4}, 24, 24);
  EXPECT_EQ(poly->Collide(*other, 0, 0), 1);

  poly->handleX = 5, poly->handleY = 5;
  // SetWorldPosition places the handle, not the origin, at the given point: 20 - 5 = 15 on both
  // axes.
  poly->SetWorldPosition(20, 20);
  EXPECT_EQ(poly->xWorld, 15);
  EXPECT_EQ(poly->yWorld, 15);
}

TEST(CollisionShapes, OuterBoxesStartFromTheirFirstValue) {
  // Wholly negative and far-away points keep their true box.
  auto poly = MakeCollisionPolygon({-30, -20, -10, -20, -10, -5}, 0, 0);
  // A maximum that started at 0 would stretch this box to x = 0 and give a width of 30. The true
  // width is -10 - (-30) = 20.
  EXPECT_EQ(poly->Rx, -30);
  EXPECT_EQ(poly->Ry, -20);
  EXPECT_EQ(poly->Rw, 20);
  EXPECT_EQ(poly->Rh, 15);
  auto far = MakeCollisionPolygon({20000, 20000, 20010, 20000, 20010, 20010}, 0, 0);
  EXPECT_EQ(far->Rx, 20000);
  EXPECT_EQ(far->Rw, 10);

  TCollisionMultiShapes set;
  set.MultiShapes.push_back(MakeCollisionRectangle(-10, 5, 5, 5, 0, 0));
  set.MultiShapes.push_back(MakeCollisionRectangle(2, -3, 4, 2, 0, 0));
  // The members are pushed directly into the list, so the set's box has to be computed by hand
  // afterwards. It is their union: x from -10 to 6 gives 16, and y from -3 to 10 gives 13.
  set.SetOuterBox();
  EXPECT_EQ(set.Rx, -10);
  EXPECT_EQ(set.Ry, -3);
  EXPECT_EQ(set.Rw, 16);
  EXPECT_EQ(set.Rh, 13);
  EXPECT_EQ(set.PointCollide(3, -2), 1);
  // The origin is inside the set's outer box but in neither member, so passing the box test is not
  // enough for a hit.
  EXPECT_EQ(set.PointCollide(0, 0), 0);
  // Its world position puts it at x 6 to 7, touching the right side of the second member, which
  // ends at 2 + 4 = 6.
  auto rect = MakeCollisionRectangle(0, 0, 1, 1, 6, -2);
  EXPECT_EQ(rect->Collide(set, 0, 0), 1);
  EXPECT_EQ(set.Collide(*rect, 0, 0), 0);  // a set tests nothing itself
}

TEST(CollisionShapes, CopiesOwnTheirPoints) {
  auto poly = MakeCollisionPolygon({0, 0, 10, 0, 10, 10}, 5, 5);
  TCollisionRef copy = TCollision::Copy(poly);
  auto* copied = dynamic_cast<TCollisionPolygon*>(copy.get());
  ASSERT_NE(copied, nullptr);
  // Changing the source after the copy shows that the two do not share one point list.
  poly->poly[0] = 99;
  EXPECT_EQ(copied->poly[0], 0);
  EXPECT_EQ(copied->polyWorld.size(), 6u);
  EXPECT_EQ(copied->xWorld, 0);  // the world position is not copied
  EXPECT_EQ(copied->Rw, 10);

  auto rectangle = MakeCollisionRectangle(1, 2, 3, 4, 0, 0);
  auto asPolygon = CollisionPolygonFromRectangle(*rectangle);
  // The corners start at (1, 2) and go round through (4, 2), (4, 6) and (1, 6), since the far side
  // is x + w and y + h.
  EXPECT_EQ(asPolygon->poly, (TPolygon{1, 2, 4, 2, 4, 6, 1, 6}));
  // An angle of 0 and a scale of 2 double the width of 3. The outer box must be recomputed as part
  // of the transform for Rw to read 6.
  TransformCollisionPolygon(*asPolygon, 0, 2, 2);
  EXPECT_EQ(asPolygon->Rw, 6);
  EXPECT_EQ(TCollision::Copy(nullptr), nullptr);
}

// ------------------------------------------------------------ collision maps

namespace {

// A map of w x h opaque white pixels with the given marker pixels (ARGB).
struct TMapPixel {
  int x, y;
  uint32_t argb;
};

// Markers are painted while the map is still RGBA, where the byte positions are known. Conversion
// to another format comes last.
TPixmapRef MakeMap(int w, int h, std::initializer_list<TMapPixel> pixels,
                   int format = PF_RGBA8888) {
  TPixmapRef map = TPixmap::Create(w, h, PF_RGBA8888);
  map->ClearPixels(0xFFFFFFFF);
  for (const TMapPixel& p : pixels) {
    uint8_t* at = map->PixelPtr(p.x, p.y);
    // The colour is packed as alpha, red, green, blue from the top byte down, while the pixmap
    // stores red first and alpha last.
    at[0] = (p.argb >> 16) & 255, at[1] = (p.argb >> 8) & 255, at[2] = p.argb & 255;
    at[3] = p.argb >> 24;
  }
  return format == PF_RGBA8888 ? map : map->Convert(format);
}

}  // namespace

TEST(CollisionMaps, EachKindOfMarker) {
  // Rectangle: marker pixels from (2, 1) to (5, 3).
  auto shape = GetCollisionFromPixmap(MakeMap(8, 6,
                                              {{2, 1, COLLISION_MARKER_RECTANGLE},
                                               {5, 3, COLLISION_MARKER_RECTANGLE},
                                               {4, 2, COLLISION_MARKER_RECTANGLE}}));
  auto* rect = dynamic_cast<TCollisionRectangle*>(shape.get());
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->x, 2);
  EXPECT_EQ(rect->y, 1);
  // Both end columns belong to the rectangle: 5 - 2 + 1 = 4, and likewise 3 - 1 + 1 = 3 rows. The
  // marker at (4, 2) lies within that span and changes nothing.
  EXPECT_EQ(rect->w, 4);
  EXPECT_EQ(rect->h, 3);
  EXPECT_EQ(rect->Rx, 2);
  EXPECT_EQ(rect->Rw, 4);

  // Circle: the kind marker, a centre and a rim point 3 and 4 away.
  shape = GetCollisionFromPixmap(MakeMap(12, 12,
                                         {{0, 0, COLLISION_MARKER_CIRCLE},
                                          {2, 2, COLLISION_CIRCLE_CENTRE},
                                          {5, 6, COLLISION_CIRCLE_RIM}}));
  auto* circle = dynamic_cast<TCollisionCircle*>(shape.get());
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->x, 2);
  EXPECT_EQ(circle->y, 2);
  // The radius is the distance from centre to rim marker, the root of 3 * 3 + 4 * 4.
  EXPECT_EQ(circle->r, 5);
  // This is not the circle's own extent, which would start at 2 - 5 = -3 and be 10 wide. It
  // matches columns 0 to 5, where the markers lie.
  EXPECT_EQ(circle->Rx, 0);
  EXPECT_EQ(circle->Rw, 6);

  // A rectangle set: one member per colour, in the order the colours appear.
  shape = GetCollisionFromPixmap(MakeMap(10, 10,
                                         {{0, 0, COLLISION_MARKER_MULTI},
                                          {1, 1, COLLISION_MARKER_MULTI},
                                          {5, 5, 0xFF123456},
                                          {7, 8, 0xFF123456}}));
  auto* set = dynamic_cast<TCollisionMultiShapes*>(shape.get());
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->MultiShapes.size(), 2u);
  EXPECT_EQ(set->MultiShapes[0]->w, 2);
  EXPECT_EQ(set->MultiShapes[1]->x, 5);
  EXPECT_EQ(set->MultiShapes[1]->w, 3);
  EXPECT_EQ(set->MultiShapes[1]->h, 4);
  // The last member ends at column 7, so a union of the members would be 8 wide; the value here
  // equals the width of the map.
  EXPECT_EQ(set->Rw, 10);

  // Polygon: vertices 1..3, those on the edges moved outwards.
  shape = GetCollisionFromPixmap(MakeMap(10, 10,
                                         {{4, 4, COLLISION_MARKER_POLYGON},
                                          {0, 0, CollisionVertexColor(1)},
                                          {9, 0, CollisionVertexColor(2)},
                                          {5, 9, CollisionVertexColor(3)}}));
  auto* poly = dynamic_cast<TCollisionPolygon*>(shape.get());
  ASSERT_NE(poly, nullptr);
  // The map is 10 wide and high. A coordinate of 0 becomes -1 and one of 9 becomes 10, while the 5
  // in the third vertex stays. The kind marker at (4, 4) adds no vertex.
  EXPECT_EQ(poly->poly, (TPolygon{-1, -1, 10, -1, 5, 10}));
  EXPECT_EQ(poly->polyWorld.size(), 6u);
}

TEST(CollisionMaps, MapWithoutAlphaIsOpaque) {
  auto shape = GetCollisionFromPixmap(MakeMap(
      4, 4, {{1, 1, COLLISION_MARKER_RECTANGLE}, {2, 2, COLLISION_MARKER_RECTANGLE}}, PF_RGB888));
  auto* rect = dynamic_cast<TCollisionRectangle*>(shape.get());
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->w, 2);
  // A map with no marker colour gives null, whereas a null image given to GetCollision throws.
  EXPECT_EQ(GetCollisionFromPixmap(MakeMap(4, 4, {{1, 1, 0xFF808080}})), nullptr);  // no kind
  EXPECT_THROW(GetCollision(nullptr), TRuntimeError);
  auto image = TImage::Create(MakeMap(3, 3, {{1, 1, COLLISION_MARKER_RECTANGLE}}));
  EXPECT_NE(dynamic_cast<TCollisionRectangle*>(GetCollision(image).get()), nullptr);
}

TEST(CollisionMaps, PolygonMarkersMustRunFromOneWithoutGaps) {
  const struct {
    const char* what;
    // Both rows have three vertices, so a failure cannot be put down to too few points. The first
    // numbers them 1, 3, 4 and the second 1, 2, 2.
    std::initializer_list<TMapPixel> vertices;
  } bad[] = {
      {"gap",
       {{1, 1, CollisionVertexColor(1)},
        {2, 2, CollisionVertexColor(3)},
        {3, 3, CollisionVertexColor(4)}}},
      {"repeat",
       {{1, 1, CollisionVertexColor(1)},
        {2, 2, CollisionVertexColor(2)},
        {3, 3, CollisionVertexColor(2)}}},
  };
  for (const auto& row : bad) {
    std::vector<TMapPixel> pixels(row.vertices);
    pixels.push_back({0, 5, COLLISION_MARKER_POLYGON});
    // MakeMap takes a braced list and not a vector, so the pixels are written here. Alpha stays at
    // 255 from the white fill.
    TPixmapRef map = MakeMap(6, 6, {});
    for (const TMapPixel& p : pixels) {
      uint8_t* at = map->PixelPtr(p.x, p.y);
      at[0] = (p.argb >> 16) & 255, at[1] = (p.argb >> 8) & 255, at[2] = p.argb & 255;
    }
    try {
      GetCollisionFromPixmap(map);
      ADD_FAILURE() << row.what;
    } catch (const TRuntimeError& e) {
      EXPECT_STREQ(e.what(), "GetCollision - polygon markers error!") << row.what;
    }
  }
}
