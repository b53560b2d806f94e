// Contract: RGBA sources walked row by row through their pitch; masks A8
// through their pitch; colour distance in single precision compared with the
// tolerance as a double.
#include "raster/flood_fill.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/function_trace.h"
#include "platform/runtime_error.h"
#include "raster/alpha_curves.h"
#include "raster/color_conversions.h"
#include "raster/pixel_math.h"
#include "raster/pixmap_utilities.h"
#include "raster/raster_services.h"

// The queue of FloodFillPixmap, shared by all its calls and cleared at the start of each, so only
// one such fill may run at a time. FloodFillTileGrid keeps its own list.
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

// The larger of the mean colour step and the alpha step, from 0 to 1. Opaque red against opaque
// black gives (1 + 0 + 0) / 3, about 0.333. The sum is made in float in this fixed order;
// regrouping it or widening it to double could move a pixel across the tolerance.
double ColorDistance(int32_t r1, int32_t g1, int32_t b1, int32_t a1, int32_t r2, int32_t g2,
                     int32_t b2, int32_t a2) {
  const double alpha = std::abs(a1 - a2) / 255.0;
  // The product is below 0.5 only when one alpha is 0. The colour bytes of a fully transparent
  // pixel then don't count, and two such pixels are at distance 0 whatever colour they hold.
  if (double(a1) * a2 < 0.5) return alpha;
  const float rgb = ((ChannelStep(r1, r2) + ChannelStep(g1, g2)) + ChannelStep(b1, b2)) / 3.0f;
  return std::max(double(rgb), alpha);
}

static inline double PackedDistance(uint32_t a, uint32_t b) {
  return ColorDistance(a & 255, (a >> 8) & 255, (a >> 16) & 255, a >> 24, b & 255, (b >> 8) & 255,
                       (b >> 16) & 255, b >> 24);
}

// Turns the hue by 180 degrees and shifts the alpha by half its range: 255 becomes 128, and 0
// becomes -127 + 255 = 128. The alpha always changes, so the result differs from the input even
// for a grey, where turning the hue has no effect.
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

// The pitch counts bytes, so the row is found before the cast to pixel words; y is widened first
// so that the offset of a large pixmap doesn't overflow.
static inline uint32_t& PixelWord(const TPixmap& p, int32_t x, int32_t y) {
  return reinterpret_cast<uint32_t*>(p.pixels + int64_t(y) * p.pitch)[x];
}

// The mask of step 3: (W + 2f) x (H + 2f), cleared; null (after the message
// box) when it does not come from an arena.
static TPixmapRef TakeMask(const char* function, int32_t width, int32_t height, int32_t f,
                           const TPixmapBufferRef& buffer) {
  const int64_t w = int64_t(width) + 2 * f, h = int64_t(height) + 2 * f;
  TPixmapRef mask = buffer && w <= INT32_MAX && h <= INT32_MAX
                        ? buffer->GetPixmap(int32_t(w), int32_t(h), PF_A8)
                        : nullptr;
  // Only a pixmap whose capacity is -1 is accepted as coming from the arena. A missing buffer or a
  // size beyond int32 ends here too, with the same message.
  if (!mask || mask->capacity != -1 || !mask->pixels) {
    ShowRasterMessage(std::string(function) + " Error MPixmap.capacity<>-1");
    return nullptr;
  }
  // The mask must start empty: FloodFillTileGrid reads a set byte as "already filled", and the
  // margin around the fill is never written afterwards.
  mask->ClearPixels(0);
  // Leaves the mask's rows in the shared RowPointerTableA, where FloodFillPixmap and
  // SelectionMaskViaColorValue look them up as y + f. Filling the table for another pixmap before
  // they finish would send their writes there.
  GetPixmapRowPointers(mask, RowPointerTableA);
  return mask;
}

// The box of set mask pixels, in mask coordinates.
struct TMaskBox {
  // Starts inverted, minimum above maximum, so the first Add sets the minimum; minX still at 99999
  // means nothing was added.
  int32_t minX = 99999, minY = 99999, maxX = 0, maxY = 0;
  bool Empty() const { return minX == 99999; }
  void Add(int32_t x, int32_t y) {
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
};

// Step 7: crop to the box grown by f and report where it lies in the image.
static TPixmapRef CropMask(const TPixmapRef& mask, const TMaskBox& box, int32_t f, int32_t& maskX,
                           int32_t& maskY) {
  // One f turns mask into image coordinates, the other is the growth of the box. With f = 1, a
  // lone pixel at image x 10 sits at mask x 11; the crop starts at mask x 10, which is image x 9 =
  // 11 - 2. The result can be negative near the image's edge. The grown box still fits the mask,
  // which has f spare pixels on each side.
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

// Fills the connected area in place and returns its mask. The source itself records progress: a
// filled pixel holds fillColor, which `fillable` rejects, so it is not filled twice. Pixels that
// had fillColor beforehand therefore act as walls. Null means an unusable source, no mask or
// nothing filled; maskX and maskY are then not written.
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
  // With equal colours `fillable` would reject the seed itself, so stop before a mask is taken. A
  // contrast fill never ends here, since ContrastingColor changes the alpha.
  if (seed == fillColor) return nullptr;
  const int32_t f = std::max(margin, 0) + 1;
  TPixmapRef mask = TakeMask("F:FloodFillPixmap", W, H, f, buffer);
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
  // Queues one seed per fillable run in the row above or below. `pending` follows the run and is
  // queued when the run ends: scanning right over fillable columns 3 to 5, it moves 3, 4, 5, and
  // the wall at 6 queues column 5.
  auto neighbour = [&](int32_t& pending, int32_t x, int32_t ny) {
    if (fillable(PixelWord(image, x, ny))) {
      pending = x;
    } else if (pending != -1) {
      FloodFillSeedList.push_back(Point{pending, ny});
      pending = -1;
    }
  };
  // The scan can stop while a run above or below is still open; without this its seed would be
  // lost. The neighbour rows need no test here, since a pending column is only set on a row inside
  // the image.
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
    // The left side takes the seed column and the right side starts one further, so no column is
    // scanned twice. A run spanning both sides may be queued by each; the later seed finds it
    // filled and stops at once.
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
  if (box.Empty()) return nullptr;
  return CropMask(mask, box, f, maskX, maskY);
}

namespace {

// The tiles of a TTileGridImage as the fill reads them: each cell's first
// pixel and row pitch, asked for once; words of BGRA cells are compared
// with the seed and fill colours swapped the same way.
class TGridCells {
 public:
  // Finds the power of two for the cell size: 256 gives shift 8. The image is held by reference
  // and must outlive this object.
  explicit TGridCells(const TTileGridImage& image)
      : image(image), shift(0), cells(size_t(image.columns) * size_t(image.rows)) {
    while ((1 << shift) < image.size) shift++;
  }
  // Set by the first unusable cell and not reset. The scans then return early with a column that
  // means nothing, so the fill must test this flag before using its result.
  bool failed = false;
  int32_t Shift() const { return shift; }
  // Row y of the cell in column i, at the cell's first column; null (and
  // `failed`) when the cell has no usable pixmap.
  const uint32_t* Row(int32_t i, int32_t y, bool& swapped) {
    // With 256-pixel cells, y = 300 is row 300 >> 8 = 1 of the cells and row 300 & 255 = 44 inside
    // the cell.
    TCell& cell = cells[size_t(y >> shift) * size_t(image.columns) + size_t(i)];
    if (!cell.loaded) Load(cell, i, y >> shift);
    swapped = cell.swapped;
    if (!cell.pixels) return nullptr;
    return reinterpret_cast<const uint32_t*>(cell.pixels +
                                             int64_t(y & (image.size - 1)) * cell.pitch);
  }

 private:
  struct TCell {
    const uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    bool loaded = false, swapped = false;
  };
  void Load(TCell& cell, int32_t i, int32_t j) {
    // Set before the checks, so an unusable cell isn't asked for again.
    cell.loaded = true;
    const TPixmap* p = image.tile(i, j);
    // A cell smaller than the grid size is refused because the scans read up to column size - 1
    // without asking for its real width.
    if (!p || !p->pixels || p->width < image.size || p->height < image.size ||
        (p->format != PF_RGBA8888 && p->format != PF_BGRA8888)) {
      failed = true;
      return;
    }
    // Only the pointer and pitch are kept, so the pixels that `tile` hands out must stay in place
    // until the fill ends.
    cell.pixels = p->pixels;
    cell.pitch = p->pitch;
    cell.swapped = p->format == PF_BGRA8888;
  }
  const TTileGridImage& image;
  int32_t shift;
  std::vector<TCell> cells;
};

}  // namespace

// Leaves the tiles unwritten, so the mask is the record of what is filled. Whole runs are filled
// at a time, and each leaves one seed per run touching it in the rows above and below. One
// unusable cell on the way makes the whole result null rather than a partial mask.
TPixmapRef FloodFillTileGrid(const TTileGridImage& image, uint32_t fillColor, double tolerance,
                             int32_t seedX, int32_t seedY, const TPixmapBufferRef& buffer,
                             int32_t& maskX, int32_t& maskY, int32_t margin) {
  const int32_t size = image.size;
  // Cells are found by shifts and bit masks, which need a power of two. The limit on the total
  // size keeps the column arithmetic, such as limit + 1, inside int32.
  if (size <= 0 || (size & (size - 1)) || image.columns <= 0 || image.rows <= 0 || !image.tile ||
      int64_t(image.columns) * size > INT32_MAX / 2 || int64_t(image.rows) * size > INT32_MAX / 2)
    return nullptr;
  const int32_t W = image.columns * size, H = image.rows * size;
  if (seedX < 0 || seedY < 0 || seedX >= W || seedY >= H) return nullptr;
  TAFdebugScope af("F:FloodFillTileGrid");
  TGridCells cells(image);
  const int32_t shift = cells.Shift();
  bool swapped = false;
  const uint32_t* seedRow = cells.Row(seedX >> shift, seedY, swapped);
  if (!seedRow) return nullptr;
  uint32_t seed = seedRow[seedX & (size - 1)];
  if (swapped) seed = SwapRedBlue(seed);
  if (seed == fillColor) return nullptr;
  const int32_t f = std::max(margin, 0) + 1;
  // The pixmap fill's message: a user sees the same box either way.
  TPixmapRef mask = TakeMask("F:FloodFillPixmap", W, H, f, buffer);
  if (!mask) return nullptr;
  const bool seedFits = tolerance >= 0;
  // Index 1: as the words of a BGRA cell hold them.
  const uint32_t seedWord[2] = {seed, SwapRedBlue(seed)};
  const uint32_t fillWord[2] = {fillColor, SwapRedBlue(fillColor)};
  // Compares the raw word with the colours in the cell's own byte order, so red and blue are
  // swapped only for pixels that need a distance.
  auto fillable = [&](uint32_t p, bool bgra) {
    if (p == fillWord[bgra]) return false;
    if (p == seedWord[bgra]) return seedFits;
    return PackedDistance(seed, bgra ? SwapRedBlue(p) : p) <= tolerance;
  };
  // The first column of x..limit on row y that is not fillable (limit + 1
  // when all are), and leftwards the last one (limit - 1). Runs of the seed
  // colour are passed four pixels at a time.
  auto stopRight = [&](int32_t y, int32_t x, int32_t limit) {
    while (x <= limit) {
      const int32_t i = x >> shift, left = i << shift;
      bool bgra = false;
      const uint32_t* row = cells.Row(i, y, bgra);
      // The cell failed to load, so `failed` is set and the caller discards the column.
      if (!row) return x;
      int32_t u = x - left;
      const int32_t end = std::min(limit - left, size - 1);
#if defined(__SSE2__)
      const __m128i key = _mm_set1_epi32(int32_t(seedWord[bgra]));
#endif
      while (u <= end) {
#if defined(__SSE2__)
        // Skipping seed-coloured pixels is right only when they are fillable, hence seedFits.
        // 0xFFFF means that all sixteen bytes, four pixels, match; the load stays within `end`,
        // and the loop below takes the remainder.
        if (seedFits)
          while (u + 3 <= end &&
                 _mm_movemask_epi8(_mm_cmpeq_epi32(
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + u)), key)) == 0xFFFF)
            u += 4;
        if (u > end) break;
#endif
        if (!fillable(row[u], bgra)) return left + u;
        u++;
      }
      // Goes on in the next cell: with 256-pixel cells, x = 250 and limit = 600, the passes cover
      // 250 to 255, 256 to 511 and 512 to 600, and x ends at 601.
      x = left + end + 1;
    }
    return x;
  };
  auto stopLeft = [&](int32_t y, int32_t x, int32_t limit) {
    while (x >= limit) {
      const int32_t i = x >> shift, left = i << shift;
      bool bgra = false;
      const uint32_t* row = cells.Row(i, y, bgra);
      if (!row) return x;
      int32_t u = x - left;
      // The limit may lie in a cell further left, making limit - left negative; this cell is then
      // scanned down to its column 0.
      const int32_t end = std::max(limit - left, 0);
#if defined(__SSE2__)
      const __m128i key = _mm_set1_epi32(int32_t(seedWord[bgra]));
#endif
      while (u >= end) {
#if defined(__SSE2__)
        if (seedFits)
          while (u - 3 >= end && _mm_movemask_epi8(_mm_cmpeq_epi32(
                                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + u - 3)),
                                     key)) == 0xFFFF)
            u -= 4;
        if (u < end) break;
#endif
        if (!fillable(row[u], bgra)) return left + u;
        u--;
      }
      x = left + end - 1;
    }
    return x;
  };
  // The first fillable column of x..limit on row y, limit + 1 when none.
  auto nextFillable = [&](int32_t y, int32_t x, int32_t limit) {
    while (x <= limit) {
      const int32_t i = x >> shift, left = i << shift;
      bool bgra = false;
      const uint32_t* row = cells.Row(i, y, bgra);
      // Past the limit, so the caller's loop over the neighbour row ends.
      if (!row) return limit + 1;
      const int32_t end = std::min(limit - left, size - 1);
      for (int32_t u = x - left; u <= end; u++)
        if (fillable(row[u], bgra)) return left + u;
      x = left + end + 1;
    }
    return x;
  };
  // Points at the mask byte of image column 0, so the result is indexed by image columns.
  auto maskRow = [&](int32_t y) { return mask->pixels + int64_t(y + f) * mask->pitch + f; };
  std::vector<Point> seeds;
  TMaskBox box;
  // The seed was already swapped to RGBA order, hence false. A negative tolerance rejects even the
  // seed, leaves the list empty and gives null.
  if (fillable(seed, false)) seeds.push_back(Point{seedX, seedY});
  while (!seeds.empty() && !cells.failed) {
    const Point p = seeds.back();
    seeds.pop_back();
    uint8_t* run = maskRow(p.y);
    // Several runs can queue the same area before it is filled. Runs are filled whole, so the
    // seed's own byte tells whether its run is done.
    if (run[p.x]) continue;
    const int32_t xr = stopRight(p.y, p.x + 1, W - 1) - 1;
    const int32_t xl = stopLeft(p.y, p.x - 1, 0) + 1;
    std::fill(run + xl, run + xr + 1, uint8_t(255));
    box.Add(xl + f, p.y + f);
    box.Add(xr + f, p.y + f);
    for (const int32_t ny : {p.y - 1, p.y + 1}) {
      if (ny < 0 || ny >= H) continue;
      const uint8_t* next = maskRow(ny);
      // Say the run is 2 to 9 and the next row is fillable at 3 to 4 and 7 to 12. Column 3 is
      // queued, stopRight gives 5 and the search resumes at 6; column 7 is queued, stopRight gives
      // 10 and the search from 11 ends the loop. The part beyond 9 is found when seed 7 is taken.
      for (int32_t x = nextFillable(ny, xl, xr); x <= xr && !cells.failed;
           x = nextFillable(ny, stopRight(ny, x + 1, xr) + 1, xr)) {
        if (!next[x]) seeds.push_back(Point{x, ny});
      }
    }
  }
  if (cells.failed || box.Empty()) return nullptr;
  return CropMask(mask, box, f, maskX, maskY);
}

// Selects the pixels within tolerance of the seed's colour across the whole image, connected or
// not. The source is not changed, and no fill colour acts as a wall.
TPixmapRef SelectionMaskViaColorValue(const TPixmapRef& pixmap, double tolerance, int32_t seedX,
                                      int32_t seedY, const TPixmapBufferRef& buffer, int32_t& maskX,
                                      int32_t& maskY, int32_t margin) {
  if (!UsableSource(pixmap, seedX, seedY)) return nullptr;
  TAFdebugScope af("F:SelectionMaskViaColorValue");
  const TPixmap& image = *pixmap;
  const uint32_t seed = PixelWord(image, seedX, seedY);
  const int32_t f = std::max(margin, 0) + 1;
  TPixmapRef mask = TakeMask("F:SelectionMaskViaColorValue", image.width, image.height, f, buffer);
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
  if (box.Empty()) return nullptr;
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
  // The list is about to overwrite PanelBuffer from its start, which would destroy a mask stored
  // there while it is still being read.
  if (list && mask.pixels + mask.ByteSize() > arena->buff &&
      mask.pixels < arena->buff + arena->size)
    RuntimeError(std::string(function) + " Mask lies in PanelBuffer!");
  // Coordinates are stored in 16 bits, so the largest that fits is 65535.
  if (mask.width > 65536 || mask.height > 65536)
    RuntimeError(std::string(function) + " Mask too large for the edge list!");
  GetPixmapRowPointers(maskRef, RowPointerTableA);
  uint8_t** rows = RowPointerTableA.data();
  int64_t values = 0;
  for (int32_t y = y0; y <= y1; y++) {
    // Reads one pixel beyond the given ranges on each side, so callers must keep them at least one
    // pixel inside the mask.
    const uint8_t* up = rows[y - 1];
    const uint8_t* mid = rows[y];
    const uint8_t* down = rows[y + 1];
    for (int32_t x = x0; x <= x1; x++) {
      // Capacity counts 16-bit values and a pair takes two. When the list is full, or there is no
      // PanelBuffer, the pairs found so far are returned and the callers treat only those.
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

// Grows the mask by stamping a square of side 2 * radius + 1 on each edge pixel. The edges are
// collected before the first stamp; otherwise newly set pixels would count as edges and grow
// again. The ranges keep the squares inside: with radius 2 and width 20, x runs from 3 to 16 and
// the stamps cover 1 to 18. Edge pixels nearer the border are not expanded.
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

// Softens the edge from the inside: only the set pixels collected at the start change, and the
// empty ones around them stay empty. The seven passes work in place, so a pixel sees the new
// values of neighbours earlier in the list, and the list order affects the result.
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
      // Dividing nine pixels by 6.5 brightens the mean, and the next line steepens it around 255.
      // On a 0/255 mask with six of nine set, 1530 / 6.5 gives 235, then 255 - 1.5 * 20 = 225. A
      // lone pixel gives 39 and then -69, and a full square gives 402, hence the clamp.
      const int32_t v = int32_t(s / 6.5);
      const int32_t value = int32_t(255 - 1.5 * (255 - v));
      rows[y][x] = uint8_t(std::clamp(value, 0, 255));
    }
  }
}

int32_t ColorsSimilar(uint32_t colourA, uint32_t colourB) {
  // A nearly transparent colour is similar to nothing, not even to itself.
  if ((colourA >> 24) < 11 || (colourB >> 24) < 11) return 0;
  // The loop includes the alpha, and each channel is judged alone: 100 against 110 passes, 100
  // against 111 fails.
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(int32_t((colourA >> shift) & 255) - int32_t((colourB >> shift) & 255)) > 10)
      return 0;
  return 1;
}
