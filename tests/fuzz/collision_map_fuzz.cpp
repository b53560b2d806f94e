// Collision maps: the first two bytes give the map's size (1..64 square),
// each following byte one pixel picked from the marker colours and a few
// others, so that every kind of shape turns up.
#include <cstddef>
#include <cstdint>

#include "foundation/framework/collision_shapes.h"
#include "platform/runtime_error.h"

namespace {

uint32_t PixelColor(uint8_t b) {
  static const uint32_t kColors[] = {
      COLLISION_MAP_WHITE,
      COLLISION_MARKER_RECTANGLE,
      COLLISION_MARKER_CIRCLE,
      COLLISION_MARKER_MULTI,
      COLLISION_MARKER_POLYGON,
      COLLISION_CIRCLE_CENTRE,
      COLLISION_CIRCLE_RIM,
      0xFF123456,
      0x00FFFFFF,
  };
  constexpr uint8_t kFixed = sizeof kColors / sizeof kColors[0];
  if (b < kFixed) return kColors[b];
  if (b < kFixed + 40) return CollisionVertexColor(b - kFixed);  // 0..39: some invalid
  return COLLISION_MAP_WHITE;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int32_t w = data[0] % 64 + 1, h = data[1] % 64 + 1;
  TPixmapRef map = TPixmap::Create(w, h, PF_RGBA8888);
  if (!map->pixels) return 0;
  size_t next = 2;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t argb = PixelColor(next < size ? data[next++] : 0);
      uint8_t* p = map->PixelPtr(x, y);
      p[0] = (argb >> 16) & 255, p[1] = (argb >> 8) & 255, p[2] = argb & 255, p[3] = argb >> 24;
    }
  }
  try {
    TCollisionRef shape = GetCollisionFromPixmap(map);
    if (shape) {
      TCollisionRef other = TCollision::Copy(shape);
      shape->Collide(*other, 1, 1);
      other->Collide(*shape, -1, 0);
      shape->PointCollide(3, 3);
    }
  } catch (const TRuntimeError&) {
    // Polygon markers out of order are refused with their message.
  }
  return 0;
}
