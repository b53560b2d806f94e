// The rasterizer's base, the polygon (path walking and the scanline area
// mask) and the three global instances. The circle is in rasterizer_circle.cpp.
#include "document/rasterizer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>

#include "brushes/tool_settings.h"
#include "document/element_base.h"
#include "foundation/function_trace.h"
#include "foundation/run_log.h"
#include "raster/pixmap_pools.h"
#include "raster/start_up_limits.h"

std::shared_ptr<TRCircle> RasterCircle;
std::shared_ptr<TRPolygon> RasterPolygon, MirrorRasterPolygon;

// The flag is set before the work, so a call made from within the set-up returns at once.
void InitRasterizerGlobals() {
  static bool done = false;
  if (done) return;
  done = true;
  InitElementTemplates();
  RasterCircle = std::make_shared<TRCircle>();
  RasterPolygon = std::make_shared<TRPolygon>();
  MirrorRasterPolygon = std::make_shared<TRPolygon>();
}

// ---- base ----

int32_t TRasterization::Reset() {
  BitmapLayer = nullptr;
  FillPixmap = nullptr;
  return 0;
}

TPixmapRef TRasterization::MakePixmapFromMask(int32_t, int32_t factor) {
  MakeAreaMask(nullptr, factor);
  return FillPixmap;
}

void TRasterization::Dab(TBrushPoint* sample) {
  if (!BitmapLayer || !sample || !std::isfinite(sample->x) || !std::isfinite(sample->y)) return;
  BitmapLayer->StrokeBrushPoint(sample);
}

// ---- polygon: paths ----

namespace {

// How many samples of a walk from `start` in steps of `step` lie strictly
// before `end` (0 when none).
int64_t StepsBefore(double start, double end, double step) {
  // Division only estimates the count; the loops below settle it with the comparison itself, so
  // rounding cannot shift it by one. From 0 to 1 in steps of 0.25 the estimate is 4, but sample 4
  // lies on the end, so the result is 3.
  auto before = [&](int64_t n) {
    const double v = start + static_cast<double>(n) * step;
    return step > 0 ? v < end : v > end;
  };
  const double estimate = std::floor((end - start) / step);
  if (!(estimate >= 0)) return 0;
  int64_t n = static_cast<int64_t>(std::min(estimate, 1e15));
  while (n > 0 && !before(n)) n--;
  while (before(n + 1)) n++;
  return n;
}

// Narrows [first, last] to the steps n at which origin + n * rate lies in
// [low, high]; false when no step does.
bool NarrowToBox(double origin, double rate, double low, double high, double& first, double& last) {
  // With no movement on this axis either every step is inside or none is. Otherwise the box edges
  // are turned into step numbers: origin 0, rate 0.5 and the box [1, 2] give steps 2 to 4. Calling
  // this for x and then y leaves the steps inside both ranges.
  if (rate == 0) return origin >= low && origin <= high;
  double a = (low - origin) / rate, b = (high - origin) / rate;
  if (a > b) std::swap(a, b);
  first = std::max(first, a);
  last = std::min(last, b);
  return first <= last;
}

}  // namespace

TRPolygon::TRPolygon() {
  // Without a caller's limit a mask still never outgrows the largest grid:
  // a hi-res layer of the largest panel.
  areaLimitWidth = areaLimitHeight = 2 * (PanelMaxSize + pixmapTileSize);
}

int32_t TRPolygon::Reset() {
  TRasterization::Reset();
  // A new array, not a cleared one: the old one may still belong to a caller of SetPoints.
  Points = std::make_shared<TBrushPointArray>();
  return 0;
}

void TRPolygon::SetPoints(const TBrushPointArrayRef& points) {
  // Null becomes an empty array, so the other methods can dereference Points without a test.
  Points = points ? points : std::make_shared<TBrushPointArray>();
}

TBrushPointArray& TRPolygon::OwnPoints() {
  // Copies on the first append while the array is shared. The copy holds the same sample objects,
  // so only the list is separate.
  if (Points.use_count() > 1) Points = std::make_shared<TBrushPointArray>(*Points);
  return *Points;
}

void TRPolygon::AddPoints(const TBrushPointArray& points) {
  AddPointsFromPos(points, 0);
}

void TRPolygon::AddPointsFromPos(const TBrushPointArray& points, int32_t start) {
  if (start < 0 || static_cast<size_t>(start) >= points.size()) return;
  TBrushPointArray& own = OwnPoints();
  own.insert(own.end(), points.begin() + start, points.end());
}

void TRPolygon::AddPoint(const TBrushPointRef& point) {
  OwnPoints().push_back(point);
}

int32_t TRPolygon::InitStroke(const std::shared_ptr<TSuperBitmapLayer>& layer) {
  BitmapLayer = layer;
  // Cleared before the empty check: a null pFirst is how FullStroke knows there is nothing to
  // walk.
  pFirst = pLast = p1 = p2 = nullptr;
  if (Points->empty()) {
    DebugLine("TRasterLines - Points.length=0");
    return 0;
  }
  pFirst = Points->front();
  pLast = Points->back();
  p1 = pFirst;
  currentPointID = 0;
  xPrevious = p1->x;
  yPrevious = p1->y;
  dist = 0.0;
  dbgCount = 0;
  return 0;
}

double TRPolygon::Spacing() const {
  return BitmapLayer && BitmapLayer->BrushTool ? BitmapLayer->BrushTool->distToNextDab : 0.0;
}

// Walks one pair of neighbouring points per call and returns 1, or 0 once no pair is left. The
// index, the last position and the walked distance live in members, so dab spacing runs on across
// the joints between pairs.
int32_t TRPolygon::StrokeBrushPoints() {
  TAFdebugScope af("TRPolygon/StrokeBrushPoints");
  const TBrushPointArray& points = *Points;
  const int32_t count = static_cast<int32_t>(points.size());
  if (count == 1 && currentPointID == 0) {
    Dab(pFirst.get());
    // Moves past the only point, so another call does not dab it again.
    currentPointID = 1;
  }
  if (!p1 || currentPointID + 1 >= count) {
    skipFirstPoint = 0;
    return 0;
  }
  p2 = points[static_cast<size_t>(currentPointID) + 1];
  const double dx = p2->x - p1->x, dy = p2->y - p1->y;
  // The previous pair's walk stopped just short of this point, so the remaining gap is added here.
  // For the first pair it is 0, since InitStroke puts the previous position on p1.
  dist += std::sqrt((p1->x - xPrevious) * (p1->x - xPrevious) +
                    (p1->y - yPrevious) * (p1->y - yPrevious));
  xPrevious = p1->x;
  yPrevious = p1->y;
  if (dist >= Spacing() || currentPointID == 0) {
    if (skipFirstPoint == 0) Dab(p1.get());
    dist = 0;
  }
  // Steps of the single-precision 0.1 along the major axis; the excess of
  // the walked distance over the spacing is dropped at each dab.
  const double step = static_cast<double>(0.1f);
  const bool alongX = std::fabs(dx) > std::fabs(dy);
  const double major0 = alongX ? p1->x : p1->y, major1 = alongX ? p2->x : p2->y;
  const double minor0 = alongX ? p1->y : p1->x, minor1 = alongX ? p2->y : p2->x;
  const double s = major1 >= major0 ? step : -step;
  const double sign = minor1 >= minor0 ? 1.0 : -1.0;
  // Minor-axis travel per unit of major axis: dx = 3, dy = 4 walks along y with slope 0.75. Two
  // equal points give 0 / 0, but then the first step already fails the inside test and clipping
  // stays off, so the NaN never reaches a sample.
  const double slope = alongX ? std::fabs(dy) / std::fabs(dx) : std::fabs(dx / dy);
  // Sample n lies at p1 + n * (xRate, yRate).
  const double xRate = alongX ? s : sign * std::fabs(s) * slope;
  const double yRate = alongX ? sign * std::fabs(s) * slope : s;
  // With walk clipping the steps before inFirst and after inLast are jumped.
  bool clipping = false;
  int64_t inFirst = 0, inLast = 0, total = 0;
  if (walkClip && std::isfinite(xRate) && std::isfinite(yRate)) {
    total = StepsBefore(major0, major1, s);
    if (total > 0) {
      clipping = true;
      // Step 0 is p1 itself, which was dealt with above, so the range starts at 1.
      double first = 1, last = static_cast<double>(total);
      if (NarrowToBox(p1->x, xRate, clipLeft, clipRight, first, last) &&
          NarrowToBox(p1->y, yRate, clipTop, clipBottom, first, last)) {
        // A step of margin on both sides.
        inFirst = static_cast<int64_t>(std::floor(first)) - 1;
        inLast = static_cast<int64_t>(std::ceil(last)) + 1;
      } else {
        // No step touches the box: these values make the loop jump all the way to the last step at
        // once.
        inFirst = total + 1;
        inLast = total;
      }
    }
  }
  const double stepLength = std::sqrt(xRate * xRate + yRate * yRate);
  TBrushPoint sample;
  double major = major0;
  int64_t n = 0;
  for (;;) {
    if (clipping) {
      // With inFirst = 50, inLast = 80 and total = 100, the walk jumps from 0 to 49, visits 50 to
      // 80 and jumps from 80 to 100.
      const int64_t to = n + 1 < inFirst ? inFirst - 1 : (n >= inLast ? total : n);
      if (to > n) {
        JumpSteps(n, to, p1->x, p1->y, xRate, yRate, stepLength);
        n = to;
        // JumpSteps updates the position and distance members but not this local, so it is brought
        // into line here.
        major = major0 + static_cast<double>(to) * s;
      }
    }
    const auto inside = [&](double m) { return (s > 0 && m < major1) || (s < 0 && m > major1); };
    const auto at = [&](double m, double& px, double& py) {
      // Worked out from the pair's start each time, so errors on the minor axis do not add up from
      // step to step.
      const double minor = minor0 + sign * std::fabs((m - major0) * slope);
      px = alongX ? m : minor;
      py = alongX ? minor : m;
    };
    // Walks to the sample at (px, py) a step of the given length.
    const auto walk = [&](double m, double px, double py, double length) {
      dbgCount++;
      major = m;
      n++;
      x = px;
      y = py;
      dist += length;
      xPrevious = x;
      yPrevious = y;
      if (dist >= Spacing()) {
        sample.MakeConnectedPoint(x, y, p1.get(), p2.get());
        Dab(&sample);
        dist = 0;
      }
    };
#if defined(__SSE2__)
    // Two steps at once where the second needs no jump: their lengths'
    // square roots in one instruction, each as exact as alone.
    const double majorA = major + s, majorB = majorA + s;
    // The jump test above as it would read after one more step. If it holds, only a single step is
    // taken, so that the loop can jump next.
    const bool jumpAfter = clipping && (n + 2 < inFirst || (n + 1 >= inLast && total > n + 1));
    if (!jumpAfter && inside(majorA) && inside(majorB)) {
      double xA, yA, xB, yB;
      at(majorA, xA, yA);
      at(majorB, xB, yB);
      // The second argument is the low lane, so step A's length comes out low and B's high. B is
      // measured from A, which will be the previous position by the time B is walked.
      const __m128d dx = _mm_set_pd(xB - xA, xA - xPrevious),
                    dy = _mm_set_pd(yB - yA, yA - yPrevious);
      const __m128d lengths = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy)));
      walk(majorA, xA, yA, _mm_cvtsd_f64(lengths));
      walk(majorB, xB, yB, _mm_cvtsd_f64(_mm_unpackhi_pd(lengths, lengths)));
      continue;
    }
#endif
    const double next = major + s;
    // The step that reaches or passes p2 places no sample and adds no distance; the next call
    // measures the gap that is left.
    if (!inside(next)) {
      dbgCount++;
      major = next;
      n++;
      break;
    }
    double px, py;
    at(next, px, py);
    walk(next, px, py,
         std::sqrt((px - xPrevious) * (px - xPrevious) + (py - yPrevious) * (py - yPrevious)));
  }
  // The path's last sample gets a dab of its own unless it lies where the
  // path began.
  if (p2 == pLast && (p2->x != pFirst->x || p2->y != pFirst->y)) {
    Dab(p2.get());
  } else {
    p1 = p2;
  }
  currentPointID++;
  skipFirstPoint = 0;
  return 1;
}

void TRPolygon::JumpSteps(int64_t from, int64_t to, double xOrigin, double yOrigin, double xRate,
                          double yRate, double stepLength) {
  const int64_t span = to - from;
  // The steps from a walked distance to the next dab, added up as the walk
  // adds them.
  auto stepsToDab = [&](double walked) {
    const double spacing = Spacing();
    int64_t steps = 0;
    // Takes at least one step, so the period used as a divisor below is never 0. Counting ends
    // just beyond the span, where the exact number no longer matters.
    do {
      walked += stepLength;
      steps++;
    } while (walked < spacing && steps <= span);
    return steps;
  };
  const int64_t first = stepsToDab(dist);
  if (first > span) {
    dist += static_cast<double>(span) * stepLength;
  } else {
    const int64_t period = stepsToDab(0);
    // The first dab plus as many whole periods as fit. With from = 0, a span of 49, first = 7 and
    // a period of 10, the last dab falls on step 7 + 42 / 10 * 10 = 47, and two steps of distance
    // are carried on.
    const int64_t last = from + first + (span - first) / period * period;
    x = xOrigin + static_cast<double>(last) * xRate;
    y = yOrigin + static_cast<double>(last) * yRate;
    TBrushPoint sample;
    sample.MakeConnectedPoint(x, y, p1.get(), p2.get());
    Dab(&sample);
    dist = static_cast<double>(to - last) * stepLength;
  }
  x = xOrigin + static_cast<double>(to) * xRate;
  y = yOrigin + static_cast<double>(to) * yRate;
  xPrevious = x;
  yPrevious = y;
}

void TRPolygon::SetWalkClip(double left, double top, double right, double bottom) {
  // Stays in force through later strokes and Reset until ClearWalkClip is called.
  walkClip = true;
  clipLeft = left;
  clipTop = top;
  clipRight = right;
  clipBottom = bottom;
}

int32_t TRPolygon::FullStroke(const std::shared_ptr<TSuperBitmapLayer>& layer, int32_t skipFirst) {
  TAFdebugScope af("TRPolygon/FullStroke");
  // InitStroke leaves this flag alone; StrokeBrushPoints clears it after the first pair, so at
  // most the path's opening dab is left out.
  skipFirstPoint = skipFirst;
  InitStroke(layer);
  if (pFirst)
    while (StrokeBrushPoints() != 0) {
    }
  return 0;
}

// ---- polygon: area masks ----

void TRPolygon::SetMinMax(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY) {
  // These bounds serve a direct ScanlinePolygon call; MakeAreaMask works them out again from the
  // points.
  xMin = minX;
  yMin = minY;
  xMax = maxX;
  yMax = maxY;
}

void TRPolygon::CalculateMinMax() {
  if (Points->empty()) return;
  xMin = yMin = INT32_MAX;
  xMax = yMax = INT32_MIN;
  for (const auto& p : *Points) {
    xMin = std::min(xMin, p->xInt);
    xMax = std::max(xMax, p->xInt);
    yMin = std::min(yMin, p->yInt);
    yMax = std::max(yMax, p->yInt);
  }
}

void TRPolygon::SetAreaLimit(int32_t limitWidth, int32_t limitHeight) {
  areaLimitWidth = std::max(limitWidth, 1);
  areaLimitHeight = std::max(limitHeight, 1);
}

int32_t TRPolygon::MakeAreaMask(TPixmapBuffer* buffer, int32_t) {
  TAFdebugScope af("TRPolygon/MakeAreaMask");
  if (Points->empty()) return 0;
  CalculateMinMax();
  // Only the grid can be painted: the box is cut to it before allocating.
  xMin = std::max(xMin, 0);
  yMin = std::max(yMin, 0);
  xMax = std::min(xMax, areaLimitWidth - 1);
  yMax = std::min(yMax, areaLimitHeight - 1);
  // An inverted box means the polygon's bounds lie wholly off the grid, so there is no mask.
  if (xMin > xMax || yMin > yMax) {
    FillPixmap = nullptr;
    return 0;
  }
  FillPixmap = ScanlinePolygon(buffer, 1);
  if (FillPixmap) {
    // The mask's corner lies outside the box by the border, so a polygon touching the grid's left
    // edge gets xArea = -1 with a border of 1.
    xArea = xMin - maskBorderAddedPixels;
    yArea = yMin - maskBorderAddedPixels;
    width = FillPixmap->width;
    height = FillPixmap->height;
  }
  return 0;
}

// Even-odd fill of the closed polygon, row by row, into a mask the size of the current bounds plus
// a border. The bounds must be set beforehand; anything outside them is cut off.
TPixmapRef TRPolygon::ScanlinePolygon(TPixmapBuffer* buffer, int32_t factor) {
  TAFdebugScope af("TRPolygon/ScanlinePolygon");
  const TBrushPointArray& points = *Points;
  if (points.empty()) return nullptr;
  const int32_t b = maskBorderAddedPixels * factor;
  // Both end columns count: xMin = 10 and xMax = 14 with factor 1 and a border of 1 give 4 + 1 + 2
  // = 7.
  const int32_t w = (xMax - xMin) + std::max(1, factor) + 2 * b;
  const int32_t h = (yMax - yMin) + std::max(1, factor) + 2 * b;
  TPixmapRef mask = buffer ? buffer->GetPixmap(w, h, PF_A8) : TPixmap::Create(w, h, PF_A8);
  if (!mask || !mask->pixels) return nullptr;
  mask->ClearPixels(0);
  af->pos = 10;
  const size_t n = points.size();
  std::vector<int32_t> nodes;
  TBrushPoint node;
  for (int32_t row = yMin; row <= yMax; row++) {
    nodes.clear();
    // Starting j at the last point adds the edge that closes the polygon.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const double xi = points[i]->xInt, yi = points[i]->yInt;
      const double xj = points[j]->xInt, yj = points[j]->yInt;
      // An edge owns the row of its larger y but not that of its smaller one. A corner the outline
      // passes through is thus counted once, each row gets an even number of crossings, and level
      // edges are left out, which also keeps the division below from dividing by 0.
      if ((yi < row && row <= yj) || (yj < row && row <= yi)) {
        node.Make(std::floor(xi + (row - yi) / (yj - yi) * (xj - xi)), row);
        nodes.push_back(node.xInt);
      }
    }
    std::sort(nodes.begin(), nodes.end());
    uint8_t* line = mask->PixelPtr(0, row - yMin + b);
    // Sorted crossings pair up as entry and exit, so where the outline overlaps itself an area
    // enclosed twice stays empty.
    for (size_t k = 0; k + 1 < nodes.size(); k += 2) {
      int32_t left = nodes[k], right = nodes[k + 1];
      if (left > xMax || right <= xMin) continue;
      left = std::max(left, xMin);
      right = std::min(right, xMax);
      // The right crossing is filled too, hence the + 1: crossings at 0 and 10 set 11 pixels. The
      // clamping above keeps the run clear of the border columns.
      std::fill(line + (left - xMin) + b, line + (right - xMin) + b + 1, uint8_t(255));
    }
  }
  return mask;
}
