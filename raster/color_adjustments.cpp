/*
 * Recolours pixmaps through a mask and lays two-colour gradients over them. An adjustment checks
 * its pixmaps and block size, then hands RunAdjustment a functor that turns one source pixel and
 * mask byte into one result pixel; the full passes are previews with a block size of 1. The
 * gradients share DrawGradient, which asks a position functor for each pixel's fraction t and
 * blends in place. The two function pointers start out on functions that raise, so they must be
 * installed before a call through them.
 */
#include "raster/color_adjustments.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/runtime_error.h"
#include "raster/color_conversions.h"
#include "raster/pixel_math.h"

namespace {

inline int32_t Rnd(int32_t t) {
  return Div255Signed(t);
}
inline int32_t Mul(int32_t x, int32_t y) {
  return Div255Signed(x * y);
}

void UninstalledHSL(const TPixmapRef&, const TPixmapRef&, int32_t, int32_t, int32_t,
                    const TPixmapRef&) {
  RuntimeError("F:AdjustHSLFunc not installed!");
}
void UninstalledBC(const TPixmapRef&, const TPixmapRef&, int32_t, float, const TPixmapRef&) {
  RuntimeError("F:AdjustBrightnessContrastFunc not installed!");
}

void CheckAdjustment(const char* fn, const TPixmapRef& src, const TPixmapRef& dst,
                     const TPixmapRef& mask) {
  if (!src || !dst || !mask || !src->pixels || !dst->pixels || !mask->pixels ||
      src->format != PF_RGBA8888 || dst->format != PF_RGBA8888 || mask->format != PF_A8) {
    RuntimeError(std::string(fn) + " Pixmap missing or of a wrong format!");
  }
  // A larger destination or mask passes: RunAdjustment walks the source's width and height, and
  // the rest of a larger destination keeps its bytes.
  if (dst->width < src->width || dst->height < src->height || mask->width < src->width ||
      mask->height < src->height) {
    RuntimeError(std::string(fn) + " Pixmaps not of the same size!");
  }
}

// The HSL adjustment of one colour; rgb in, rgb' out (before the mask).
struct THSLSettings {
  int32_t hueShift, saturation, lightness;
};

void AdjustHSLColor(const THSLSettings& s, const uint8_t* in, int32_t out[3]) {
  // RGBtoHSL leaves the hue of a grey alone, so H needs a starting value. A grey also has S = 0
  // and hence u = 0, so no saturation setting can tint it.
  int32_t H = 0, S = 0, L = 0;
  RGBtoHSL(in[0], in[1], in[2], H, S, L);
  H += s.hueShift;
  // One wrap is enough while hueShift stays within -360..360, since H is 0..359 before it: 350 +
  // 30 = 380 becomes 20.
  if (H < 0) {
    H += 360;
  } else if (H >= 360) {
    H -= 360;
  }
  // Negative settings scale S down, to 0 at -255; positive ones add twice the scaled share. With S
  // = 100, a setting of 128 gives u = 50 and S = 200, one of -128 gives S = 50.
  const int32_t u = Mul(std::abs(s.saturation), S);
  S = s.saturation < 0 ? S - u : std::min(S + 2 * u, 255);
  HSLtoRGB(H, S, L, out[0], out[1], out[2]);
  for (int c = 0; c < 3; ++c) {
    // Darkening removes a share of the channel, lightening adds a share of its distance to 255. At
    // 128 a channel of 55 gains Rnd(128 x 200) = 100 and becomes 155.
    out[c] = s.lightness < 0 ? out[c] - Mul(-s.lightness, out[c])
                             : out[c] + Rnd(s.lightness * (255 - out[c]));
  }
}

// Rounds the two weighted products separately, so a mix can fall one below the exact value:
// adjusted 200, source 100 and M = 128 give 100 + 49 = 149. Alpha comes from the source whatever
// the mask holds.
inline void MixWithMask(const uint8_t* in, const int32_t adjusted[3], int32_t M, uint8_t* out) {
  for (int c = 0; c < 3; ++c)
    out[c] = static_cast<uint8_t>(Mul(adjusted[c], M) + Rnd(in[c] * (255 - M)));
  out[3] = in[3];
}

// C' = clamp(brightness + trunc((C - 128) x contrast + 128), 0, 255) for
// every byte value, in single precision as the dialog passes it.
void BrightnessContrastTable(int32_t brightness, float contrast, int32_t table[256]) {
  for (int32_t C = 0; C < 256; ++C) {
    const float v = static_cast<float>(C - 128) * contrast + 128.0f;
    // Keeps the cast to int64_t defined for huge contrasts. The bounds lie beyond what an int32_t
    // brightness can pull back into 0..255, so the table is unaffected.
    const double clampedV = std::clamp(static_cast<double>(v), -4.0e9, 4.0e9);
    const int64_t t = static_cast<int64_t>(clampedV) + brightness;
    table[C] = static_cast<int32_t>(std::clamp<int64_t>(t, 0, 255));
  }
}

// The result stays in a local until the source pixel has been read, and a block's writes stay
// inside that block, so source and destination may be the same pixmap.
template <typename AdjustColor>
void RunAdjustment(const TPixmap& src, TPixmap& dst, const TPixmap& mask, int32_t n,
                   AdjustColor adjust) {
  for (int32_t by = 0; by < src.height; by += n) {
    const uint8_t* srcRow = src.pixels + static_cast<ptrdiff_t>(by) * src.pitch;
    const uint8_t* maskRow = mask.pixels + static_cast<ptrdiff_t>(by) * mask.pitch;
    const int32_t rows = std::min(n, src.height - by);
    for (int32_t bx = 0; bx < src.width; bx += n) {
      uint8_t result[4];
      adjust(srcRow + 4 * bx, maskRow[bx], result);
      // Edge blocks are cut to the source: a width of 10 with n = 4 gives columns of 4, 4 and 2.
      const int32_t columns = std::min(n, src.width - bx);
      for (int32_t y = 0; y < rows; ++y) {
        uint8_t* out = dst.pixels + static_cast<ptrdiff_t>(by + y) * dst.pitch + 4 * bx;
        for (int32_t x = 0; x < columns; ++x) std::copy(result, result + 4, out + 4 * x);
      }
    }
  }
}

void CheckBlockSize(const char* fn, int32_t n) {
  // The loops advance by n, so 0 would repeat the first block without end.
  if (n < 1) RuntimeError(std::string(fn) + " wrong block size:" + std::to_string(n));
}

}  // namespace

TAdjustHSLFunc AdjustHSLFunc = &UninstalledHSL;
TAdjustBrightnessContrastFunc AdjustBrightnessContrastFunc = &UninstalledBC;

void AdjustPixmapHSL(const TPixmapRef& src, const TPixmapRef& dst, int32_t hueShift,
                     int32_t saturation, int32_t lightness, const TPixmapRef& mask) {
  AdjustPixmapHSLPreview(src, dst, hueShift, saturation, lightness, mask, 1);
}

void AdjustPixmapHSLPreview(const TPixmapRef& src, const TPixmapRef& dst, int32_t hueShift,
                            int32_t saturation, int32_t lightness, const TPixmapRef& mask,
                            int32_t blockSize) {
  CheckAdjustment("F:AdjustPixmapHSL", src, dst, mask);
  CheckBlockSize("F:AdjustPixmapHSL", blockSize);
  const THSLSettings settings{hueShift, saturation, lightness};
  RunAdjustment(*src, *dst, *mask, blockSize, [&](const uint8_t* in, int32_t M, uint8_t* out) {
    int32_t adjusted[3];
    AdjustHSLColor(settings, in, adjusted);
    MixWithMask(in, adjusted, M, out);
  });
}

void AdjustPixmapBrightnessContrast(const TPixmapRef& src, const TPixmapRef& dst,
                                    int32_t brightness, float contrast, const TPixmapRef& mask) {
  AdjustPixmapBrightnessContrastPreview(src, dst, brightness, contrast, mask, 1);
}

void AdjustPixmapBrightnessContrastPreview(const TPixmapRef& src, const TPixmapRef& dst,
                                           int32_t brightness, float contrast,
                                           const TPixmapRef& mask, int32_t blockSize) {
  CheckAdjustment("F:AdjustPixmapBrightnessContrast", src, dst, mask);
  CheckBlockSize("F:AdjustPixmapBrightnessContrast", blockSize);
  // Both settings act on each channel byte alone, so 256 entries worked out once per call replace
  // the float arithmetic per pixel.
  int32_t table[256];
  BrightnessContrastTable(brightness, contrast, table);
  RunAdjustment(*src, *dst, *mask, blockSize, [&](const uint8_t* in, int32_t M, uint8_t* out) {
    const int32_t adjusted[3] = {table[in[0]], table[in[1]], table[in[2]]};
    MixWithMask(in, adjusted, M, out);
  });
}

// ---- gradients ----

namespace {

// Lays the gradient at position t over the pixmap's pixel.
inline void LayGradient(const TPixmap& pixmap, uint8_t* p, double t, uint32_t colourA,
                        uint32_t colourB) {
  if (pixmap.format == PF_A8) {
    const int32_t value = static_cast<int32_t>(t * static_cast<int32_t>(colourA) +
                                               (1 - t) * static_cast<int32_t>(colourB));
    // Screens the level over the old one: 128 over 128 gives 255 - Rnd(127 x 127) = 192.
    p[0] = static_cast<uint8_t>(255 - Rnd((255 - value) * (255 - p[0])));
    return;
  }
  int32_t g[4];
  for (int c = 0; c < 4; ++c) {
    const int32_t a = (colourA >> (8 * c)) & 0xFF, b = (colourB >> (8 * c)) & 0xFF;
    g[c] = static_cast<int32_t>(t * a + (1 - t) * b);
  }
  const int32_t h = g[3], pa = p[3];
  const int32_t alpha = 255 - Rnd((255 - h) * (255 - pa));
  // Alpha is 0 when gradient and pixel are both fully transparent; it is the divisor below.
  if (alpha <= 0) return;
  // The old colour counts by its own alpha and by what the gradient lets through. Over an opaque
  // 100, a gradient channel of 200 at h = 128 gives (25600 + 12700) / 255 = 150.
  for (int c = 0; c < 3; ++c)
    p[c] = static_cast<uint8_t>((g[c] * h + Mul(pa, p[c]) * (255 - h)) / alpha);
  p[3] = static_cast<uint8_t>(alpha);
}

// Unlike the adjustments, a missing pixmap or another format is skipped here without an error.
template <typename Position>
void DrawGradient(const TPixmapRef& pixmap, uint32_t colourA, uint32_t colourB, Position position) {
  if (!pixmap || !pixmap->pixels || (pixmap->format != PF_RGBA8888 && pixmap->format != PF_A8))
    return;
  const int bpp = BytesPerPixel(pixmap->format);
  for (int32_t y = 0; y < pixmap->height; ++y) {
    uint8_t* row = pixmap->pixels + static_cast<ptrdiff_t>(y) * pixmap->pitch;
    for (int32_t x = 0; x < pixmap->width; ++x) {
      double t = position(x, y);
      // NaN would pass through the clamp and reach an integer cast. It arises as 0 / 0 at the
      // centre of a radial gradient whose points are equal; the other pixels then have an infinite
      // t, which clamps to 1.
      if (std::isnan(t)) t = 0;
      t = std::clamp(t, 0.0, 1.0);
      LayGradient(*pixmap, row + bpp * x, t, colourA, colourB);
    }
  }
}

}  // namespace

void PixmapLinearGradient(const TPixmapRef& pixmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                          uint32_t colourA, uint32_t colourB) {
  const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
  const double v = dx * dx + dy * dy;
  if (v == 0) return;
  // Once v is non-zero the longer axis has a length, so the division by dx or dy below is defined
  // for horizontal and vertical lines too.
  const bool alongX = std::fabs(dy) < std::fabs(dx);
  DrawGradient(pixmap, colourA, colourB, [&](int32_t x, int32_t y) {
    // The foot of the perpendicular from (x, y) onto the line, read back as
    // a fraction of the segment along its longer axis.
    const double k = ((x - x1) * dx + (y - y1) * dy) / v;
    if (alongX) {
      const double footX = x1 + k * dx;
      return (footX - x1) / dx;
    }
    const double footY = y1 + k * dy;
    return (footY - y1) / dy;
  });
}

// The first point is the centre and the second lies on the circle where t reaches 1. From (0, 0)
// to (3, 4) the radius is 5, so pixel (0, 2) gets t = 0.4.
void PixmapRadialGradient(const TPixmapRef& pixmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                          uint32_t colourA, uint32_t colourB) {
  const double rx = static_cast<double>(x2) - x1, ry = static_cast<double>(y2) - y1;
  const double radius = std::sqrt(rx * rx + ry * ry);
  DrawGradient(pixmap, colourA, colourB, [&](int32_t x, int32_t y) {
    const double px = static_cast<double>(x) - x1, py = static_cast<double>(y) - y1;
    return std::sqrt(px * px + py * py) / radius;
  });
}
