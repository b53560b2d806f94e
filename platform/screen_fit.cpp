// Bringing a window shape back onto a screen: a saved place may belong to a
// screen that is gone, or to another interface scale.
#include <algorithm>
#include <limits>

#include "platform/gui_windows.h"

namespace {

bool Contains(const TScreenRect& area, const TScreenRect& shape) {
  return int64_t(shape.x) >= area.x && int64_t(shape.y) >= area.y &&
         int64_t(shape.x) + shape.w <= int64_t(area.x) + area.w &&
         int64_t(shape.y) + shape.h <= int64_t(area.y) + area.h;
}

// How far the two spans are apart along one axis; 0 where they overlap.
int64_t Gap(int64_t start, int64_t length, int64_t areaStart, int64_t areaLength) {
  return std::max<int64_t>({0, areaStart - (start + length), start - (areaStart + areaLength)});
}

// The length two spans share.
int64_t Overlap(int64_t start, int64_t length, int64_t areaStart, int64_t areaLength) {
  return std::max<int64_t>(
      0, std::min(start + length, areaStart + areaLength) - std::max(start, areaStart));
}

}  // namespace

TScreenRect FitShapeOnScreens(const TScreenRect& shape, const std::vector<TScreenRect>& areas) {
  if (shape.w <= 0 || shape.h <= 0) return shape;
  const TScreenRect* nearest = nullptr;
  int64_t bestOverlap = 0;
  int64_t bestDistance = std::numeric_limits<int64_t>::max();
  for (const TScreenRect& area : areas) {
    if (area.w <= 0 || area.h <= 0) continue;
    if (Contains(area, shape)) return shape;
    const int64_t overlap =
        Overlap(shape.x, shape.w, area.x, area.w) * Overlap(shape.y, shape.h, area.y, area.h);
    const int64_t dx = Gap(shape.x, shape.w, area.x, area.w);
    const int64_t dy = Gap(shape.y, shape.h, area.y, area.h);
    const int64_t distance = dx * dx + dy * dy;
    // The screen showing most of it; when none shows any, the closest.
    if (overlap > bestOverlap || (bestOverlap == 0 && overlap == 0 && distance < bestDistance)) {
      nearest = &area;
      bestOverlap = overlap;
      bestDistance = distance;
    }
  }
  if (!nearest) return shape;
  TScreenRect fitted;
  fitted.w = std::min(shape.w, nearest->w);
  fitted.h = std::min(shape.h, nearest->h);
  fitted.x = std::clamp(shape.x, nearest->x, nearest->x + nearest->w - fitted.w);
  fitted.y = std::clamp(shape.y, nearest->y, nearest->y + nearest->h - fitted.h);
  return fitted;
}
