#include "raster/alpha_transforms.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/runtime_error.h"

std::shared_ptr<TPixmapTransform_Alpha> AlphaTransform;

namespace {

// trunc(v x 65536) as the kernels' fixed point; false when it cannot be held.
bool ToFixed(double v, int64_t& out) {
  const double f = v * 65536;
  if (!(f > -2147483648.0 && f < 2147483648.0)) return false;
  out = static_cast<int32_t>(f);
  return true;
}

bool ValidFactor(double scale) {
  return scale >= 0.01 && std::isfinite(scale);
}

TA8View ViewOf(const TPixmap& p) {
  return {p.pixels, p.width, p.height, p.pitch};
}
TA8Target TargetOf(const TPixmap& p) {
  return {p.pixels, p.width, p.height, p.pitch};
}

// 16-bit weighted blend of a 2 x 2 neighbourhood; 65535 - fraction weights.
inline uint8_t Blend16(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t fx,
                       uint32_t fy) {
  const uint32_t gx = 65535 - fx, gy = 65535 - fy;
  return static_cast<uint8_t>((p00 * ((gx * gy) >> 16) + p10 * ((fx * gy) >> 16) +
                               p01 * ((gx * fy) >> 16) + p11 * ((fx * fy) >> 16)) >>
                              16);
}

template <bool kBilinear>
int32_t ScaleA8(const TA8View& src, const TA8Target& dst, double scaleX, double scaleY) {
  if (!ValidFactor(scaleX) || !ValidFactor(scaleY) || src.width <= 0 || src.height <= 0) return 0;
  const int64_t stepX = static_cast<int32_t>(65536 / scaleX),
                stepY = static_cast<int32_t>(65536 / scaleY);
  // Columns that land inside the source; positions only grow along a row.
  int32_t nColumns = 0;
  while (nColumns < dst.width && ((nColumns * stepX) >> 16) < src.width) ++nColumns;
  for (int64_t r = 0; r < dst.height; ++r) {
    const int64_t Y = r * stepY;
    const int64_t yi = Y >> 16;
    if (yi >= src.height) break;
    const uint8_t* row0 = src.pixels + yi * src.pitch;
    uint8_t* out = dst.pixels + r * dst.pitch;
    if constexpr (!kBilinear) {
      for (int64_t c = 0; c < nColumns; ++c) out[c] = row0[(c * stepX) >> 16];
    } else {
      const uint8_t* row1 = src.pixels + std::min<int64_t>(yi + 1, src.height - 1) * src.pitch;
      const uint32_t fy = static_cast<uint32_t>(Y & 0xFFFF);
      const int32_t lastX = src.width - 1;
      for (int64_t c = 0; c < nColumns; ++c) {
        const int64_t X = c * stepX;
        const int32_t xi = static_cast<int32_t>(X >> 16);
        const int32_t xi1 = std::min(xi + 1, lastX);
        out[c] = Blend16(row0[xi], row0[xi1], row1[xi], row1[xi1],
                         static_cast<uint32_t>(X & 0xFFFF), fy);
      }
    }
  }
  return 1;
}

template <bool kBilinear>
int32_t RotateScaleA8(const TA8View& src, const TA8Target& dst, const TRotateScaleGeometry& g) {
  if (src.width <= 0 || src.height <= 0) return 0;
  const double p = g.cosAngle / g.scale, q = g.sinAngle / g.scale;
  int64_t X0, Y0, P, Q, stepYColumn;
  if (!ToFixed((src.width / 2) - (p * g.xCenterOut + q * g.yCenterOut), X0) ||
      !ToFixed((src.height / 2) - (-q * g.xCenterOut + p * g.yCenterOut), Y0) || !ToFixed(p, P) ||
      !ToFixed(q, Q) || !ToFixed(-q, stepYColumn)) {
    return 0;
  }
  const int64_t W = src.width, H = src.height;
  for (int64_t row = 0; row < dst.height; ++row) {
    int64_t X = X0 + row * Q, Y = Y0 + row * P;
    uint8_t* out = dst.pixels + row * dst.pitch;
    for (int32_t col = 0; col < dst.width; ++col, X += P, Y += stepYColumn) {
      if (X < 0 || Y < 0) continue;
      const int64_t xi = X >> 16, yi = Y >> 16;
      if (xi >= W || yi >= H) continue;
      const uint8_t* row0 = src.pixels + yi * src.pitch;
      if constexpr (!kBilinear) {
        out[col] = row0[xi];
      } else {
        const uint8_t* row1 = src.pixels + std::min(yi + 1, H - 1) * src.pitch;
        const int64_t xi1 = std::min(xi + 1, W - 1);
        out[col] = Blend16(row0[xi], row0[xi1], row1[xi], row1[xi1],
                           static_cast<uint32_t>(X & 0xFFFF), static_cast<uint32_t>(Y & 0xFFFF));
      }
    }
  }
  return 1;
}

}  // namespace

int32_t NearestScaleA8(const TA8View& src, const TA8Target& dst, double scaleX, double scaleY) {
  return ScaleA8<false>(src, dst, scaleX, scaleY);
}

int32_t BilinearScaleA8(const TA8View& src, const TA8Target& dst, double scaleX, double scaleY) {
  return ScaleA8<true>(src, dst, scaleX, scaleY);
}

int32_t NearestRotateScaleA8(const TA8View& src, const TA8Target& dst,
                             const TRotateScaleGeometry& g) {
  return RotateScaleA8<false>(src, dst, g);
}

int32_t BilinearRotateScaleA8(const TA8View& src, const TA8Target& dst,
                              const TRotateScaleGeometry& g) {
  return RotateScaleA8<true>(src, dst, g);
}

// ---- TPixmapTransform_Alpha ----

TPixmapRef TPixmapTransform_Alpha::Shear(const TPixmapRef& src, double shearX, double shearY,
                                         TPixmapRef dst, bool bilinear, const char* op) {
  CheckSource(src, PF_A8, op);
  PrepareShear(src->width, src->height, shearX, shearY);
  if (rWidth < 1 || rHeight < 1) return ClearedTwoByTwo(PF_A8);
  dst = Destination(*src, dst, widthOut, heightOut, op);
  if (!dst->pixels) return dst;
  const TPixmap& s = *src;
  const double W = s.width, H = s.height;
  for (int32_t v = 1 - yCenterOut; v <= yCenterOut; ++v) {
    uint8_t* out = dst->pixels + static_cast<ptrdiff_t>(v + yCenterOut - 1) * dst->pitch;
    for (int32_t u = 1 - xCenterOut; u <= xCenterOut; ++u) {
      const double x = (u + midx) + shearX * v;
      const double y = (v + midy) + shearY * u;
      if (!(x >= 0 && x < W && y >= 0 && y < H)) continue;
      const int32_t ix = static_cast<int32_t>(x), iy = static_cast<int32_t>(y);
      const uint8_t* row0 = s.pixels + static_cast<ptrdiff_t>(iy) * s.pitch;
      uint8_t& o = out[u + xCenterOut - 1];
      if (!bilinear) {
        o = row0[ix];
        continue;
      }
      const uint8_t* row1 =
          s.pixels + static_cast<ptrdiff_t>(std::min(iy + 1, s.height - 1)) * s.pitch;
      const int32_t ix1 = std::min(ix + 1, s.width - 1);
      const double fx = x - ix, fy = y - iy, gx = 1 - fx, gy = 1 - fy;
      o = static_cast<uint8_t>(static_cast<int32_t>(gx * gy * row0[ix] + fx * gy * row0[ix1] +
                                                    gx * fy * row1[ix] + fx * fy * row1[ix1]));
    }
  }
  return dst;
}

TPixmapRef TPixmapTransform_Alpha::FastShear(const TPixmapRef& src, double shearX, double shearY,
                                             TPixmapRef dst) {
  return Shear(src, shearX, shearY, std::move(dst), false, "FastShear");
}

TPixmapRef TPixmapTransform_Alpha::BilinearShear(const TPixmapRef& src, double shearX,
                                                 double shearY, TPixmapRef dst) {
  return Shear(src, shearX, shearY, std::move(dst), true, "BilinearShear");
}

TPixmapRef TPixmapTransform_Alpha::XFlip(const TPixmapRef& src, TPixmapRef dst) {
  return Flip(src, std::move(dst), true, PF_A8, "XFlip");
}

TPixmapRef TPixmapTransform_Alpha::YFlip(const TPixmapRef& src, TPixmapRef dst) {
  return Flip(src, std::move(dst), false, PF_A8, "YFlip");
}

void TPixmapTransform_Alpha::PrepareBrushScale(int32_t w, int32_t h, double scale) {
  // (w - 2) x scale can miss a whole number by one unit in the last place
  // (55.00000000000001); such a side is whole and must not grow by a pixel.
  const auto side = [](double a) {
    const double nearest = std::nearbyint(a);
    const bool whole = std::fabs(a - nearest) <= 1e-9 * std::max(1.0, std::fabs(a));
    const double v = whole ? nearest : std::ceil(a);
    if (std::isnan(v)) return 2;
    return static_cast<int32_t>(std::clamp(v, -2147483000.0, 2147483000.0)) + 2;
  };
  widthOut = side((w - 2) * scale);
  heightOut = side((h - 2) * scale);
}

// ---- TcPixmapTransform_Alpha_FP ----

TPixmapRef TcPixmapTransform_Alpha_FP::Scale(const TPixmapRef& src, double scaleX, double scaleY,
                                             TPixmapRef dst, bool bilinear, const char* op) {
  CheckSource(src, PF_A8, op);
  PrepareScale(src->width, src->height, scaleX, scaleY);
  if (widthOut < 1 || heightOut < 1 || !ValidFactor(scaleX) || !ValidFactor(scaleY))
    return ClearedTwoByTwo(PF_A8);
  dst = Destination(*src, dst, widthOut, heightOut, op);
  if (!dst->pixels) return dst;
  if (bilinear) {
    BilinearScaleA8(ViewOf(*src), TargetOf(*dst), scaleX, scaleY);
  } else {
    NearestScaleA8(ViewOf(*src), TargetOf(*dst), scaleX, scaleY);
  }
  return dst;
}

TPixmapRef TcPixmapTransform_Alpha_FP::RotateScale(const TPixmapRef& src, double angle,
                                                   double scale, TPixmapRef dst, bool bilinear,
                                                   const char* op) {
  CheckSource(src, PF_A8, op);
  PrepareRotateScale(src->width, src->height, angle, scale);
  if (rWidth < 1 || rHeight < 1) return ClearedTwoByTwo(PF_A8);
  dst = Destination(*src, dst, widthOut, heightOut, op);
  if (!dst->pixels) return dst;
  const TRotateScaleGeometry g{xCenterOut, yCenterOut, sinAngle, cosAngle, scale};
  if (bilinear) {
    BilinearRotateScaleA8(ViewOf(*src), TargetOf(*dst), g);
  } else {
    NearestRotateScaleA8(ViewOf(*src), TargetOf(*dst), g);
  }
  return dst;
}

TPixmapRef TcPixmapTransform_Alpha_FP::FastRotateScale(const TPixmapRef& src, double angle,
                                                       double scale, TPixmapRef dst) {
  return RotateScale(src, angle, scale, std::move(dst), false, "FastRotateScale");
}

TPixmapRef TcPixmapTransform_Alpha_FP::BilinearRotateScale(const TPixmapRef& src, double angle,
                                                           double scale, TPixmapRef dst) {
  return RotateScale(src, angle, scale, std::move(dst), true, "BilinearRotateScale");
}

TPixmapRef TcPixmapTransform_Alpha_FP::FastScale(const TPixmapRef& src, double scaleX,
                                                 double scaleY, TPixmapRef dst) {
  return Scale(src, scaleX, scaleY, std::move(dst), false, "FastScale");
}

TPixmapRef TcPixmapTransform_Alpha_FP::BilinearScale(const TPixmapRef& src, double scaleX,
                                                     double scaleY, TPixmapRef dst) {
  return Scale(src, scaleX, scaleY, std::move(dst), true, "BilinearScale");
}

TPixmapRef TcPixmapTransform_Alpha_FP::ScaleBrushPixmap(const TPixmapRef& src, double scale,
                                                        TPixmapRef dst) {
  if (!src || src->format != PF_A8 || !src->pixels)
    RuntimeError("F:ScaleAlphaPixmap Pixmap not PF_A8!");
  PrepareBrushScale(src->width, src->height, scale);
  if (widthOut < 3 || heightOut < 3 || !ValidFactor(scale)) return ClearedTwoByTwo(PF_A8);
  dst = Destination(*src, dst, widthOut, heightOut, "ScaleBrushPixmap");
  if (!dst->pixels) return dst;
  BilinearScaleA8(ViewOf(*src), TargetOf(*dst), scale, scale);
  return dst;
}

TPixmapRef TcPixmapTransform_Alpha_FP::RotateScaleBrushPixmap(const TPixmapRef& src, double angle,
                                                              double scale, TPixmapRef dst) {
  CheckSource(src, PF_A8, "RotateScaleBrushPixmap");
  PrepareBrushRotateScale(src->width, src->height, angle, scale);
  if (rWidth < 1 || rHeight < 1) return ClearedTwoByTwo(PF_A8);
  dst = Destination(*src, dst, widthOut, heightOut, "RotateScaleBrushPixmap");
  if (!dst->pixels) return dst;
  BilinearRotateScaleA8(ViewOf(*src), TargetOf(*dst),
                        {xCenterOut, yCenterOut, sinAngle, cosAngle, scale});
  return dst;
}
