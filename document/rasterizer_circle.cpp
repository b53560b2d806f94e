// TRCircle: a circle outline stroked one dab per pixel (the midpoint method)
// and the filled disc as rows of bytes.
#include <cmath>

#include "document/element_base.h"
#include "document/rasterizer.h"

int32_t TRCircle::Reset() {
  return TRasterization::Reset();
}

void TRCircle::SetData(int32_t centerX, int32_t centerY, int32_t circleDiameter) {
  xCenter = centerX;
  yCenter = centerY;
  diameter = circleDiameter;
}

int32_t TRCircle::InitStroke(const std::shared_ptr<TSuperBitmapLayer>& layer) {
  BitmapLayer = layer;
  return 0;
}

// Walks one octant from (0, r) to the diagonal and mirrors each point into eight dabs. For
// diameter 7, r is 3 and f starts at -2, which gives (1, 3) and then (2, 2), where x meets y and
// the loop ends. A radius of 0 puts all four opening dabs on the centre and skips the loop.
int32_t TRCircle::StrokeBrushPoints() {
  TBrushPoint sample;
  auto dab = [&](int32_t px, int32_t py) {
    sample.MakeInt(px, py);
    Dab(&sample);
  };
  const int32_t r = diameter / 2, cx = xCenter, cy = yCenter;
  int32_t f = 1 - r, ddx = 1, ddy = -2 * r, x = 0, y = r;
  dab(cx, cy + r);
  dab(cx, cy - r);
  dab(cx + r, cy);
  dab(cx - r, cy);
  while (x < y) {
    // A midpoint on or outside the circle moves y one pixel inwards before x advances.
    if (f >= 0) {
      y--;
      ddy += 2;
      f += ddy;
    }
    x++;
    ddx += 2;
    f += ddx;
    dab(cx + x, cy + y);
    dab(cx - x, cy + y);
    dab(cx + x, cy - y);
    dab(cx - x, cy - y);
    dab(cx + y, cy + x);
    dab(cx - y, cy + x);
    dab(cx + y, cy - x);
    dab(cx - y, cy - x);
  }
  if (BitmapLayer) BitmapLayer->FinishStroke(0);
  return 1;
}

std::vector<std::vector<uint8_t>> TRCircle::ScanlineCircle(int32_t factor) {
  if (diameter < 1) return {};
  factor = std::max(factor, 1);
  const int32_t r = diameter / 2, b = maskBorderAddedPixels * factor;
  // Diameter 7 with factor 1 gives 7 + 2b bytes a side; a larger factor leaves its extra rows and
  // columns at 0.
  const int32_t n = 2 * r + factor + 2 * b;
  std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(n),
                                         std::vector<uint8_t>(static_cast<size_t>(n), 0));
  for (int32_t dy = -r; dy <= r; dy++) {
    const double half = std::sqrt(double(r) * r - double(dy) * dy);
    // Rounds to the nearest pixel: with r = 3, dy = 2 gives 2.24 and h = 2, so five bytes are set.
    const int32_t h = static_cast<int32_t>(half + 0.5);
    auto& row = rows[static_cast<size_t>(dy + r + b)];
    for (int32_t c = r - h + b; c <= r + h + b; c++)
      if (c >= 0 && c < n) row[static_cast<size_t>(c)] = 255;
  }
  return rows;
}
