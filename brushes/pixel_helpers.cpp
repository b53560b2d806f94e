/*
 * Gathers helpers for brush shape lookups, pixmap work and interpolation. The lookups walk
 * BrushDataSets and return the first match. The three 2 x 2 filters first go through RequireA8 and
 * PrepareFilterTarget, which check the pixmaps and clear the row and column that the loops skip.
 * InvertGreyToAlpha and SubtractAlphaPixmap write into a destination given by the caller or
 * allocate one through NewPixmap. The curve functions do not limit t, so callers keep it in 0..1.
 */
#include "brushes/pixel_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "brushes/brush_data.h"
#include "platform/canvas_painter.h"
#include "platform/runtime_error.h"
#include "raster/alpha_transforms.h"
#include "raster/halving.h"
#include "raster/pixmap_transforms.h"
#include "raster/raster_services.h"

std::shared_ptr<TBrushDataSet> GetBrushDataSetForName(const std::string& name,
                                                      int32_t failIfMissing) {
  for (const auto& set : BrushDataSets)
    if (set->name == name) return set;
  // Only a flag of exactly 1 makes a missing set an error; with another value the caller has to
  // handle null.
  if (failIfMissing == 1) RuntimeError("F:GetBrushDataSetForName " + name + " not found!");
  return nullptr;
}

std::shared_ptr<TBrushData> GetBrushDataFromSets(const std::string& name, int32_t failIfMissing) {
  // A shape name present in two sets resolves to the one in the earlier set.
  for (const auto& set : BrushDataSets)
    for (const auto& data : set->List)
      if (data->name == name) return data;
  if (failIfMissing == 1) RuntimeError("F:GetBrushDataFromSets " + name + " not found!");
  return nullptr;
}

std::shared_ptr<TBrushDataSet> GetBrushDataSetForBrushData(const TBrushData* data) {
  // Compares addresses, not names, so a copy of a shape is not found. There is no flag to ask for
  // null: a miss is an error.
  for (const auto& set : BrushDataSets)
    for (const auto& d : set->List)
      if (d.get() == data) return set;
  RuntimeError("F:GetBrushDataSetForBrushData - Set for BrushData:" +
               (data ? data->name : std::string()) + " not found!");
}

namespace {
TPixmapRef NewPixmap(int32_t w, int32_t h, int32_t format) {
  // Tested here once, so that callers can write to the pixels straight away.
  TPixmapRef p = AllocatePixmap(w, h, format, 4);
  if (!p || !p->pixels) RuntimeError("F:AllocatePixmap Pixmap.pixels=null");
  return p;
}
void RequireA8(const TPixmapRef& pixmap) {
  if (!pixmap || pixmap->format != PF_A8) RuntimeError("F:AntialiasAlphaPixmap Pixmap not PF_A8!");
}
TPixmapRef PrepareFilterTarget(const TPixmapRef& pixmap, TPixmapRef destination) {
  if (!destination) destination = NewPixmap(pixmap->width, pixmap->height, PF_A8);
  // The pitch has to match as well, because ShiftAlphaPixmapSubpixel hands one pitch to the filter
  // for both buffers. The destination must not be the source itself: clearing its first row and
  // column would wipe pixels that the filter still has to read.
  if (destination->width != pixmap->width || destination->height != pixmap->height ||
      destination->format != PF_A8 || destination->pitch != pixmap->pitch)
    RuntimeError("F:AntialiasAlphaPixmap destination size differs!");
  // The filters write every pixel but the first row and column.
  if (destination->height > 0) std::memset(destination->pixels, 0, size_t(destination->width));
  uint8_t* first = destination->pixels;
  for (int32_t y = 1; y < destination->height; y++) first[ptrdiff_t(y) * destination->pitch] = 0;
  return destination;
}
}  // namespace

TPixmapRef InvertGreyToAlpha(const TPixmapRef& source, TPixmapRef destination) {
  if (!destination) {
    destination = NewPixmap(source->width, source->height, PF_A8);
    // Needed for a source that is not RGB888, where the function returns before it writes a pixel.
    destination->ClearPixels(0);
  }
  if (source->format != PF_RGB888) return destination;
  // Only the common top left area is written; a larger destination keeps its other pixels.
  int32_t w = std::min(source->width, destination->width),
          h = std::min(source->height, destination->height);
  for (int32_t y = 0; y < h; y++) {
    const uint8_t* s = source->PixelPtr(0, y);
    uint8_t* d = destination->PixelPtr(0, y);
    // White paper (255) becomes transparent 0 and black ink (0) becomes opaque 255.
    for (int32_t x = 0; x < w; x++) d[x] = static_cast<uint8_t>(255 - s[3 * x]);
  }
  return destination;
}

TPixmapRef SubtractAlphaPixmap(const TPixmapRef& source, const TPixmapRef& mask, double factor,
                               TPixmapRef destination) {
  if (source->format != PF_RGBA8888 || mask->format != PF_A8)
    RuntimeError("F:SubtractAlphaPixmap pixmap formats differ!");
  if (!destination) destination = NewPixmap(source->width, source->height, PF_RGBA8888);
  // Destination and mask may be larger than the source, since all three are lined up at the top
  // left corner.
  if (destination->format != PF_RGBA8888 || destination->width < source->width ||
      destination->height < source->height || mask->width < source->width ||
      mask->height < source->height)
    RuntimeError("F:SubtractAlphaPixmap pixmap sizes differ!");
  for (int32_t y = 0; y < source->height; y++) {
    const uint8_t* s = source->PixelPtr(0, y);
    const uint8_t* m = mask->PixelPtr(0, y);
    uint8_t* d = destination->PixelPtr(0, y);
    // Brings the colour bytes over unchanged; the loop then replaces just the alpha. Alpha 200
    // with mask 100 and factor 0.5 gives 150, while alpha 30 with mask 100 and factor 1 stops at 0
    // instead of wrapping round.
    std::memcpy(d, s, static_cast<size_t>(source->width) * 4);
    for (int32_t x = 0; x < source->width; x++)
      d[4 * x + 3] =
          static_cast<uint8_t>(std::max(0, s[4 * x + 3] - static_cast<int32_t>(m[x] * factor)));
  }
  return destination;
}

TPixmapRef PadPixmapSquare(const TPixmapRef& pixmap) {
  TPixmapRef rgba = pixmap->format == PF_RGBA8888 ? pixmap : pixmap->Convert(PF_RGBA8888);
  if (!rgba || !rgba->pixels) RuntimeError("F:PadPixmapSquare Pixmap.pixels=null");
  // The 2 extra pixels leave a transparent edge of at least one pixel on each side. A 10 x 5 image
  // gets side 12 and starts at (1, 3); the odd row left over goes below it, 4 against 3 above.
  int32_t side = std::max(rgba->width, rgba->height) + 2;
  TPixmapRef square = NewPixmap(side, side, PF_RGBA8888);
  square->ClearPixels(0);
  int32_t x0 = (side - rgba->width) / 2, y0 = (side - rgba->height) / 2;
  for (int32_t y = 0; y < rgba->height; y++)
    std::memcpy(square->PixelPtr(x0, y0 + y), rgba->PixelPtr(0, y),
                static_cast<size_t>(rgba->width) * 4);
  return square;
}

TPixmapRef ScaleAlphaPixmapToFit(const TPixmapRef& pixmap, int32_t width, int32_t height) {
  // The smaller ratio keeps the proportions: 200 x 100 into 50 x 50 gives 0.25 for both axes.
  double s = std::min(static_cast<double>(width) / pixmap->width,
                      static_cast<double>(height) / pixmap->height);
  // An image that already fits is returned itself, not as a copy, so edits to the result would
  // change the source.
  if (s >= 1) return pixmap;
  return AlphaTransform->BilinearScale(pixmap, s, s, nullptr);
}

TPixmapRef ScaleRGBAPixmapToFit(const TPixmapRef& pixmap, int32_t width, int32_t height) {
  double s = std::min(static_cast<double>(width) / pixmap->width,
                      static_cast<double>(height) / pixmap->height);
  if (s >= 1) return pixmap;
  return RGBATransform->BilinearScale(pixmap, s, s, nullptr);
}

TPixmapRef AntialiasAlphaPixmap(const TPixmapRef& pixmap, double w1, double w2, double w3,
                                double w4) {
  RequireA8(pixmap);
  TPixmapRef out = PrepareFilterTarget(pixmap, nullptr);
  for (int32_t y = 1; y < pixmap->height; y++) {
    const uint8_t* s = pixmap->PixelPtr(0, y);
    const uint8_t* u = pixmap->PixelPtr(0, y - 1);
    uint8_t* d = out->PixelPtr(0, y);
    for (int32_t x = 1; x < pixmap->width; x++) {
      // With w1 = w2 = 0.5 and the others 0, a lone 255 at x = 3 becomes 127 at both 3 and 4, a
      // shift of half a pixel to the right. Fractions are dropped.
      double v = w1 * s[x] + w2 * s[x - 1] + w3 * u[x] + w4 * u[x - 1];
      d[x] = static_cast<uint8_t>(static_cast<int32_t>(std::min(v, 255.0)));
    }
  }
  return out;
}

TPixmapRef AntialiasAlphaPixmapInt(const TPixmapRef& pixmap, double w1, double w2, double w3,
                                   double w4, TPixmapRef destination) {
  RequireA8(pixmap);
  TPixmapRef out = PrepareFilterTarget(pixmap, destination);
  // Weights in 16 bit fixed point, truncated, so a result can be one lower than in
  // AntialiasAlphaPixmap: 0.1 becomes 6553, and a lone pixel of 10 gives 65530 >> 16 = 0 instead
  // of 1.
  int64_t W1 = static_cast<int64_t>(w1 * 65536), W2 = static_cast<int64_t>(w2 * 65536),
          W3 = static_cast<int64_t>(w3 * 65536), W4 = static_cast<int64_t>(w4 * 65536);
  for (int32_t y = 1; y < pixmap->height; y++) {
    const uint8_t* s = pixmap->PixelPtr(0, y);
    const uint8_t* u = pixmap->PixelPtr(0, y - 1);
    uint8_t* d = out->PixelPtr(0, y);
    for (int32_t x = 1; x < pixmap->width; x++) {
      int64_t v = (W1 * s[x] + W2 * s[x - 1] + W3 * u[x] + W4 * u[x - 1]) >> 16;
      d[x] = static_cast<uint8_t>(std::min<int64_t>(v, 255));
    }
  }
  return out;
}

TPixmapRef ShiftAlphaPixmapSubpixel(const TPixmapRef& pixmap, double w1, double w2, double w3,
                                    double w4, TPixmapRef destination) {
  RequireA8(pixmap);
  TPixmapRef out = PrepareFilterTarget(pixmap, destination);
  WeightedAlphaFilter2x2(pixmap->pixels, out->pixels, pixmap->width, pixmap->height, pixmap->pitch,
                         w1, w2, w3, w4);
  return out;
}

std::shared_ptr<TBrushData> MakePixelBrushData() {
  auto data = std::make_shared<TBrushData>();
  data->Make("pixel_brush");
  TPixmapRef dot = NewPixmap(3, 3, PF_A8);
  // The dot sits in the middle of an empty border, so a 2 x 2 filter, which skips row 0 and column
  // 0, still reaches it.
  dot->ClearPixels(0);
  *dot->PixelPtr(1, 1) = 255;
  auto dab = std::make_shared<TBrushDab>();
  dab->MakeTemplateDab(dot, 1.0);
  data->TemplateDabs = {dab};
  return data;
}

float LinearInterpolate(float a, float b, float t) {
  return a * (1 - t) + b * t;
}

float CosineInterpolate(float a, float b, float t) {
  // Eases in and out, with g = 0.5 at t = 0.5; at t = 0.25 it is about 0.146, so from 0 to 100 the
  // result is 14.6 instead of 25.
  float g = static_cast<float>((1 - std::cos(t * std::numbers::pi)) / 2);
  return a * (1 - g) + b * g;
}

double CubicInterpolate(double y0, double y1, double y2, double y3, double t) {
  // The curve runs from y1 at t = 0 to y2 at t = 1; y0 and y3 only shape it. At t = 1 the
  // coefficients add up to y2 - y1, and y1 is added last.
  double a0 = y3 - y2 - y0 + y1, a1 = y0 - y1 - a0, a2 = y2 - y0;
  double t2 = static_cast<float>(t * t);
  return a0 * t * t2 + a1 * t2 + a2 * t + y1;
}

float HermiteInterpolate(float y0, float y1, float y2, float y3, float t, float tension,
                         float bias) {
  float k = (1 + bias) * (1 - tension) / 2;
  float t2 = t * t, t3 = t2 * t;
  // h00 and h11 weigh the end values y1 and y2, h10 and h01 the tangents there. With tension and
  // bias 0 each tangent is half the difference of the neighbours; tension 1 makes both zero.
  float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = t3 - t2, h11 = 3 * t2 - 2 * t3;
  return h00 * y1 + k * (h10 * (y2 - y0) + h01 * (y3 - y1)) + h11 * y2;
}

double AkimaInterpolate(double p0, double p1, double p2, double p3, double p4, double p5,
                        double t) {
  double d0 = p1 - p0, d1 = p2 - p1, d2 = p3 - p2, d3 = p4 - p3, d4 = p5 - p4;
  const double epsilon = 1e-5f;
  double n1 = std::fabs(d3 - d2) + std::fabs(d1 - d0);
  double n2 = std::fabs(d4 - d3) + std::fabs(d2 - d1);
  // m1 and m2 are the slopes at p2 and p3, the ends of the interpolated piece. Each averages the
  // differences on its two sides, and the side where the differences change less counts more. When
  // both changes are near zero the slope becomes 0, which avoids a division by almost nothing.
  double m1 = n1 > epsilon ? (std::fabs(d3 - d2) * d1 + std::fabs(d1 - d0) * d2) / n1 : 0;
  double m2 = n2 > epsilon ? (std::fabs(d4 - d3) * d2 + std::fabs(d2 - d1) * d3) / n2 : 0;
  return p2 + t * (m1 + t * ((3 * d2 - 2 * m1 - m2) + t * (m1 + m2 - 2 * d2)));
}

int32_t LinesIntersection(double x1, double y1, double x2, double y2, double x3, double y3,
                          double x4, double y4, double& x, double& y) {
  double s1 = x2 - x1 != 0 ? (y2 - y1) / (x2 - x1) : y2 - y1;
  double s2 = x4 - x3 != 0 ? (y4 - y3) / (x4 - x3) : y4 - y3;
  // Equal slopes leave x and y untouched, so callers must look at the result first. The lines are
  // endless: a crossing may lie outside both segments. (0, 0)-(2, 2) and (0, 2)-(2, 0) have slopes
  // 1 and -1 and meet at (1, 1).
  if (s1 == s2) return 0;
  x = (y3 - y1 - x3 * s2 + x1 * s1) / (s1 - s2);
  y = y1 - x1 * s1 + s1 * x;
  return 1;
}

int32_t SetDrawColorInt(int32_t color) {
  // Red is the lowest byte: 0xC8FFFF sets 255, 255, 200.
  uint32_t c = static_cast<uint32_t>(color);
  SetDrawColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
               static_cast<int>((c >> 16) & 0xFF));
  return 0;
}
