// Contract: RGBA sources walked row by row through their pitch; masks A8
// through their pitch; colour distance in single precision compared with the
// tolerance as a double.
#include "raster/flood_fill.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "foundation/function_trace.h"
#include "platform/runtime_error.h"
#include "raster/alpha_curves.h"
#include "raster/color_conversions.h"
#include "raster/pixmap_utilities.h"
#include "raster/raster_services.h"

std::deque<Point> FloodFillSeedList;

static bool pixmapOperationsReady = false;

void InitPixmapOperations() {
  if (pixmapOperationsReady) return;
  pixmapOperationsReady = true;
  InitStrokeAlphaCurves();
  FloodFillSeedList.clear();
}

static inline float ChannelStep(int32_t a, int32_t b) {
  return float(std::abs(a - b)) / 255.0f;
}

double ColorDistance(int32_t r1, int32_t g1, int32_t b1, int32_t a1, int32_t r2, int32_t g2,
                     int32_t b2, int32_t a2) {
  const double alpha = std::abs(a1 - a2) / 255.0;
  if (double(a1) * a2 < 0.5) return alpha;
  const float rgb = ((ChannelStep(r1, r2) + ChannelStep(g1, g2)) + ChannelStep(b1, b2)) / 3.0f;
  return std::max(double(rgb), alpha);
}

static inline double PackedDistance(uint32_t a, uint32_t b) {
  return ColorDistance(a & 255, (a >> 8) & 255, (a >> 16) & 255, a >> 24, b & 255, (b >> 8) & 255,
                       (b >> 16) & 255, b >> 24);
}

uint32_t ContrastingColor(uint32_t colour) {
  int32_t r = colour & 255, g = (colour >> 8) & 255, b = (colour >> 16) & 255;
  float hue = 0, saturation = 0, brightness = 0;
  RGBtoHSB(r, g, b, hue, saturation, brightness);
  hue -= 180;
  if (hue < 0) hue += 360;
  HSBtoRGB(hue, saturation, brightness, r, g, b);
  int32_t a = int32_t(colour >> 24) - 127;
  if (a < 0) a += 255;
  return uint32_t(r & 255) | uint32_t(g & 255) << 8 | uint32_t(b & 255) << 16 | uint32_t(a) << 24;
}

static inline uint32_t& PixelWord(const TPixmap& p, int32_t x, int32_t y) {
  return reinterpret_cast<uint32_t*>(p.pixels + int64_t(y) * p.pitch)[x];
}

// The mask of step 3: (W + 2f) x (H + 2f), cleared; null (after the message
// box) when it does not come from an arena.
static TPixmapRef TakeMask(const char* function, const TPixmap& image, int32_t f,
                           const TPixmapBufferRef& buffer) {
  const int64_t w = int64_t(image.width) + 2 * f, h = int64_t(image.height) + 2 * f;
  TPixmapRef mask = buffer && w <= INT32_MAX && h <= INT32_MAX
                        ? buffer->GetPixmap(int32_t(w), int32_t(h), PF_A8)
                        : nullptr;
  if (!mask || mask->capacity != -1 || !mask->pixels) {
    ShowRasterMessage(std::string(function) + " Error MPixmap.capacity<>-1");
    return nullptr;
  }
  mask->ClearPixels(0);
  GetPixmapRowPointers(mask, RowPointerTableA);
  return mask;
}

// The box of set mask pixels, in mask coordinates.
struct TMaskBox {
  int32_t minX = 99999, minY = 99999, maxX = 0, maxY = 0;
  void Add(int32_t x, int32_t y) {
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
};

// Step 7: crop to the box grown by f and report where it lies in the image.
static TPixmapRef CropMask(const TPixmapRef& mask, const TMaskBox& box, int32_t f, int32_t& maskX,
                           int32_t& maskY) {
  maskX = box.minX - 2 * f;
  maskY = box.minY - 2 * f;
  return CropPixmapToRect(mask, box.minX - f, box.maxX + f, box.minY - f, box.maxY + f);
}

static bool UsableSource(const TPixmapRef& p, int32_t seedX, int32_t seedY) {
  // The callers test the seed; a seed outside would read outside the pixmap.
  return p && p->pixels && p->format == PF_RGBA8888 && seedX >= 0 && seedY >= 0 &&
         seedX < p->width && seedY < p->height;
}

// One side of a row scan: its cursor and the pending columns of the runs
// above and below (-1 none).
struct TScanSide {
  int32_t x;
  int32_t step;
  bool stopped = false;
  int32_t above = -1, below = -1;
};

TPixmapRef FloodFillPixmap(const TPixmapRef& pixmap, uint32_t fillColor, double tolerance,
                           int32_t seedX, int32_t seedY, const TPixmapBufferRef& buffer,
                           int32_t& maskX, int32_t& maskY, int32_t margin, int32_t contrastFill) {
  if (!UsableSource(pixmap, seedX, seedY)) return nullptr;
  TAFdebugScope af("F:FloodFillPixmap");
  FloodFillSeedList.clear();
  const TPixmap& image = *pixmap;
  const int32_t W = image.width, H = image.height;
  const uint32_t seed = PixelWord(image, seedX, seedY);
  if (contrastFill == 1) fillColor = ContrastingColor(seed);
  if (seed == fillColor) return nullptr;
  const int32_t f = std::max(margin, 0) + 1;
  TPixmapRef mask = TakeMask("F:FloodFillPixmap", image, f, buffer);
  if (!mask) return nullptr;
  uint8_t** maskRows = RowPointerTableA.data();
  // Pixels equal to the seed colour are always within a non-negative
  // tolerance; the distance is computed only for the others.
  const bool seedFits = tolerance >= 0;
  auto fillable = [&](uint32_t p) {
    if (p == fillColor) return false;
    if (p == seed) return seedFits;
    return PackedDistance(seed, p) <= tolerance;
  };
  TMaskBox box;
  auto neighbour = [&](int32_t& pending, int32_t x, int32_t ny) {
    if (fillable(PixelWord(image, x, ny))) {
      pending = x;
    } else if (pending != -1) {
      FloodFillSeedList.push_back(Point{pending, ny});
      pending = -1;
    }
  };
  auto flush = [&](TScanSide& side, int32_t py) {
    if (side.above != -1) FloodFillSeedList.push_back(Point{side.above, py - 1});
    if (side.below != -1) FloodFillSeedList.push_back(Point{side.below, py + 1});
    side.above = side.below = -1;
    side.stopped = true;
  };
  FloodFillSeedList.push_back(Point{seedX, seedY});
  while (!FloodFillSeedList.empty()) {
    const Point p = FloodFillSeedList.front();
    uint32_t* row = &PixelWord(image, 0, p.y);
    uint8_t* maskRow = maskRows[p.y + f];
    TScanSide sides[2] = {TScanSide{p.x, -1}, TScanSide{p.x + 1, 1}};
    while (!sides[0].stopped || !sides[1].stopped) {
      for (TScanSide& side : sides) {
        if (side.stopped) continue;
        if (side.x < 0 || side.x > W - 1 || !fillable(row[side.x])) {
          flush(side, p.y);
          continue;
        }
        row[side.x] = fillColor;
        maskRow[side.x + f] = 255;
        box.Add(side.x + f, p.y + f);
        if (p.y > 0) neighbour(side.above, side.x, p.y - 1);
        if (p.y < H - 1) neighbour(side.below, side.x, p.y + 1);
        side.x += side.step;
      }
    }
    FloodFillSeedList.pop_front();
  }
  if (box.minX == 99999) return nullptr;
  return CropMask(mask, box, f, maskX, maskY);
}

TPixmapRef SelectionMaskViaColorValue(const TPixmapRef& pixmap, double tolerance, int32_t seedX,
                                      int32_t seedY, const TPixmapBufferRef& buffer, int32_t& maskX,
                                      int32_t& maskY, int32_t margin) {
  if (!UsableSource(pixmap, seedX, seedY)) return nullptr;
  TAFdebugScope af("F:SelectionMaskViaColorValue");
  const TPixmap& image = *pixmap;
  const uint32_t seed = PixelWord(image, seedX, seedY);
  const int32_t f = std::max(margin, 0) + 1;
  TPixmapRef mask = TakeMask("F:SelectionMaskViaColorValue", image, f, buffer);
  if (!mask) return nullptr;
  TMaskBox box;
  for (int32_t y = 0; y < image.height; y++) {
    const uint32_t* row = &PixelWord(image, 0, y);
    uint8_t* maskRow = RowPointerTableA[y + f];
    for (int32_t x = 0; x < image.width; x++) {
      const uint32_t p = row[x];
      if (p == seed ? tolerance >= 0 : PackedDistance(seed, p) <= tolerance) {
        maskRow[x + f] = 255;
        box.Add(x + f, y + f);
      }
    }
  }
  if (box.minX == 99999) return nullptr;
  return CropMask(mask, box, f, maskX, maskY);
}

// The edge pixels (set, with an empty one among their eight neighbours) of
// rows y0..y1 and columns x0..x1, as (x, y) pairs of 16-bit values written
// from the start of PanelBuffer's memory. Returns the number of pairs.
static int64_t CollectEdgePixels(const char* function, const TPixmapRef& maskRef, int32_t x0,
                                 int32_t x1, int32_t y0, int32_t y1, uint16_t*& list) {
  const TPixmap& mask = *maskRef;
  const TPixmapBufferRef& arena = PanelBuffer;
  list = arena ? reinterpret_cast<uint16_t*>(arena->buff) : nullptr;
  const int64_t capacity = list ? arena->size / 2 : 0;
  if (list && mask.pixels + mask.ByteSize() > arena->buff &&
      mask.pixels < arena->buff + arena->size)
    RuntimeError(std::string(function) + " Mask lies in PanelBuffer!");
  if (mask.width > 65536 || mask.height > 65536)
    RuntimeError(std::string(function) + " Mask too large for the edge list!");
  GetPixmapRowPointers(maskRef, RowPointerTableA);
  uint8_t** rows = RowPointerTableA.data();
  int64_t values = 0;
  for (int32_t y = y0; y <= y1; y++) {
    const uint8_t* up = rows[y - 1];
    const uint8_t* mid = rows[y];
    const uint8_t* down = rows[y + 1];
    for (int32_t x = x0; x <= x1; x++) {
      if (values + 2 > capacity) {
        RasterDebugLine("F:ExpandMaskShape counter>size !!!");
        return values / 2;
      }
      if (mid[x] == 0) continue;
      if (up[x] && up[x + 1] && mid[x + 1] && down[x + 1] && down[x] && down[x - 1] && mid[x - 1] &&
          up[x - 1])
        continue;
      list[values++] = uint16_t(x);
      list[values++] = uint16_t(y);
    }
  }
  return values / 2;
}

void ExpandMaskShape(const TPixmapRef& mask, int32_t radius) {
  if (!mask || !mask->pixels || mask->format != PF_A8 || radius < 0) return;
  uint16_t* list = nullptr;
  const int64_t n =
      CollectEdgePixels("F:ExpandMaskShape", mask, radius + 1, mask->width - radius - 2, radius + 1,
                        mask->height - radius - 2, list);
  uint8_t** rows = RowPointerTableA.data();
  for (int64_t i = 0; i < n; i++) {
    const int32_t x = list[2 * i], y = list[2 * i + 1];
    for (int32_t yy = y - radius; yy <= y + radius; yy++)
      std::fill(rows[yy] + x - radius, rows[yy] + x + radius + 1, uint8_t(255));
  }
}

void AntialiasMask(const TPixmapRef& mask) {
  if (!mask || !mask->pixels || mask->format != PF_A8) return;
  uint16_t* list = nullptr;
  const int64_t n =
      CollectEdgePixels("F:AntialiasMask", mask, 1, mask->width - 2, 1, mask->height - 2, list);
  uint8_t** rows = RowPointerTableA.data();
  for (int pass = 0; pass < 7; pass++) {
    for (int64_t i = 0; i < n; i++) {
      const int32_t x = list[2 * i], y = list[2 * i + 1];
      int32_t s = 0;
      for (int32_t yy = y - 1; yy <= y + 1; yy++)
        s += rows[yy][x - 1] + rows[yy][x] + rows[yy][x + 1];
      const int32_t v = int32_t(s / 6.5);
      const int32_t value = int32_t(255 - 1.5 * (255 - v));
      rows[y][x] = uint8_t(std::clamp(value, 0, 255));
    }
  }
}

int32_t ColorsSimilar(uint32_t colourA, uint32_t colourB) {
  if ((colourA >> 24) < 11 || (colourB >> 24) < 11) return 0;
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(int32_t((colourA >> shift) & 255) - int32_t((colourB >> shift) & 255)) > 10)
      return 0;
  return 1;
}
