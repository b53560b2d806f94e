// GetCollision: a collision shape read from a collision map, an image whose
// frame 0 draws the shape in marker colours on opaque white.
#include <cmath>
#include <map>
#include <optional>

#include "foundation/framework/collision_shapes.h"
#include "platform/runtime_error.h"

namespace {

// The map's pixels as 0xAARRGGBB words.
class TMarkerMap {
 public:
  explicit TMarkerMap(const TPixmap& rgba) : map(rgba) {}
  int32_t Width() const { return map.width; }
  int32_t Height() const { return map.height; }
  uint32_t At(int32_t x, int32_t y) const {
    const uint8_t* p = map.PixelPtr(x, y);
    return static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 |
           static_cast<uint32_t>(p[1]) << 8 | p[2];
  }

  // The first pixel that passes, column by column from the top left, or from
  // the far corner backwards.
  template <class Test>
  std::optional<std::pair<int32_t, int32_t>> First(Test test) const {
    for (int32_t x = 0; x < Width(); ++x)
      for (int32_t y = 0; y < Height(); ++y)
        if (test(At(x, y))) return std::make_pair(x, y);
    return std::nullopt;
  }
  template <class Test>
  std::optional<std::pair<int32_t, int32_t>> Last(Test test) const {
    for (int32_t x = Width() - 1; x >= 0; --x)
      for (int32_t y = Height() - 1; y >= 0; --y)
        if (test(At(x, y))) return std::make_pair(x, y);
    return std::nullopt;
  }

 private:
  const TPixmap& map;
};

bool IsKindMarker(uint32_t c) {
  return c == COLLISION_MARKER_RECTANGLE || c == COLLISION_MARKER_CIRCLE ||
         c == COLLISION_MARKER_MULTI || c == COLLISION_MARKER_POLYGON;
}

// The box from the first to the last pixel of one colour.
std::shared_ptr<TCollisionRectangle> RectangleOfColor(const TMarkerMap& map, uint32_t color) {
  auto rect = std::make_shared<TCollisionRectangle>();
  auto is = [color](uint32_t c) { return c == color; };
  if (const auto first = map.First(is)) {
    rect->x = first->first, rect->y = first->second;
    const auto last = map.Last(is);
    rect->w = last->first + 1 - rect->x;
    rect->h = last->second + 1 - rect->y;
  }
  return rect;
}

void SetOuterBoxFromImage(TCollision& shape, const TMarkerMap& map) {
  auto drawn = [](uint32_t c) { return c != COLLISION_MAP_WHITE; };
  const auto first = map.First(drawn);
  if (!first) return;
  const auto last = map.Last(drawn);
  shape.Rx = static_cast<float>(first->first);
  shape.Ry = static_cast<float>(first->second);
  shape.Rw = static_cast<float>(last->first + 1 - first->first);
  shape.Rh = static_cast<float>(last->second + 1 - first->second);
}

std::shared_ptr<TCollisionCircle> CircleOfMap(const TMarkerMap& map) {
  auto circle = std::make_shared<TCollisionCircle>();
  bool centre = false, rim = false;
  int32_t rimX = 0, rimY = 0;
  for (int32_t x = 0; x < map.Width() && !(centre && circle->x >= 1 && rim); ++x) {
    for (int32_t y = 0; y < map.Height(); ++y) {
      const uint32_t c = map.At(x, y);
      if (c == COLLISION_CIRCLE_CENTRE) {
        circle->x = x, circle->y = y, centre = true;
      } else if (c == COLLISION_CIRCLE_RIM) {
        rimX = x, rimY = y, rim = true;
      }
      if (centre && circle->x >= 1 && rim) break;
    }
  }
  const double dx = circle->x - rimX, dy = circle->y - rimY;
  circle->r = static_cast<int32_t>(std::sqrt(dx * dx + dy * dy));
  return circle;
}

std::shared_ptr<TCollisionMultiShapes> RectangleSetOfMap(const TMarkerMap& map) {
  // One pass: the backward scan meets a colour's last pixel in forward order
  // first, so each colour's box spans its first and last pixel in column
  // order. Colours keep the order in which they first appear.
  struct TSpan {
    size_t order;
    int32_t x1, y1, x2, y2;
  };
  std::map<uint32_t, TSpan> spans;
  for (int32_t x = 0; x < map.Width(); ++x) {
    for (int32_t y = 0; y < map.Height(); ++y) {
      const uint32_t c = map.At(x, y);
      if (c == COLLISION_MAP_WHITE) continue;
      auto it = spans.try_emplace(c, TSpan{spans.size(), x, y, x, y}).first;
      it->second.x2 = x, it->second.y2 = y;
    }
  }
  auto set = std::make_shared<TCollisionMultiShapes>();
  set->MultiShapes.resize(spans.size());
  for (const auto& [color, span] : spans) {
    auto rect = std::make_shared<TCollisionRectangle>();
    rect->x = span.x1, rect->y = span.y1;
    rect->w = span.x2 + 1 - span.x1, rect->h = span.y2 + 1 - span.y1;
    set->MultiShapes[span.order] = rect;
  }
  set->Rx = set->Ry = 0;
  set->Rw = static_cast<float>(map.Width());
  set->Rh = static_cast<float>(map.Height());
  return set;
}

// Vertex markers, row by row; a vertex on the map's edge moves one pixel
// outwards so that the polygon covers the edge pixels too.
TPolygon PolygonFromImage(const TMarkerMap& map) {
  std::vector<TPolyPointHelper> points;
  for (int32_t y = 0; y < map.Height(); ++y) {
    for (int32_t x = 0; x < map.Width(); ++x) {
      const uint32_t c = map.At(x, y);
      if (c == COLLISION_MAP_WHITE || c == COLLISION_MARKER_POLYGON) continue;
      const uint32_t step = c - CollisionVertexColor(1);
      if (c < CollisionVertexColor(1) || step % 256 != 0 || step / 256 >= 31) continue;
      points.push_back(TPolyPointHelper::MakePoint(c, x, y, static_cast<int32_t>(step / 256) + 1));
    }
  }
  // The polygon has room for exactly one vertex per marker pixel: markers
  // must run 1..k without a gap or a repeat.
  const size_t k = points.size();
  std::vector<bool> used(k, false);
  for (const auto& p : points) {
    const size_t index = static_cast<size_t>(p.n - 1);
    if (index >= k || used[index]) RuntimeError("GetCollision - polygon markers error!");
    used[index] = true;
  }
  TPolygon polygon(2 * k, 0.0f);
  for (const auto& p : points) {
    float x = static_cast<float>(p.x), y = static_cast<float>(p.y);
    if (p.x == 0) x = -1;
    if (p.y == 0) y = -1;
    if (p.x == map.Width() - 1) x = static_cast<float>(map.Width());
    if (p.y == map.Height() - 1) y = static_cast<float>(map.Height());
    polygon[2 * static_cast<size_t>(p.n - 1)] = x;
    polygon[2 * static_cast<size_t>(p.n - 1) + 1] = y;
  }
  return polygon;
}

}  // namespace

TCollisionRef GetCollision(const TImageRef& image) {
  if (!image) RuntimeError("GetCollision - image=null");
  return GetCollisionFromPixmap(image->FramePixmap(0));
}

TCollisionRef GetCollisionFromPixmap(const TPixmapRef& pixmap) {
  if (!pixmap || !pixmap->pixels) return nullptr;
  const TPixmapRef rgba = pixmap->format == PF_RGBA8888 ? pixmap : pixmap->Convert(PF_RGBA8888);
  if (!rgba || !rgba->pixels) return nullptr;
  const TMarkerMap map(*rgba);
  const auto kind = map.First(IsKindMarker);
  if (!kind) return nullptr;
  TCollisionRef shape;
  switch (map.At(kind->first, kind->second)) {
    case COLLISION_MARKER_RECTANGLE:
      shape = RectangleOfColor(map, COLLISION_MARKER_RECTANGLE);
      break;
    case COLLISION_MARKER_CIRCLE:
      shape = CircleOfMap(map);
      break;
    case COLLISION_MARKER_MULTI:
      return RectangleSetOfMap(map);
    default: {
      auto polygon = std::make_shared<TCollisionPolygon>();
      polygon->poly = PolygonFromImage(map);
      polygon->polyWorld.assign(polygon->poly.size(), 0.0f);
      polygon->polyDebug.assign(polygon->poly.size(), 0.0f);
      shape = polygon;
    }
  }
  SetOuterBoxFromImage(*shape, map);
  return shape;
}
