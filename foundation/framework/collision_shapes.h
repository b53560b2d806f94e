// Collision shapes of game objects: a rectangle, a circle, a polygon and a
// set of rectangles, each placed in the world at a position, with an outer
// box for a cheap first test, point and shape-against-shape tests, debug
// drawing, and GetCollision, which reads a shape from a collision map drawn
// in marker colours. Part of the game framework; the program makes none.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/polygon_routines.h"
#include "platform/canvas_painter.h"

class TCollision;
using TCollisionRef = std::shared_ptr<TCollision>;

class TCollision {
 public:
  float xWorld = 0, yWorld = 0;          // the shape's origin in the world
  float Rx = 0, Ry = 0, Rw = 0, Rh = 0;  // outer box, relative to the origin
  int32_t handleX = 0, handleY = 0;      // subtracted by SetWorldPosition

  virtual ~TCollision() = default;

  // A new shape of the same class with the outer box and the class's own
  // fields (world position and handle are not copied); null for null.
  static TCollisionRef Copy(const TCollisionRef& shape);
  void SetWorldPosition(float x, int32_t y);
  // This box moved by (dx, dy) against the other's box where it stands.
  int32_t OuterBoxCollide(const TCollision& other, float dx, float dy) const;

  virtual void SetOuterBox() = 0;
  virtual int32_t PointCollide(float px, float py) = 0;
  // This shape moved by (dx, dy) against the other where it stands.
  virtual int32_t Collide(TCollision& other, float dx, float dy) = 0;
  virtual void DrawDebug(float cameraX, float cameraY) = 0;
  virtual void DrawDebugEditor(float scale) = 0;
};

class TCollisionRectangle : public TCollision {
 public:
  int32_t x = 0, y = 0, w = 0, h = 0;  // relative to the world position
  void SetOuterBox() override;
  int32_t PointCollide(float px, float py) override;
  int32_t Collide(TCollision& other, float dx, float dy) override;
  void DrawDebug(float cameraX, float cameraY) override;
  void DrawDebugEditor(float scale) override;
};

class TCollisionCircle : public TCollision {
 public:
  int32_t x = 0, y = 0, r = 0;  // centre relative to the world position
  void SetOuterBox() override;
  int32_t PointCollide(float px, float py) override;
  // Two circles never collide: circles are only tested against the others.
  int32_t Collide(TCollision& other, float dx, float dy) override;
  void DrawDebug(float cameraX, float cameraY) override;
  void DrawDebugEditor(float scale) override;
};

class TCollisionPolygon : public TCollision {
 public:
  TPolygon poly;       // points relative to the world position
  TPolygon polyWorld;  // the points moved into the world by the last test
  TPolygon polyDebug;  // the points as last drawn
  void SetOuterBox() override;
  int32_t PointCollide(float px, float py) override;
  int32_t Collide(TCollision& other, float dx, float dy) override;
  void DrawDebug(float cameraX, float cameraY) override;
  void DrawDebugEditor(float scale) override;
  void UpdatePolyWorld(float dx, float dy);
};

class TCollisionMultiShapes : public TCollision {
 public:
  std::vector<std::shared_ptr<TCollisionRectangle>> MultiShapes;  // relative to the set
  void SetOuterBox() override;
  int32_t PointCollide(float px, float py) override;
  // A set tests nothing itself; the other shapes test against it.
  int32_t Collide(TCollision&, float, float) override { return 0; }
  void DrawDebug(float cameraX, float cameraY) override;
  void DrawDebugEditor(float scale) override;
};

// One marker pixel found in a collision map.
class TPolyPointHelper {
 public:
  uint32_t color = 0;
  int32_t x = 0, y = 0, n = 0;
  static TPolyPointHelper MakePoint(uint32_t color, int32_t x, int32_t y, int32_t n);
};

// New shapes with their outer box set and the world position set directly
// (the handle is not applied).
std::shared_ptr<TCollisionRectangle> MakeCollisionRectangle(int32_t x, int32_t y, int32_t w,
                                                            int32_t h, float worldX, float worldY);
std::shared_ptr<TCollisionCircle> MakeCollisionCircle(int32_t x, int32_t y, int32_t r, float worldX,
                                                      float worldY);
std::shared_ptr<TCollisionPolygon> MakeCollisionPolygon(const std::vector<int32_t>& points,
                                                        float worldX, float worldY);
std::shared_ptr<TCollisionPolygon> CollisionPolygonFromRectangle(const TCollisionRectangle& rect);
void TransformCollisionPolygon(TCollisionPolygon& polygon, float angle, float scaleX, float scaleY);
void DrawCollisionRectOutline(float x, float y, float w, float h);

// Marker colours of a collision map, as 0xAARRGGBB.
inline constexpr uint32_t COLLISION_MAP_WHITE = 0xFFFFFFFF;
inline constexpr uint32_t COLLISION_MARKER_RECTANGLE = 0xFF0A0A0A;
inline constexpr uint32_t COLLISION_MARKER_CIRCLE = 0xFF009933;
inline constexpr uint32_t COLLISION_MARKER_MULTI = 0xFF0000FF;
inline constexpr uint32_t COLLISION_MARKER_POLYGON = 0xFF00FFFF;
inline constexpr uint32_t COLLISION_CIRCLE_CENTRE = 0xFFFF0000;
inline constexpr uint32_t COLLISION_CIRCLE_RIM = 0xFFFFFF00;
// Vertex n (1..31) of a polygon: red with green n - 1.
inline constexpr uint32_t CollisionVertexColor(int32_t n) {
  return 0xFFFF0000u + 256u * static_cast<uint32_t>(n - 1);
}

// The shape drawn in frame 0 of a collision map (read as RGBA; a map
// without alpha is opaque) on opaque white: the first kind marker in column
// order picks the kind. Null when the map holds no kind marker. Raises
// "GetCollision - image=null" for no image and "GetCollision - polygon
// markers error!" unless the polygon's vertex markers are exactly 1..k, one
// pixel each.
TCollisionRef GetCollision(const TImageRef& image);
// The same over a pixmap (any format Convert takes to RGBA).
TCollisionRef GetCollisionFromPixmap(const TPixmapRef& pixmap);
