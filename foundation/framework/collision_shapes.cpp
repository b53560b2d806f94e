/*
 * Implements placement, copying, hit tests and debug drawing for the collision shapes. A shape
 * keeps its own geometry relative to xWorld and yWorld, and the tests add that position when they
 * run. Collide finds the other shape's class by dynamic_cast and hands world coordinates to the
 * matching overlap routine; a pair without a branch gives 0. Polygons first write their moved
 * points into polyWorld, so testing changes that buffer even in the other shape. The outer box is
 * stored, not computed on demand, so SetOuterBox must follow a change of geometry.
 */
#include "foundation/framework/collision_shapes.h"

#include <algorithm>
#include <cmath>

namespace {

// Numbers handed to the integer tests are truncated toward zero.
int32_t Int(float v) {
  // Converting a float outside the int32_t range is undefined, so such values are clamped. The
  // negated test also catches NaN, which fails both comparisons and ends as INT32_MIN.
  if (!(v > -2147483648.0f && v < 2147483648.0f)) return v > 0 ? INT32_MAX : INT32_MIN;
  return static_cast<int32_t>(v);
}

template <class Shape>
std::shared_ptr<Shape> Placed(std::shared_ptr<Shape> shape, float worldX, float worldY) {
  // The box is computed from the shape's own fields, so a maker has to fill them before it calls
  // this.
  shape->SetOuterBox();
  shape->xWorld = worldX;
  shape->yWorld = worldY;
  return shape;
}

}  // namespace

TCollisionRef TCollision::Copy(const TCollisionRef& shape) {
  if (!shape) return nullptr;
  TCollisionRef copy;
  if (auto* r = dynamic_cast<TCollisionRectangle*>(shape.get())) {
    auto c = std::make_shared<TCollisionRectangle>();
    c->x = r->x, c->y = r->y, c->w = r->w, c->h = r->h;
    copy = c;
  } else if (auto* ci = dynamic_cast<TCollisionCircle*>(shape.get())) {
    auto c = std::make_shared<TCollisionCircle>();
    c->x = ci->x, c->y = ci->y, c->r = ci->r;
    copy = c;
  } else if (auto* p = dynamic_cast<TCollisionPolygon*>(shape.get())) {
    auto c = std::make_shared<TCollisionPolygon>();
    c->poly = p->poly;
    // The two work buffers are only sized here; UpdatePolyWorld and the drawing methods refill
    // them from poly.
    c->polyWorld.assign(p->poly.size(), 0.0f);
    c->polyDebug.assign(p->poly.size(), 0.0f);
    copy = c;
  } else if (auto* m = dynamic_cast<TCollisionMultiShapes*>(shape.get())) {
    auto c = std::make_shared<TCollisionMultiShapes>();
    for (const auto& member : m->MultiShapes) {
      // Null members are dropped, so a member's index in the copy can be lower than in the source.
      // The cast holds because Copy of a rectangle returns a rectangle.
      if (member)
        c->MultiShapes.push_back(std::static_pointer_cast<TCollisionRectangle>(Copy(member)));
    }
    copy = c;
  } else {
    return nullptr;
  }
  // The box is taken over instead of recomputed, because it may have been set apart from the
  // geometry, as GetCollision does from the drawn pixels.
  copy->Rx = shape->Rx, copy->Ry = shape->Ry, copy->Rw = shape->Rw, copy->Rh = shape->Rh;
  return copy;
}

void TCollision::SetWorldPosition(float x, int32_t y) {
  // The handle is the point of the shape that lands on the given position: x 100.5 with handleX 8
  // gives xWorld 92.5.
  xWorld = x - static_cast<float>(handleX);
  yWorld = static_cast<float>(y - handleY);
}

int32_t TCollision::OuterBoxCollide(const TCollision& other, float dx, float dy) const {
  // Both boxes are used as last stored; neither is refreshed here.
  return RectsOverlap(dx + xWorld + Rx, dy + yWorld + Ry, Rw, Rh, other.xWorld + other.Rx,
                      other.yWorld + other.Ry, other.Rw, other.Rh);
}

// ---------------------------------------------------------------- rectangle

void TCollisionRectangle::SetOuterBox() {
  Rx = static_cast<float>(x), Ry = static_cast<float>(y);
  Rw = static_cast<float>(w), Rh = static_cast<float>(h);
}

int32_t TCollisionRectangle::PointCollide(float px, float py) {
  // The sum is truncated, not its terms: xWorld 10.6 with x 3 tests from 13.
  return PointInRect(Int(px), Int(py), Int(xWorld + x), Int(yWorld + y), w, h);
}

int32_t TCollisionRectangle::Collide(TCollision& other, float dx, float dy) {
  // The displacement goes into this shape's corner once, so the branches below leave the other
  // shape where it stands.
  const float mx = xWorld + x + dx, my = yWorld + y + dy;
  if (auto* r = dynamic_cast<TCollisionRectangle*>(&other)) {
    return RectsOverlap(mx, my, w, h, r->xWorld + r->x, r->yWorld + r->y, r->w, r->h);
  }
  if (auto* c = dynamic_cast<TCollisionCircle*>(&other)) {
    return CircleRectOverlap(Int(c->xWorld + c->x), Int(c->yWorld + c->y), c->r, Int(mx), Int(my),
                             w, h);
  }
  if (auto* p = dynamic_cast<TCollisionPolygon*>(&other)) {
    // polyWorld may still hold the displacement of an earlier test, so it is rebuilt at the
    // polygon's resting place.
    p->UpdatePolyWorld(0, 0);
    return RectOverlapsPolygon(mx, my, w, h, p->polyWorld);
  }
  if (auto* m = dynamic_cast<TCollisionMultiShapes*>(&other)) {
    for (const auto& s : m->MultiShapes) {
      // Members are placed by the set's world position; their own xWorld and yWorld play no part.
      if (s && RectsOverlap(mx, my, w, h, m->xWorld + s->x, m->yWorld + s->y, s->w, s->h)) return 1;
    }
  }
  return 0;
}

void TCollisionRectangle::DrawDebug(float cameraX, float cameraY) {
  DrawCollisionRectOutline(xWorld + x - cameraX, yWorld + y - cameraY, w, h);
}

void TCollisionRectangle::DrawDebugEditor(float s) {
  // Scale applies to the offset and size but not to the world position: with s 2, xWorld 100, x 5
  // and w 10 the outline starts at 110 and is 20 wide.
  DrawCollisionRectOutline(xWorld + s * x, yWorld + s * y, s * w, s * h);
}

// ------------------------------------------------------------------- circle

void TCollisionCircle::SetOuterBox() {
  // A centre of (10, 10) with r 4 gives a box at (6, 6), 8 wide and 8 high.
  Rx = static_cast<float>(x - r), Ry = static_cast<float>(y - r);
  Rw = Rh = static_cast<float>(2 * r);
}

int32_t TCollisionCircle::PointCollide(float px, float py) {
  return PointInCircle(Int(px), Int(py), Int(xWorld + x), Int(yWorld + y), r);
}

int32_t TCollisionCircle::Collide(TCollision& other, float dx, float dy) {
  const float mx = xWorld + x + dx, my = yWorld + y + dy;
  if (auto* rect = dynamic_cast<TCollisionRectangle*>(&other)) {
    return CircleRectOverlap(Int(mx), Int(my), r, Int(rect->xWorld + rect->x),
                             Int(rect->yWorld + rect->y), rect->w, rect->h);
  }
  if (auto* p = dynamic_cast<TCollisionPolygon*>(&other)) {
    p->UpdatePolyWorld(0, 0);
    // The polygon test gets the centre with its fraction, while the rectangle tests get it
    // truncated.
    return CircleOverlapsPolygon(mx, my, static_cast<float>(r), p->polyWorld);
  }
  if (auto* m = dynamic_cast<TCollisionMultiShapes*>(&other)) {
    for (const auto& s : m->MultiShapes) {
      if (s && CircleRectOverlap(Int(mx), Int(my), r, Int(m->xWorld + s->x), Int(m->yWorld + s->y),
                                 s->w, s->h)) {
        return 1;
      }
    }
  }
  return 0;
}

void TCollisionCircle::DrawDebug(float cameraX, float cameraY) {
  DrawOval(xWorld + x - r - cameraX, yWorld + y - r - cameraY, 2.0f * r, 2.0f * r);
}

void TCollisionCircle::DrawDebugEditor(float s) {
  // The editor view shows the square around the circle, not the oval that DrawDebug draws.
  DrawCollisionRectOutline(xWorld + s * (x - r), yWorld + s * (y - r), s * 2 * r, s * 2 * r);
}

// ------------------------------------------------------------------ polygon

void TCollisionPolygon::SetOuterBox() {
  // Points lie flat as x, y pairs, so n is half the length.
  const size_t n = poly.size() / 2;
  if (n == 0) {
    Rx = Ry = Rw = Rh = 0;
    return;
  }
  float minX = std::trunc(poly[0]), minY = std::trunc(poly[1]);
  float maxX = minX, maxY = minY;
  for (size_t i = 1; i < n; ++i) {
    // Each step truncates toward zero, giving the box whole-number edges: x values -1.5 and 3.7
    // give Rx -1, a right edge of 3 and Rw 4.
    minX = std::trunc(std::min(minX, poly[2 * i]));
    minY = std::trunc(std::min(minY, poly[2 * i + 1]));
    maxX = std::trunc(std::max(maxX, poly[2 * i]));
    maxY = std::trunc(std::max(maxY, poly[2 * i + 1]));
  }
  Rx = minX, Ry = minY, Rw = maxX - minX, Rh = maxY - minY;
}

void TCollisionPolygon::UpdatePolyWorld(float dx, float dy) {
  polyWorld.resize(poly.size());
  for (size_t i = 0; i + 1 < poly.size(); i += 2) {
    // Starts from poly each time, so displacements of successive calls do not add up.
    polyWorld[i] = poly[i] + xWorld + dx;
    polyWorld[i + 1] = poly[i + 1] + yWorld + dy;
  }
}

int32_t TCollisionPolygon::PointCollide(float px, float py) {
  UpdatePolyWorld(0, 0);
  return PointInPolygon(px, py, polyWorld);
}

int32_t TCollisionPolygon::Collide(TCollision& other, float dx, float dy) {
  if (auto* r = dynamic_cast<TCollisionRectangle*>(&other)) {
    // The displacement is written into this polygon's points, and polyWorld keeps it after the
    // call until the next update.
    UpdatePolyWorld(dx, dy);
    return RectOverlapsPolygon(r->xWorld + r->x, r->yWorld + r->y, r->w, r->h, polyWorld);
  }
  if (auto* c = dynamic_cast<TCollisionCircle*>(&other)) {
    UpdatePolyWorld(dx, dy);
    return CircleOverlapsPolygon(c->xWorld + c->x, c->yWorld + c->y, c->r, polyWorld);
  }
  if (auto* p = dynamic_cast<TCollisionPolygon*>(&other)) {
    UpdatePolyWorld(dx, dy);
    p->UpdatePolyWorld(0, 0);
    return PolygonsOverlap(polyWorld, p->polyWorld);
  }
  return 0;
}

void TCollisionPolygon::DrawDebug(float cameraX, float cameraY) {
  // The caller's alpha is saved for the half-transparent box and put back before the outline; the
  // colour is left white.
  const float alpha = GetDrawAlpha();
  SetDrawColor(128, 0, 0);
  SetDrawAlpha(0.5f);
  DrawRect(xWorld + Rx - cameraX, yWorld + Ry - cameraY, Rw, Rh);
  SetDrawAlpha(alpha);
  SetDrawColor(255, 255, 255);
  polyDebug.resize(poly.size());
  for (size_t i = 0; i + 1 < poly.size(); i += 2) {
    polyDebug[i] = poly[i] + xWorld - cameraX;
    polyDebug[i + 1] = poly[i + 1] + yWorld - cameraY;
  }
  DrawPolygon(polyDebug, 0, 0, 0);
}

void TCollisionPolygon::DrawDebugEditor(float s) {
  polyDebug.resize(poly.size());
  for (size_t i = 0; i + 1 < poly.size(); i += 2) {
    polyDebug[i] = poly[i] * s + xWorld;
    polyDebug[i + 1] = poly[i + 1] * s + yWorld;
  }
  DrawPolygon(polyDebug, 0, 0, 0);
}

// ------------------------------------------------------------- rectangle set

void TCollisionMultiShapes::SetOuterBox() {
  bool first = true;
  int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (const auto& s : MultiShapes) {
    if (!s) continue;
    // The first member seeds the limits. Starting from zero would stretch the box to the origin:
    // members spanning x 20 to 30 and 40 to 50 give Rx 20 and Rw 30. With no members the box is
    // all zero.
    if (first) {
      minX = s->x, minY = s->y, maxX = s->x + s->w, maxY = s->y + s->h;
      first = false;
      continue;
    }
    minX = std::min(minX, s->x), minY = std::min(minY, s->y);
    maxX = std::max(maxX, s->x + s->w), maxY = std::max(maxY, s->y + s->h);
  }
  Rx = static_cast<float>(minX), Ry = static_cast<float>(minY);
  Rw = static_cast<float>(maxX - minX), Rh = static_cast<float>(maxY - minY);
}

int32_t TCollisionMultiShapes::PointCollide(float px, float py) {
  for (const auto& s : MultiShapes) {
    // A point inside one member is enough, so gaps between members do not count as hits.
    if (s && PointInRect(Int(px), Int(py), Int(xWorld + s->x), Int(yWorld + s->y), s->w, s->h)) {
      return 1;
    }
  }
  return 0;
}

void TCollisionMultiShapes::DrawDebug(float cameraX, float cameraY) {
  for (const auto& s : MultiShapes) {
    if (s) DrawCollisionRectOutline(xWorld + s->x - cameraX, yWorld + s->y - cameraY, s->w, s->h);
  }
}

void TCollisionMultiShapes::DrawDebugEditor(float scale) {
  for (const auto& s : MultiShapes) {
    if (s) {
      DrawCollisionRectOutline(xWorld + scale * s->x, yWorld + scale * s->y, scale * s->w,
                               scale * s->h);
    }
  }
}

// ------------------------------------------------------------------- makers

TPolyPointHelper TPolyPointHelper::MakePoint(uint32_t color, int32_t x, int32_t y, int32_t n) {
  TPolyPointHelper p;
  p.color = color, p.x = x, p.y = y, p.n = n;
  return p;
}

std::shared_ptr<TCollisionRectangle> MakeCollisionRectangle(int32_t x, int32_t y, int32_t w,
                                                            int32_t h, float worldX, float worldY) {
  auto shape = std::make_shared<TCollisionRectangle>();
  shape->x = x, shape->y = y, shape->w = w, shape->h = h;
  return Placed(shape, worldX, worldY);
}

std::shared_ptr<TCollisionCircle> MakeCollisionCircle(int32_t x, int32_t y, int32_t r, float worldX,
                                                      float worldY) {
  auto shape = std::make_shared<TCollisionCircle>();
  shape->x = x, shape->y = y, shape->r = r;
  return Placed(shape, worldX, worldY);
}

std::shared_ptr<TCollisionPolygon> MakeCollisionPolygon(const std::vector<int32_t>& points,
                                                        float worldX, float worldY) {
  auto shape = std::make_shared<TCollisionPolygon>();
  // Points are expected as x, y pairs in outline order; each integer becomes a float.
  shape->poly.assign(points.begin(), points.end());
  shape->polyWorld.assign(points.size(), 0.0f);
  shape->polyDebug.assign(points.size(), 0.0f);
  return Placed(shape, worldX, worldY);
}

std::shared_ptr<TCollisionPolygon> CollisionPolygonFromRectangle(const TCollisionRectangle& r) {
  auto shape = std::make_shared<TCollisionPolygon>();
  const float x = r.x, y = r.y, w = r.w, h = r.h;
  // Corners run around the rectangle from (x, y): x 2, y 3, w 10, h 5 gives (2, 3), (12, 3), (12,
  // 8), (2, 8).
  shape->poly = {x, y, x + w, y, x + w, y + h, x, y + h};
  shape->polyWorld.assign(8, 0.0f);
  shape->polyDebug.assign(8, 0.0f);
  shape->xWorld = r.xWorld, shape->yWorld = r.yWorld;
  // The box is copied as r holds it, so r needs its own box set first. The handle is not carried
  // over.
  shape->Rx = r.Rx, shape->Ry = r.Ry, shape->Rw = r.Rw, shape->Rh = r.Rh;
  return shape;
}

void TransformCollisionPolygon(TCollisionPolygon& polygon, float angle, float scaleX,
                               float scaleY) {
  TPolyTransform t;
  t.angle = angle, t.scaleX = scaleX, t.scaleY = scaleY;
  // The result replaces the source points, so repeated calls compound. polyWorld and polyDebug
  // keep the old points until the next test or drawing.
  polygon.poly = TransformPolygon(polygon.poly, t);
  polygon.SetOuterBox();
}

void DrawCollisionRectOutline(float x, float y, float w, float h) {
  // Each line starts where the previous one ended, closing the outline; the far edges lie at x + w
  // and y + h.
  DrawLine(x, y, x + w, y, true);
  DrawLine(x + w, y, x + w, y + h, true);
  DrawLine(x + w, y + h, x, y + h, true);
  DrawLine(x, y + h, x, y, true);
}
