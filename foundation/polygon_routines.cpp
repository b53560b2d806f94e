/*
 * Tests points, circles, segments and polygons for contact, and draws polygons. The polygon tests
 * rest on two primitives: PointInPolygon finds containment, and SegmentsIntersect or
 * SegmentNearPoint finds contact with an edge. Edge loops start from the last point, so the
 * closing edge is handled like the others. The transformed variants either bring the polygon into
 * the world or take the points into the polygon's own space, then call the plain test.
 */
#include "foundation/polygon_routines.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas_painter.h"

namespace {

// Degrees in one radian, 180 / pi.
constexpr double kDegrees = 57.29577951308232;

// Checked before the last point is read at 2 * n - 2, an index that would wrap for an empty array.
bool Valid(const TPolygon& polygon) {
  return polygon.size() >= 6 && polygon.size() % 2 == 0;
}

size_t Points(const TPolygon& polygon) {
  return polygon.size() / 2;
}

struct TEdge {
  float x1, y1, x2, y2;
};

// The edges as the overlap test walks them: from the last point to the
// first, then between consecutive points. Each end is truncated to a whole
// number and starts the next edge; only the first edge's start keeps its
// fraction.
std::vector<TEdge> TruncatedEdges(const TPolygon& polygon) {
  const size_t n = Points(polygon);
  std::vector<TEdge> edges;
  edges.reserve(n);
  // For (0.5, 0.5), (10.7, 0), (5, 9.9) the edges are (5, 9.9) to (0, 0), (0, 0) to (10, 0) and
  // (10, 0) to (5, 9).
  float sx = polygon[2 * n - 2], sy = polygon[2 * n - 1];
  for (size_t i = 0; i < n; ++i) {
    const float x = std::trunc(polygon[2 * i]), y = std::trunc(polygon[2 * i + 1]);
    edges.push_back({sx, sy, x, y});
    sx = x, sy = y;
  }
  return edges;
}

// Turns (x, y) about the origin by degrees, keeping its distance.
void Turn(float& x, float& y, double degrees) {
  // Works through distance and angle. With y pointing down a positive angle turns clockwise on
  // screen: (1, 0) by 90 gives about (0, 1). The origin has distance 0 and stays where it is.
  const double r = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y);
  const double a =
      (std::atan2(static_cast<double>(y), static_cast<double>(x)) * kDegrees + degrees) / kDegrees;
  x = static_cast<float>(std::cos(a) * r);
  y = static_cast<float>(std::sin(a) * r);
}

}  // namespace

int32_t PointInRect(int32_t px, int32_t py, int32_t rx, int32_t ry, int32_t w, int32_t h) {
  // Widened to 64 bits so that rx + w and ry + h cannot overflow.
  const int64_t x = px, y = py;
  return x >= rx && x <= int64_t{rx} + w && y >= ry && y <= int64_t{ry} + h ? 1 : 0;
}

int32_t CircleRectOverlap(int32_t cx, int32_t cy, int32_t radius, int32_t rx, int32_t ry, int32_t w,
                          int32_t h) {
  // Clamping the centre to the rectangle gives its nearest point. For centre (0, 5) and a 10 x 10
  // rectangle at (3, 0) that is (3, 5), so radius 3 gives 0 (9 < 9 fails) and radius 4 gives 1.
  const int64_t nx = std::min<int64_t>(int64_t{rx} + w, std::max(cx, rx));
  const int64_t ny = std::min<int64_t>(int64_t{ry} + h, std::max(cy, ry));
  const int64_t dx = cx - nx, dy = cy - ny, r = radius;
  return dx * dx + dy * dy < r * r ? 1 : 0;
}

int32_t PointQuadrant(float px, float py, float vx, float vy) {
  // The numbers run clockwise on screen, so neighbouring quadrants differ by 1, or by 3 between 4
  // and 1. PointInPolygon counts its steps on this.
  if (vy < py) return vx < px ? 1 : 2;
  return vx >= px ? 3 : 4;
}

// Walks the corners and adds up the quadrant steps they make around the point. For (5, 5) in the
// square (0, 0), (10, 0), (10, 10), (0, 10) the quadrants go 4, 1, 2, 3, 4, which is four steps of
// 1 and a sum of 4. Around a point outside, the steps cancel out.
int32_t PointInPolygon(float px, float py, const TPolygon& polygon) {
  if (!Valid(polygon)) return 0;
  const size_t n = Points(polygon);
  float x0 = polygon[2 * n - 2], y0 = polygon[2 * n - 1];
  int32_t q = PointQuadrant(px, py, x0, y0);
  int32_t sum = 0;
  for (size_t i = 0; i < n; ++i) {
    const float x = polygon[2 * i], y = polygon[2 * i + 1];
    const int32_t q1 = PointQuadrant(px, py, x, y);
    int32_t d = q1 - q;
    if (d == 2 || d == -2) {
      // Opposite quadrants: which way round depends on where the edge
      // crosses the point's height (the two ends lie on either side of it).
      const float xc = x - (y - py) * (x0 - x) / (y0 - y);
      // Passing on the right keeps the sign: 1 to 3 through 2 is two steps forward. Passing on the
      // left goes through 4 instead, two steps back.
      if (xc < px) d = -d;
    } else if (d == 3) {
      // From 1 to 4 is one step back, not three forward; the next case is its mirror, from 4 to 1.
      d = -1;
    } else if (d == -3) {
      d = 1;
    }
    sum += d;
    q = q1;
    x0 = x, y0 = y;
  }
  // One full turn is 4 or -4 depending on the point order, so polygons may run either way round.
  return sum == 4 || sum == -4 ? 1 : 0;
}

int32_t SegmentsIntersect(float ax, float ay, float bx, float by, float cx, float cy, float dx,
                          float dy) {
  const float den = (dy - cy) * (bx - ax) - (dx - cx) * (by - ay);
  // The denominator is near 0 for parallel segments and for one of length 0. Segments lying on the
  // same line therefore give 0 even where they overlap.
  if (std::fabs(den) < 0.0001f) return 0;
  // ua and ub are the fractions along A-B and C-D where the lines meet. (0, 0)-(10, 0) and (5,
  // -5)-(5, 5) give 0.5 for both.
  const float ua = ((ay - cy) * (dx - cx) - (ax - cx) * (dy - cy)) / den;
  const float ub = ((ay - cy) * (bx - ax) - (ax - cx) * (by - ay)) / den;
  return ua > 0 && ua < 1 && ub > 0 && ub < 1 ? 1 : 0;
}

float DistanceBetweenPoints(float x1, float y1, float x2, float y2) {
  return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

int32_t SegmentNearPoint(float x1, float y1, float x2, float y2, float px, float py, float radius) {
  float t = ((x2 - x1) * (px - x1) + (y2 - y1) * (py - y1)) /
            ((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
  if (std::isnan(t)) t = 0;  // a segment of length 0
  // Keeps the nearest point on the segment. For (0, 0)-(10, 0) and the point (13, 4), t is 1.3 and
  // becomes 1, so the distance is 5, measured from (10, 0).
  t = std::clamp(t, 0.0f, 1.0f);
  const float nx = x1 * (1 - t) + x2 * t, ny = y1 * (1 - t) + y2 * t;
  return DistanceBetweenPoints(nx, ny, px, py) < radius ? 1 : 0;
}

int32_t PolygonsOverlap(const TPolygon& polygon1, const TPolygon& polygon2) {
  if (!Valid(polygon1) || !Valid(polygon2)) return 0;
  // Corners are tested both ways because either polygon may lie wholly inside the other, where no
  // edges cross. The edge test below finds shapes that cross like a plus sign, with no corner
  // inside. The corners keep their fractions here; only the edges are truncated.
  for (size_t i = 0; i < Points(polygon1); ++i) {
    if (PointInPolygon(polygon1[2 * i], polygon1[2 * i + 1], polygon2)) return 1;
  }
  for (size_t i = 0; i < Points(polygon2); ++i) {
    if (PointInPolygon(polygon2[2 * i], polygon2[2 * i + 1], polygon1)) return 1;
  }
  const std::vector<TEdge> edges1 = TruncatedEdges(polygon1);
  const std::vector<TEdge> edges2 = TruncatedEdges(polygon2);
  for (const TEdge& a : edges1) {
    for (const TEdge& b : edges2) {
      if (SegmentsIntersect(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2)) return 1;
    }
  }
  return 0;
}

int32_t RectOverlapsPolygon(float x, float y, float w, float h, const TPolygon& polygon) {
  // The corners must go round the rectangle in order; swapping two would make its outline cross
  // itself.
  return PolygonsOverlap({x, y, x + w, y, x + w, y + h, x, y + h}, polygon);
}

int32_t CircleOverlapsPolygon(float cx, float cy, float radius, const TPolygon& polygon) {
  if (!Valid(polygon)) return 0;
  // Needed for a circle deep inside the polygon, farther than its radius from every edge.
  if (PointInPolygon(cx, cy, polygon)) return 1;
  const size_t n = Points(polygon);
  float x0 = polygon[2 * n - 2], y0 = polygon[2 * n - 1];
  for (size_t i = 0; i < n; ++i) {
    const float x = polygon[2 * i], y = polygon[2 * i + 1];
    if (SegmentNearPoint(x0, y0, x, y, cx, cy, radius)) return 1;
    x0 = x, y0 = y;
  }
  return 0;
}

int32_t SegmentCrossesPolygon(float x1, float y1, float x2, float y2, const TPolygon& polygon) {
  if (!Valid(polygon)) return 0;
  // Finds a segment lying wholly inside, which crosses no edge.
  if (PointInPolygon(x1, y1, polygon)) return 1;
  const size_t n = Points(polygon);
  float x0 = polygon[2 * n - 2], y0 = polygon[2 * n - 1];
  for (size_t i = 0; i < n; ++i) {
    const float x = polygon[2 * i], y = polygon[2 * i + 1];
    if (SegmentsIntersect(x1, y1, x2, y2, x0, y0, x, y)) return 1;
    x0 = x, y0 = y;
  }
  return 0;
}

// The order of the steps decides the result. With handle (1, 0), scale 2, angle 90 and position
// (10, 20), the point (3, 0) goes to (2, 0), (4, 0), about (0, 4) and then (10, 24).
void TransformPoint(float& x, float& y, const TPolyTransform& t) {
  x -= t.handleX, y -= t.handleY;
  x *= t.scaleX, y *= t.scaleY;
  Turn(x, y, t.angle);
  x += t.x, y += t.y;
  x += t.ox, y += t.oy;
}

// Undoes the steps of TransformPoint from last to first. Both scales must be nonzero, since they
// are divided by.
void InverseTransformPoint(float& x, float& y, const TPolyTransform& t) {
  x -= t.ox, y -= t.oy;
  x -= t.x, y -= t.y;
  Turn(x, y, -static_cast<double>(t.angle));
  x /= t.scaleX, y /= t.scaleY;
  x += t.handleX, y += t.handleY;
}

TPolygon TransformPolygon(const TPolygon& polygon, const TPolyTransform& transform) {
  // The empty result is itself not valid, so a test given it returns 0.
  if (!Valid(polygon)) return {};
  TPolygon out = polygon;
  for (size_t i = 0; i < Points(out); ++i) TransformPoint(out[2 * i], out[2 * i + 1], transform);
  return out;
}

int32_t TransformedPolygonsOverlap(const TPolygon& polygon1, const TPolyTransform& transform1,
                                   const TPolygon& polygon2, const TPolyTransform& transform2) {
  // The truncation in PolygonsOverlap thus applies to world coordinates, after scaling and
  // turning.
  return PolygonsOverlap(TransformPolygon(polygon1, transform1),
                         TransformPolygon(polygon2, transform2));
}

int32_t PolygonOverlapsTransformedPolygon(const TPolygon& worldPolygon, const TPolygon& polygon,
                                          const TPolyTransform& transform) {
  return PolygonsOverlap(worldPolygon, TransformPolygon(polygon, transform));
}

int32_t CircleOverlapsTransformedPolygon(float cx, float cy, float radius, const TPolygon& polygon,
                                         const TPolyTransform& transform) {
  // The polygon is moved rather than the circle, because undoing unequal scales would turn the
  // circle into an ellipse.
  return CircleOverlapsPolygon(cx, cy, radius, TransformPolygon(polygon, transform));
}

int32_t PointInTransformedPolygon(float px, float py, const TPolygon& polygon,
                                  const TPolyTransform& transform) {
  // Moving the one point into the polygon's space saves transforming every corner. The coordinates
  // are copies, so the caller's values stay.
  InverseTransformPoint(px, py, transform);
  return PointInPolygon(px, py, polygon);
}

int32_t SegmentCrossesTransformedPolygon(float x1, float y1, float x2, float y2,
                                         const TPolygon& polygon, const TPolyTransform& transform) {
  // The transform keeps straight lines straight, so moving both ends is enough to test the whole
  // segment.
  InverseTransformPoint(x1, y1, transform);
  InverseTransformPoint(x2, y2, transform);
  return SegmentCrossesPolygon(x1, y1, x2, y2, polygon);
}

void DrawPolygon(const TPolygon& polygon, int32_t filled, float x, float y) {
  if (!Valid(polygon)) return;
  const size_t n = Points(polygon);
  if (filled != 0) {
    // The offset goes into a copy, as the caller's polygon must not change.
    TPolygon moved = polygon;
    for (size_t i = 0; i < n; ++i) moved[2 * i] += x, moved[2 * i + 1] += y;
    DrawPoly(moved, true);
    return;
  }
  // Half a pixel up and left, so that a line between whole coordinates lights
  // the pixels it runs along.
  const float ox = x - 0.5f, oy = y - 0.5f;
  float x0 = polygon[2 * n - 2], y0 = polygon[2 * n - 1];
  for (size_t i = 0; i < n; ++i) {
    const float x1 = polygon[2 * i], y1 = polygon[2 * i + 1];
    DrawLine(x0 + ox, y0 + oy, x1 + ox, y1 + oy);
    x0 = x1, y0 = y1;
  }
}
