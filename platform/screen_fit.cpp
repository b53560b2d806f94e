// Bringing a window shape back onto a screen: a saved place may belong to a
// screen that is gone, or to another interface scale, and a window may be
// larger than the screen it opens on.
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

// The part of `area` below the strip `clear`, when the strip lies across the
// columns `x`..`x + w` of the area and the part below is at least `least`
// high; else the whole area.
TScreenRect BelowStrip(const TScreenRect& area, const TScreenRect& clear, int32_t x, int32_t w,
                       int32_t least) {
  if (clear.w <= 0 || clear.h <= 0 || Overlap(x, w, clear.x, clear.w) == 0 ||
      Overlap(area.x, area.w, clear.x, clear.w) == 0)
    return area;
  const int64_t top = int64_t(clear.y) + clear.h;
  const int64_t bottom = int64_t(area.y) + area.h;
  if (top <= area.y || clear.y >= bottom || bottom - top < least) return area;
  return {area.x, int32_t(top), area.w, int32_t(bottom - top)};
}

}  // namespace

TScreenRect FitFrameOnScreens(const TScreenRect& shape, const std::vector<TScreenRect>& areas,
                              const TFrameFit& fit) {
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
  TScreenRect screen = *nearest;
  if (screen.w > 2 * fit.margin && screen.h > 2 * fit.margin)
    screen = {screen.x + fit.margin, screen.y + fit.margin, screen.w - 2 * fit.margin,
              screen.h - 2 * fit.margin};
  // The columns the frame takes on the screen (a scroll bar aside).
  const int32_t width = std::min(shape.w, screen.w);
  const int32_t left = std::clamp(shape.x, screen.x, screen.x + screen.w - width);
  const int32_t least = fit.leastHeight > 0 ? std::min(shape.h, fit.leastHeight) : shape.h;
  const bool sideways = int64_t(shape.y) >= nearest->y &&
                        int64_t(shape.y) + shape.h <= int64_t(nearest->y) + nearest->h;
  const TScreenRect area = sideways ? screen : BelowStrip(screen, fit.clear, left, width, least);
  // A side cut short scrolls, and its scroll bar takes room across the
  // other side, which may then be cut short too.
  bool tall = false, wide = false;
  for (int pass = 0; pass < 2; ++pass) {
    tall = int64_t(shape.h) + (wide ? fit.scrollBar : 0) > area.h;
    wide = int64_t(shape.w) + (tall ? fit.scrollBar : 0) > area.w;
  }
  TScreenRect fitted;
  fitted.w = int32_t(std::min<int64_t>(int64_t(shape.w) + (tall ? fit.scrollBar : 0), area.w));
  fitted.h = int32_t(std::min<int64_t>(int64_t(shape.h) + (wide ? fit.scrollBar : 0), area.h));
  fitted.x = std::clamp(shape.x, area.x, area.x + area.w - fitted.w);
  fitted.y = std::clamp(shape.y, area.y, area.y + area.h - fitted.h);
  return fitted;
}

TScreenRect FitShapeOnScreens(const TScreenRect& shape, const std::vector<TScreenRect>& areas) {
  return FitFrameOnScreens(shape, areas, {});
}
