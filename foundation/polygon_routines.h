// Plane geometry for collision tests: points, axis-aligned rectangles,
// circles and polygons, and polygons placed in the world by a transform.
// The collision shapes are built on them; the pose joints' hit test uses
// PointInCircle and the PSD export of united panels RectsOverlap.
//
// A polygon is a float array x0, y0, x1, y1, ...; the last point joins the
// first. It is valid with at least three points and an even length; every
// test returns 0 for a polygon that is not valid. Screen coordinates (y
// down), angles in degrees. Tests return 1 for contact, 0 for none.
#pragma once

#include <cstdint>
#include <vector>

using TPolygon = std::vector<float>;

// Touching edges count; a rectangle with a size of 0 overlaps nothing.
inline int32_t RectsOverlap(float x1, float y1, float w1, float h1, float x2, float y2, float w2,
                            float h2) {
  if (w1 == 0 || h1 == 0 || w2 == 0 || h2 == 0) return 0;
  return x1 <= x2 + w2 && x2 <= x1 + w1 && y1 <= y2 + h2 && y2 <= y1 + h1 ? 1 : 0;
}

// Edges included.
int32_t PointInRect(int32_t px, int32_t py, int32_t rx, int32_t ry, int32_t w, int32_t h);

// Strictly inside: a point on the circle is outside.
inline int32_t PointInCircle(int32_t px, int32_t py, int32_t cx, int32_t cy, int32_t radius) {
  const int64_t r = radius;
  if (px < cx - r || px > cx + r || py < cy - r || py > cy + r) return 0;
  const double dx = static_cast<double>(cx) - px, dy = static_cast<double>(cy) - py;
  return dx * dx + dy * dy < static_cast<double>(r) * static_cast<double>(r) ? 1 : 0;
}

// The nearest point of the rectangle lies strictly within the radius.
int32_t CircleRectOverlap(int32_t cx, int32_t cy, int32_t radius, int32_t rx, int32_t ry, int32_t w,
                          int32_t h);

// 1 (v left of and above p), 2 (right, above), 3 (right, below), 4 (left,
// below); "right" and "below" include equality.
int32_t PointQuadrant(float px, float py, float vx, float vy);

int32_t PointInPolygon(float px, float py, const TPolygon& polygon);
// A-B and C-D cross strictly inside both; touching at an end is no crossing.
int32_t SegmentsIntersect(float ax, float ay, float bx, float by, float cx, float cy, float dx,
                          float dy);
float DistanceBetweenPoints(float x1, float y1, float x2, float y2);
// The point lies closer than radius to the segment.
int32_t SegmentNearPoint(float x1, float y1, float x2, float y2, float px, float py, float radius);
// A point of one inside the other, or two edges crossing. Edge ends after the
// first are truncated to whole numbers, as the shapes have always been
// tested.
int32_t PolygonsOverlap(const TPolygon& polygon1, const TPolygon& polygon2);
int32_t RectOverlapsPolygon(float x, float y, float w, float h, const TPolygon& polygon);
int32_t CircleOverlapsPolygon(float cx, float cy, float radius, const TPolygon& polygon);
int32_t SegmentCrossesPolygon(float x1, float y1, float x2, float y2, const TPolygon& polygon);

// Where a polygon's own space lies in the world: a point loses the handle,
// is scaled, turned by angle about the origin, then moved by (x, y) and
// (ox, oy).
struct TPolyTransform {
  float x = 0, y = 0;
  float angle = 0;
  float scaleX = 1, scaleY = 1;
  float handleX = 0, handleY = 0;
  float ox = 0, oy = 0;
};

void TransformPoint(float& x, float& y, const TPolyTransform& transform);
void InverseTransformPoint(float& x, float& y, const TPolyTransform& transform);
// Every point through TransformPoint; empty for a polygon that is not valid.
TPolygon TransformPolygon(const TPolygon& polygon, const TPolyTransform& transform);
int32_t TransformedPolygonsOverlap(const TPolygon& polygon1, const TPolyTransform& transform1,
                                   const TPolygon& polygon2, const TPolyTransform& transform2);
int32_t PolygonOverlapsTransformedPolygon(const TPolygon& worldPolygon, const TPolygon& polygon,
                                          const TPolyTransform& transform);
int32_t CircleOverlapsTransformedPolygon(float cx, float cy, float radius, const TPolygon& polygon,
                                         const TPolyTransform& transform);
int32_t PointInTransformedPolygon(float px, float py, const TPolygon& polygon,
                                  const TPolyTransform& transform);
int32_t SegmentCrossesTransformedPolygon(float x1, float y1, float x2, float y2,
                                         const TPolygon& polygon, const TPolyTransform& transform);

// The polygon at (x, y) in the current colour, alpha, origin and handle:
// filled, or its outline with every line moved half a pixel up and left.
void DrawPolygon(const TPolygon& polygon, int32_t filled, float x, float y);
