#include "raster/pixmap_transforms.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define SCALE_AVX2 1
#endif

#include "platform/runtime_error.h"
#include "raster/alpha_transforms.h"
#include "raster/cpu_level.h"
#include "raster/halving.h"
#include "raster/pixel_math.h"
#include "raster/pixmap_pools.h"
#include "raster/pixmap_utilities.h"
#include "raster/raster_services.h"

std::shared_ptr<TPixmapTransform_RGBA> RGBATransform;
std::shared_ptr<TPixmapTransform_RGBA> RGBATransformFP;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Sizes come from user-controlled scales. They saturate instead of
// overflowing, so a size check (the transform buffer's) simply fails and a
// transform of that size finds no memory.
int32_t SizeToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// Bytes from the first pixel to the end of the last one; a window in the
// lower right corner of an arena pixmap ends where the next one may begin.
int64_t Span(const TPixmap& p) {
  if (p.height <= 0 || p.width <= 0) return 0;
  return static_cast<int64_t>(p.height - 1) * p.pitch +
         static_cast<int64_t>(p.width) * BytesPerPixel(p.format);
}

bool Overlaps(const TPixmap& a, const TPixmap& b) {
  if (!a.pixels || !b.pixels) return false;
  const uint8_t* a0 = a.pixels;
  const uint8_t* a1 = a.pixels + Span(a);
  const uint8_t* b0 = b.pixels;
  const uint8_t* b1 = b.pixels + Span(b);
  return a0 < b1 && b0 < a1;
}

// Straight-alpha bilinear blend. Weights are formed as the products of the
// complements so that every caller gets the same bits.
inline void BlendBilinear(const uint8_t* p00, const uint8_t* p10, const uint8_t* p01,
                          const uint8_t* p11, double fx, double gx, double fy, double gy,
                          uint8_t* out) {
  const double w00 = gx * gy, w10 = fx * gy, w01 = gx * fy, w11 = fx * fy;
  if (p00[3] > 0 && p10[3] > 0 && p01[3] > 0 && p11[3] > 0) {
#if defined(__SSE2__)
    // Two channels per register; every lane does the scalar sum in the same
    // order, so the bits are those of the plain loop below.
    if (CpuLevel() >= CPU_LEVEL_SSE2) {
      const __m128i zero = _mm_setzero_si128();
      const auto widen = [&zero](const uint8_t* p, __m128d& lo, __m128d& hi) {
        int32_t v;
        std::memcpy(&v, p, 4);
        const __m128i w = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(v), zero), zero);
        lo = _mm_cvtepi32_pd(w);
        hi = _mm_cvtepi32_pd(_mm_shuffle_epi32(w, _MM_SHUFFLE(1, 0, 3, 2)));
      };
      __m128d a0, a1, b0, b1, c0, c1, d0, d1;
      widen(p00, a0, a1), widen(p10, b0, b1), widen(p01, c0, c1), widen(p11, d0, d1);
      const __m128d v00 = _mm_set1_pd(w00), v10 = _mm_set1_pd(w10), v01 = _mm_set1_pd(w01),
                    v11 = _mm_set1_pd(w11);
      const __m128d lo = _mm_add_pd(
          _mm_add_pd(_mm_add_pd(_mm_mul_pd(v00, a0), _mm_mul_pd(v10, b0)), _mm_mul_pd(v01, c0)),
          _mm_mul_pd(v11, d0));
      const __m128d hi = _mm_add_pd(
          _mm_add_pd(_mm_add_pd(_mm_mul_pd(v00, a1), _mm_mul_pd(v10, b1)), _mm_mul_pd(v01, c1)),
          _mm_mul_pd(v11, d1));
      const __m128i ints = _mm_unpacklo_epi64(_mm_cvttpd_epi32(lo), _mm_cvttpd_epi32(hi));
      const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(ints, zero), zero);
      const int32_t packed = _mm_cvtsi128_si32(bytes);
      std::memcpy(out, &packed, 4);
      return;
    }
#endif
    for (int c = 0; c < 4; ++c) {
      out[c] = static_cast<uint8_t>(
          static_cast<int32_t>(w00 * p00[c] + w10 * p10[c] + w01 * p01[c] + w11 * p11[c]));
    }
    return;
  }
  // A transparent corner has no colour: take the colour of the first opaque
  // one so an edge does not darken, and blend alpha alone.
  const uint8_t* colour = p00[3] > 0   ? p00
                          : p10[3] > 0 ? p10
                          : p01[3] > 0 ? p01
                          : p11[3] > 0 ? p11
                                       : nullptr;
  if (!colour) return;
  out[0] = colour[0], out[1] = colour[1], out[2] = colour[2];
  out[3] = static_cast<uint8_t>(
      static_cast<int32_t>(w00 * p00[3] + w10 * p10[3] + w01 * p01[3] + w11 * p11[3]));
}

// A column of a scale: its two source columns and their weights, the same
// on every row.
struct TScaleColumn {
  int32_t x0, x1;
  double fx, gx;
};

// One row of a bilinear scale, portable and SSE2 forms.
void BilinearScaleRow(const uint8_t* row0, const uint8_t* row1, const TScaleColumn* columns,
                      int32_t count, double fy, double gy, uint8_t* out) {
  for (int32_t i = 0; i < count; ++i) {
    const TScaleColumn& c = columns[i];
    BlendBilinear(row0 + 4 * c.x0, row0 + 4 * c.x1, row1 + 4 * c.x0, row1 + 4 * c.x1, c.fx, c.gx,
                  fy, gy, out + 4 * i);
  }
}

#ifdef SCALE_AVX2
// A source row with every channel widened to a double, as the blend reads
// it. True when no pixel of the row is transparent.
__attribute__((target("avx2"))) bool WidenRowAvx2(const uint8_t* row, int32_t width, double* out) {
  uint32_t alpha = 255;
  for (int32_t k = 0; k < width; ++k) {
    uint32_t v;
    std::memcpy(&v, row + 4 * k, 4);
    alpha = std::min(alpha, v >> 24);
    _mm256_storeu_pd(
        out + 4 * k,
        _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int32_t>(v)))));
  }
  _mm256_zeroupper();
  return alpha > 0;
}

// The 2 x 2 box halving of two source rows (HalveRGBARow's bytes) into
// `bytes` and widened to doubles, four pixels a step. True when no pixel of
// the halved row is transparent.
__attribute__((target("avx2"))) bool HalveWidenRowAvx2(const uint8_t* s0, const uint8_t* s1,
                                                       int32_t width, uint8_t* bytes, double* out) {
  const __m256i zero = _mm256_setzero_si256();
  __m128i low = _mm_set1_epi8(-1);
  int32_t x = 0;
  for (; x + 4 <= width; x += 4) {
    // Each 128-bit lane holds four source pixels of a row: the two rows'
    // channels summed in 16-bit lanes, then each pixel pair's sums added.
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s0 + 8 * x));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s1 + 8 * x));
    const __m256i lo =
        _mm256_add_epi16(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero));
    const __m256i hi =
        _mm256_add_epi16(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero));
    const __m256i sums =
        _mm256_srli_epi16(_mm256_unpacklo_epi64(_mm256_add_epi16(lo, _mm256_srli_si256(lo, 8)),
                                                _mm256_add_epi16(hi, _mm256_srli_si256(hi, 8))),
                          2);
    const __m128i first = _mm256_castsi256_si128(sums), second = _mm256_extracti128_si256(sums, 1);
    const __m128i packed =
        _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi16(sums, sums), 0x08));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + 4 * x), packed);
    low = _mm_min_epu8(low, packed);
    double* d = out + 4 * x;
    _mm256_storeu_pd(d, _mm256_cvtepi32_pd(_mm_cvtepu16_epi32(first)));
    _mm256_storeu_pd(d + 4, _mm256_cvtepi32_pd(_mm_cvtepu16_epi32(_mm_srli_si128(first, 8))));
    _mm256_storeu_pd(d + 8, _mm256_cvtepi32_pd(_mm_cvtepu16_epi32(second)));
    _mm256_storeu_pd(d + 12, _mm256_cvtepi32_pd(_mm_cvtepu16_epi32(_mm_srli_si128(second, 8))));
  }
  alignas(16) uint8_t lows[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(lows), low);
  uint32_t alpha = std::min({lows[3], lows[7], lows[11], lows[15]});
  if (x < width) {
    HalveRGBARow(s0 + 8 * x, s1 + 8 * x, width - x, bytes + 4 * x);
    alpha =
        std::min<uint32_t>(alpha, WidenRowAvx2(bytes + 4 * x, width - x, out + 4 * x) ? 255 : 0);
  }
  _mm256_zeroupper();
  return alpha > 0;
}

// One output pixel of two widened rows with its four channels in one
// register: every lane does the plain loop's sum in the same order (no fused
// multiply-add), so the bits are those of the plain loop.
__attribute__((target("avx2"), always_inline)) inline void BlendWidenedAvx2(const double* d0,
                                                                            const double* d1,
                                                                            const TScaleColumn& c,
                                                                            __m256d Fy, __m256d Gy,
                                                                            uint8_t* out) {
  const __m256d Fx = _mm256_broadcast_sd(&c.fx), Gx = _mm256_broadcast_sd(&c.gx);
  __m256d sum = _mm256_mul_pd(_mm256_mul_pd(Gx, Gy), _mm256_loadu_pd(d0 + 4 * c.x0));
  sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_mul_pd(Fx, Gy), _mm256_loadu_pd(d0 + 4 * c.x1)));
  sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_mul_pd(Gx, Fy), _mm256_loadu_pd(d1 + 4 * c.x0)));
  sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_mul_pd(Fx, Fy), _mm256_loadu_pd(d1 + 4 * c.x1)));
  const __m128i zero = _mm_setzero_si128();
  const int32_t packed =
      _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(_mm256_cvttpd_epi32(sum), zero), zero));
  std::memcpy(out, &packed, 4);
}

// One output row of a bilinear scale, a pixel's channels in one register,
// from two source rows as bytes and widened. Where neither row has a
// transparent pixel (`opaque`) no pixel is checked; elsewhere a pixel with a
// transparent corner takes the plain loop's colour path, and one with four
// transparent corners is written 0.
__attribute__((target("avx2"))) void BilinearScaleRowAvx2(const uint8_t* row0, const uint8_t* row1,
                                                          const double* d0, const double* d1,
                                                          bool opaque, const TScaleColumn* columns,
                                                          int32_t count, double fy, uint8_t* out,
                                                          const uint8_t* ahead = nullptr,
                                                          const uint8_t* aheadEnd = nullptr) {
  const __m256d Fy = _mm256_set1_pd(fy), Gy = _mm256_set1_pd(1 - fy);
  if (opaque) {
    // The bytes the next source row will be made of are asked for from
    // memory a line every four pixels, so they arrive while this row is
    // worked out.
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
      if (ahead < aheadEnd) {
        _mm_prefetch(reinterpret_cast<const char*>(ahead), _MM_HINT_T1);
        ahead += 64;
      }
      for (int32_t k = i; k < i + 4; ++k) BlendWidenedAvx2(d0, d1, columns[k], Fy, Gy, out + 4 * k);
    }
    for (; i < count; ++i) BlendWidenedAvx2(d0, d1, columns[i], Fy, Gy, out + 4 * i);
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    const TScaleColumn& c = columns[i];
    const uint8_t *p00 = row0 + 4 * c.x0, *p10 = row0 + 4 * c.x1, *p01 = row1 + 4 * c.x0,
                  *p11 = row1 + 4 * c.x1;
    if (p00[3] > 0 && p10[3] > 0 && p01[3] > 0 && p11[3] > 0) {
      BlendWidenedAvx2(d0, d1, c, Fy, Gy, out + 4 * i);
    } else {
      _mm256_zeroupper();
      std::memset(out + 4 * i, 0, 4);
      BlendBilinear(p00, p10, p01, p11, c.fx, c.gx, fy, 1 - fy, out + 4 * i);
    }
  }
  _mm256_zeroupper();
}
#endif

// One bilinear RGBA sample at a position already known to lie in the source.
inline void SampleBilinear(const TPixmap& src, double x, double y, uint8_t* out) {
  const int32_t ix = static_cast<int32_t>(x), iy = static_cast<int32_t>(y);
  const int32_t ix1 = std::min(ix + 1, src.width - 1), iy1 = std::min(iy + 1, src.height - 1);
  const double fx = x - ix, fy = y - iy;
  const uint8_t* row0 = src.pixels + static_cast<ptrdiff_t>(iy) * src.pitch;
  const uint8_t* row1 = src.pixels + static_cast<ptrdiff_t>(iy1) * src.pitch;
  BlendBilinear(row0 + 4 * ix, row0 + 4 * ix1, row1 + 4 * ix, row1 + 4 * ix1, fx, 1 - fx, fy,
                1 - fy, out);
}

inline void SampleNearest(const TPixmap& src, double x, double y, uint8_t* out) {
  const uint8_t* p = src.pixels + static_cast<ptrdiff_t>(static_cast<int32_t>(y)) * src.pitch +
                     4 * static_cast<ptrdiff_t>(static_cast<int32_t>(x));
  std::memcpy(out, p, 4);
}

// One stretch of the banded rotate below: rows are advanced while their
// source row position y stays on one side of a bound (y >= bound, or
// y < bound), each pixel sampled from the source (read) or written clear.
struct TRotateStretch {
  bool atOrAbove;
  double bound;
  bool read;
  // The most pixels a row can take in one band (read stretches only).
  double reach;
};

// The rows' running sums: x, y and the next column of each output row.
struct TRotateRows {
  std::vector<double> x, y;
  std::vector<int32_t> i;
};

inline void WalkRotateRow(const TPixmap& s, TPixmap& dst, int32_t j, TRotateRows& rows,
                          int32_t width, double p, double q, const TRotateStretch& stretch) {
  // Copied out: the pixel stores may alias anything, which would reload them.
  const double W = s.width, bound = stretch.bound;
  const bool atOrAbove = stretch.atOrAbove, read = stretch.read;
  const uint8_t* const pixels = s.pixels;
  const ptrdiff_t pitch = s.pitch;
  double x = rows.x[j], y = rows.y[j];
  int32_t i = rows.i[j];
  uint8_t* const out = dst.pixels + static_cast<ptrdiff_t>(j) * dst.pitch;
  // Where the columns of every pixel the stretch can take lie well inside
  // the source (the sums stay far closer than a pixel to the line through
  // its two ends), the loop needs no column checks.
  const double xEnd = x + std::min<double>(stretch.reach, width - i) * p;
  if (read && std::min(x, xEnd) >= 1 && std::max(x, xEnd) < W - 1) {
    const auto walk = [&](auto inBand) {
      while (i < width && inBand(y)) {
        std::memcpy(out + 4 * static_cast<ptrdiff_t>(i),
                    pixels + static_cast<ptrdiff_t>(static_cast<int32_t>(y)) * pitch +
                        4 * static_cast<ptrdiff_t>(static_cast<int32_t>(x)),
                    4);
        x += p, y -= q, ++i;
      }
    };
    if (atOrAbove)
      walk([bound](double v) { return v >= bound; });
    else
      walk([bound](double v) { return v < bound; });
    rows.x[j] = x, rows.y[j] = y, rows.i[j] = i;
    return;
  }
  while (i < width && (atOrAbove ? y >= bound : y < bound)) {
    uint32_t pixel = 0;
    if (read && x >= 0 && x < W) {
      std::memcpy(&pixel,
                  pixels + static_cast<ptrdiff_t>(static_cast<int32_t>(y)) * pitch +
                      4 * static_cast<ptrdiff_t>(static_cast<int32_t>(x)),
                  4);
    }
    std::memcpy(out + 4 * static_cast<ptrdiff_t>(i), &pixel, 4);
    x += p, y -= q, ++i;
  }
  rows.x[j] = x, rows.y[j] = y, rows.i[j] = i;
}

// Nearest samples of a turned, scaled source, with the positions of the
// row-by-row loop: output row j starts at (rowX, rowY) + j (q, p) as running
// sums and steps by (p, -q). Along a row the source row falls (q > 0) or
// rises (q < 0) steadily, so a row crosses a band of source rows in one
// stretch. The rows are taken a band at a time, each one advanced while it
// stays in the band: the band's pixels stay in cache (and its pages in the
// TLB) while every output row passes through it, where one output row after
// the other would read a new source row at every pixel. Each row keeps its
// own sums and adds them pixel by pixel in order, so every position has the
// bits the row-by-row loop gives it. Every pixel of the result is written
// (clear where no source pixel falls), so the destination needs no clearing.
void RotateNearestInBands(const TPixmap& s, TPixmap& dst, int32_t width, int32_t height,
                          double rowX, double rowY, double p, double q) {
  const double H = s.height;
  TRotateRows rows;
  rows.x.resize(static_cast<size_t>(height));
  rows.y.resize(static_cast<size_t>(height));
  rows.i.assign(static_cast<size_t>(height), 0);
  for (int32_t j = 0; j < height; ++j) {
    rows.x[j] = rowX, rows.y[j] = rowY;
    rowX += q;
    rowY += p;
  }
  // Up to 128 KiB and 16 source rows a band: more rows of a power-of-two
  // pitch fall on the same cache sets (32 rows of 8 KiB ran four times
  // slower than 16).
  const int32_t band =
      std::clamp(static_cast<int32_t>(131072 / std::max<int64_t>(s.pitch, 1)), 4, 16);
  const bool falling = q > 0;
  const double reach = std::ceil(band / std::fabs(q)) + 2;
  // Row j's source rows run from y0 + j p over y0 + j p + [lowAdd, highAdd].
  const double y0 = rows.y.empty() ? 0 : rows.y[0];
  const double lowAdd = std::min(0.0, -(width - 1) * q), highAdd = std::max(0.0, -(width - 1) * q);
  // The source rows from first to last as the rows cross them; first the
  // positions before the source (skipped), then the bands, then those after.
  const int32_t nBands = (s.height + band - 1) / band;
  for (int32_t k = -1; k <= nBands; ++k) {
    TRotateStretch stretch;
    stretch.reach = reach;
    if (k < 0 || k == nBands) {
      // Outside the source's rows: nothing to read.
      stretch.read = false;
      stretch.atOrAbove = falling == (k < 0);
      stretch.bound = stretch.atOrAbove ? H : 0;
    } else {
      stretch.read = true;
      stretch.atOrAbove = falling;
      stretch.bound =
          falling ? std::max(0, s.height - (k + 1) * band) : std::min(s.height, (k + 1) * band);
    }
    // The rows cross a band at scattered places, which no hardware
    // prefetcher follows: while one band is walked the next one is asked
    // for, a share of its cache lines before each step, so that its reads
    // find it in cache.
    const uint8_t* next = nullptr;
    int64_t nextBytes = 0;
    if (k + 1 < nBands) {
      const int32_t first = falling ? std::max(0, s.height - (k + 2) * band) : (k + 1) * band;
      const int32_t end = falling ? s.height - (k + 1) * band : std::min(s.height, (k + 2) * band);
      next = s.pixels + static_cast<ptrdiff_t>(first) * s.pitch;
      nextBytes = static_cast<int64_t>(end - first) * s.pitch;
    }
    // Only the rows whose path meets the band (with a row to spare either
    // side) can take a pixel in it; the others would stop at once.
    int32_t firstRow = 0, endRow = height;
    if (stretch.read && p != 0) {
      const double lo = falling ? stretch.bound : stretch.bound - band, hi = lo + band;
      const double ja = (hi + 1 - lowAdd - y0) / p, jb = (lo - 1 - highAdd - y0) / p;
      firstRow =
          static_cast<int32_t>(std::clamp(std::floor(std::min(ja, jb)) - 1, 0.0, double(height)));
      endRow =
          static_cast<int32_t>(std::clamp(std::ceil(std::max(ja, jb)) + 2, 0.0, double(height)));
    }
    const int64_t bytesAStep = (nextBytes / 64 / std::max(endRow - firstRow, 1) + 1) * 64;
    int64_t asked = 0;
    const auto ask = [&] {
      for (const int64_t end = std::min(nextBytes, asked + bytesAStep); asked < end; asked += 64)
        __builtin_prefetch(next + asked, 0, 3);
    };
    for (int32_t j = firstRow; j < endRow; ++j) {
      ask();
      WalkRotateRow(s, dst, j, rows, width, p, q, stretch);
    }
  }
}

// Red and blue swapped in place over the first width pixels of each row.
// Done after the walk, over contiguous pixels, it takes a few vector
// instructions for several pixels; in the walk it cost its masks and shifts
// at every scattered pixel (about a tenth of the walk's time). Returns
// whether every pixel is opaque or clear with no colour, seen on the way, so
// the preview's frame need not read the pixels once more to find out.
bool SwapRedBlueRows(TPixmap& p, int32_t width, int32_t height) {
  uint32_t changed = 0;
  for (int32_t j = 0; j < height; ++j) {
    uint8_t* row = p.pixels + static_cast<ptrdiff_t>(j) * p.pitch;
    for (int32_t i = 0; i < width; ++i) {
      uint32_t pixel;
      std::memcpy(&pixel, row + 4 * static_cast<ptrdiff_t>(i), 4);
      changed |= static_cast<uint32_t>(pixel < 0xFF000000u) & static_cast<uint32_t>(pixel != 0);
      pixel = SwapRedBlue(pixel);
      std::memcpy(row + 4 * static_cast<ptrdiff_t>(i), &pixel, 4);
    }
  }
  return changed == 0;
}

}  // namespace

// ---- geometry ----

void TPixmapTransform::PrepareScale(int32_t w, int32_t h, double scaleX, double scaleY) {
  widthOut = SizeToInt(std::ceil(w * scaleX));
  heightOut = SizeToInt(std::ceil(h * scaleY));
}

double ScaleToSide(int32_t side, int32_t sideOut) {
  double scale = static_cast<double>(sideOut) / side;
  while (std::ceil(side * scale) > sideOut) scale = std::nextafter(scale, 0.0);
  return scale;
}

void TPixmapTransform::PrepareRotateScale(int32_t w, int32_t h, double angle, double scale) {
  rWidth = w * scale / 2;
  rHeight = h * scale / 2;
  cosAngle = std::cos(-angle * kPi / 180);
  sinAngle = std::sin(-angle * kPi / 180);
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool first = true;
  for (const double X : {-rWidth, rWidth}) {
    for (const double Y : {-rHeight, rHeight}) {
      const double rx = X * cosAngle - Y * sinAngle;
      const double ry = X * sinAngle + Y * cosAngle;
      if (first || rx < minX) minX = rx;
      if (first || rx > maxX) maxX = rx;
      if (first || ry < minY) minY = ry;
      if (first || ry > maxY) maxY = ry;
      first = false;
    }
  }
  rWidth = (maxX - minX) / 2;
  rHeight = (maxY - minY) / 2;
  xCenterOut = SizeToInt(rWidth + 1);
  yCenterOut = SizeToInt(rHeight + 1);
  widthOut = SizeToInt(2.0 * xCenterOut);
  heightOut = SizeToInt(2.0 * yCenterOut);
}

void TPixmapTransform::PrepareShear(int32_t w, int32_t h, double shearX, double shearY) {
  rWidth = (std::fabs(shearX * h) + w) / 2;
  rHeight = (std::fabs(w * shearY) + h) / 2;
  xCenterOut = SizeToInt(rWidth + 1);
  yCenterOut = SizeToInt(rHeight + 1);
  widthOut = SizeToInt(2.0 * xCenterOut);
  heightOut = SizeToInt(2.0 * yCenterOut);
  midx = w / 2;
  midy = h / 2;
}

// ---- shared plumbing ----

void TPixmapTransform::CheckSource(const TPixmapRef& src, int32_t format, const char* op) const {
  if (!src || src->format != format || !src->pixels) {
    RuntimeError(std::string(ClassName()) + "/" + op +
                 (format == PF_A8 ? " Pixmap.format<>PF_A8!" : " Pixmap.format<>PF_RGBA8888!"));
  }
}

TPixmapRef TPixmapTransform::Destination(const TPixmap& src, TPixmapRef dst, int32_t width,
                                         int32_t height, const char* op, bool clearWithin) const {
  if (!dst) {
    dst = AllocatePixmap(width, height, src.format, 4);
    if (!dst->pixels) return dst;
  } else {
    // The message's prefix is made only when one is raised (brush dabs pass
    // here once each).
    const auto where = [&] { return std::string(ClassName()) + "/" + op; };
    if (dst->format != src.format || !dst->pixels)
      RuntimeError(where() + " Destination.format<>Source.format!");
    if (dst->width < width || dst->height < height ||
        dst->pitch < static_cast<int64_t>(width) * BytesPerPixel(dst->format)) {
      RuntimeError(where() + " Destination smaller than " + std::to_string(width) + " x " +
                   std::to_string(height) + "!");
    }
    if (Overlaps(src, *dst)) RuntimeError(where() + " Destination overlaps Source!");
  }
  const int bpp = BytesPerPixel(dst->format);
  const size_t rowBytes = static_cast<size_t>(dst->width) * bpp;
  for (int32_t y = 0; y < dst->height; ++y) {
    uint8_t* row = dst->pixels + static_cast<ptrdiff_t>(y) * dst->pitch;
    if (clearWithin || y >= height)
      std::memset(row, 0, rowBytes);
    else
      std::memset(row + static_cast<ptrdiff_t>(width) * bpp, 0,
                  static_cast<size_t>(dst->width - width) * bpp);
  }
  return dst;
}

TPixmapRef TPixmapTransform::ClearedTwoByTwo(int32_t format) {
  auto pixmap = AllocatePixmap(2, 2, format, 4);
  if (pixmap->pixels) std::memset(pixmap->pixels, 0, static_cast<size_t>(pixmap->ByteSize()));
  return pixmap;
}

TPixmapRef TPixmapTransform::Flip(const TPixmapRef& src, TPixmapRef dst, bool horizontal,
                                  int32_t format, const char* op) {
  CheckSource(src, format, op);
  dst = Destination(*src, dst, src->width, src->height, op);
  if (!dst->pixels) return dst;
  const int bpp = BytesPerPixel(format);
  for (int32_t j = 0; j < src->height; ++j) {
    uint8_t* out = dst->pixels + static_cast<ptrdiff_t>(j) * dst->pitch;
    if (horizontal) {
      // Output (i, j) = source (dstWidth - 1 - i, j), within the source.
      const uint8_t* in = src->pixels + static_cast<ptrdiff_t>(j) * src->pitch;
      const int32_t first = std::max(0, dst->width - src->width);
      for (int32_t i = first; i < dst->width; ++i) {
        std::memcpy(out + bpp * i, in + bpp * (dst->width - 1 - i), bpp);
      }
    } else {
      const uint8_t* in = src->pixels + static_cast<ptrdiff_t>(src->height - 1 - j) * src->pitch;
      std::memcpy(out, in, static_cast<size_t>(src->width) * bpp);
    }
  }
  return dst;
}

TPixmapRef TPixmapTransform_RGBA::XFlip(const TPixmapRef& src, TPixmapRef dst) {
  return Flip(src, std::move(dst), true, PF_RGBA8888, "XFlip");
}

TPixmapRef TPixmapTransform_RGBA::YFlip(const TPixmapRef& src, TPixmapRef dst) {
  return Flip(src, std::move(dst), false, PF_RGBA8888, "YFlip");
}

// ---- RGBA, double precision ----

TPixmapRef TPixmapTransform_RGBA_normal::RotateScale(const TPixmapRef& src, double angle,
                                                     double scale, TPixmapRef dst, bool bilinear,
                                                     const char* op) {
  CheckSource(src, PF_RGBA8888, op);
  PrepareRotateScale(src->width, src->height, angle, scale);
  if (rWidth < 1 || rHeight < 1) return ClearedTwoByTwo(PF_RGBA8888);
  const double p = cosAngle / scale, q = sinAngle / scale;
  const bool inBands = !bilinear && q != 0 && std::isfinite(p) && std::isfinite(q);
  dst = Destination(*src, dst, widthOut, heightOut, op, !inBands);
  if (!dst->pixels) return dst;
  const TPixmap& s = *src;
  const double W = s.width, H = s.height;
  // Running sums, as the mapping is defined: rows step by (q, p), columns by (p, -q).
  double rowX = (s.width / 2) + (0 - xCenterOut) * p + (0 - yCenterOut) * q;
  double rowY = (s.height / 2) - (0 - xCenterOut) * q + (0 - yCenterOut) * p;
  if (inBands) {
    RotateNearestInBands(s, *dst, widthOut, heightOut, rowX, rowY, p, q);
    return dst;
  }
  for (int32_t j = 0; j < heightOut; ++j) {
    uint8_t* out = dst->pixels + static_cast<ptrdiff_t>(j) * dst->pitch;
    double x = rowX, y = rowY;
    for (int32_t i = 0; i < widthOut; ++i, x += p, y -= q) {
      if (x >= 0 && x < W && y >= 0 && y < H) {
        if (bilinear) {
          SampleBilinear(s, x, y, out + 4 * i);
        } else {
          SampleNearest(s, x, y, out + 4 * i);
        }
      }
    }
    rowX += q;
    rowY += p;
  }
  return dst;
}

TPixmapRef TPixmapTransform_RGBA_normal::FastRotateScale(const TPixmapRef& src, double angle,
                                                         double scale, TPixmapRef dst) {
  return RotateScale(src, angle, scale, std::move(dst), false, "FastRotateScale");
}

TPixmapRef TPixmapTransform_RGBA_normal::BilinearRotateScale(const TPixmapRef& src, double angle,
                                                             double scale, TPixmapRef dst) {
  return RotateScale(src, angle, scale, std::move(dst), true, "BilinearRotateScale");
}

namespace {

// Where every output column of a scale reads: the same on every row.
std::vector<TScaleColumn> ScaleColumns(int32_t widthOut, double stepX, int32_t width) {
  std::vector<TScaleColumn> columns;
  columns.reserve(widthOut);
  for (int32_t i = 0; i < widthOut; ++i) {
    const double x = i * stepX;
    if (!(x < width)) break;
    const int32_t ix = static_cast<int32_t>(x);
    const double fx = x - ix;
    columns.push_back({ix, std::min(ix + 1, width - 1), fx, 1 - fx});
  }
  return columns;
}

// A source row of a bilinear scale as the blend reads it.
struct TSourceRow {
  const uint8_t* bytes = nullptr;
  const double* widened = nullptr;  // every channel as a double, for the AVX2 blend
  bool opaque = false;              // no pixel of the row is transparent (when widened)
};

// The two source rows a bilinear output row reads, kept while the output
// rows read them (at a scale near 1 the lower row of one is the upper row of
// the next). The rows are those of `s`, or with `halve` those of its 2 x 2
// box halving, each made from two rows of `s` when first asked for: rows are
// asked for top down, so a halved row is made once and `s` is read once, in
// order.
class TSourceRows {
 public:
  TSourceRows(const TPixmap& s, bool halve, bool widen)
      : width(halve ? s.width / 2 : s.width),
        height(halve ? s.height / 2 : s.height),
        s_(s),
        halve_(halve),
        widen_(widen) {
    if (halve) halved_.resize(static_cast<size_t>(8) * width);
    if (widen) widened_.resize(static_cast<size_t>(8) * width);
  }
  // The source bytes row iy is made of (none past the last row or when only
  // held).
  std::pair<const uint8_t*, const uint8_t*> Bytes(int32_t iy) const {
    if (!halve_ || iy >= height) return {nullptr, nullptr};
    const uint8_t* first = s_.pixels + static_cast<ptrdiff_t>(2 * iy) * s_.pitch;
    return {first, first + s_.pitch + static_cast<ptrdiff_t>(s_.width) * 4};
  }
  // Row iy, keeping row `keep` if it is held.
  const TSourceRow& Row(int32_t iy, int32_t keep) {
    int k = held_[0] == iy ? 0 : held_[1] == iy ? 1 : -1;
    if (k >= 0) return rows_[k];
    k = held_[0] == keep ? 1 : 0;
    held_[k] = iy;
    TSourceRow& row = rows_[k];
    if (halve_) {
      const uint8_t* s0 = s_.pixels + static_cast<ptrdiff_t>(2 * iy) * s_.pitch;
      uint8_t* out = halved_.data() + static_cast<size_t>(4) * width * k;
      row.bytes = out;
#ifdef SCALE_AVX2
      if (widen_) {
        double* widened = widened_.data() + static_cast<size_t>(4) * width * k;
        row.opaque = HalveWidenRowAvx2(s0, s0 + s_.pitch, width, out, widened);
        row.widened = widened;
        return row;
      }
#endif
      HalveRGBARow(s0, s0 + s_.pitch, width, out);
    } else {
      row.bytes = s_.pixels + static_cast<ptrdiff_t>(iy) * s_.pitch;
    }
#ifdef SCALE_AVX2
    if (widen_) {
      double* out = widened_.data() + static_cast<size_t>(4) * width * k;
      row.opaque = WidenRowAvx2(row.bytes, width, out);
      row.widened = out;
    }
#endif
    return row;
  }

  // The rows' size: the source's, or its half's.
  const int32_t width, height;

 private:
  const TPixmap& s_;
  const bool halve_, widen_;
  std::vector<uint8_t> halved_;
  std::vector<double> widened_;
  TSourceRow rows_[2];
  int32_t held_[2] = {-1, -1};
};

// Output rows from the top of a bilinear scale of `rows` into dst, every
// pixel of each up to dst's width written (0 where the blend leaves a pixel
// or past the source's last column); the rows written. The source rows are
// asked for top down.
int32_t BilinearScaleRows(TSourceRows& rows, TPixmap& dst, const std::vector<TScaleColumn>& columns,
                          int32_t height, double stepY) {
  const int32_t count = static_cast<int32_t>(columns.size());
  int32_t j = 0;
  for (; j < height; ++j) {
    const double y = j * stepY;
    if (!(y < rows.height)) break;
    const int32_t iy = static_cast<int32_t>(y), iy1 = std::min(iy + 1, rows.height - 1);
    const double fy = y - iy;
    const TSourceRow& row0 = rows.Row(iy, iy1);
    const TSourceRow& row1 = rows.Row(iy1, iy);
    uint8_t* out = dst.pixels + static_cast<ptrdiff_t>(j) * dst.pitch;
    std::memset(out + 4 * static_cast<ptrdiff_t>(count), 0,
                static_cast<size_t>(dst.width - count) * 4);
#ifdef SCALE_AVX2
    if (row0.widened) {
      const std::pair<const uint8_t*, const uint8_t*> ahead = rows.Bytes(iy1 + 1);
      BilinearScaleRowAvx2(row0.bytes, row1.bytes, row0.widened, row1.widened,
                           row0.opaque && row1.opaque, columns.data(), count, fy, out, ahead.first,
                           ahead.second);
      continue;
    }
#endif
    std::memset(out, 0, static_cast<size_t>(count) * 4);
    BilinearScaleRow(row0.bytes, row1.bytes, columns.data(), count, fy, 1 - fy, out);
  }
  return j;
}

bool WidenedRowsAllowed() {
#ifdef SCALE_AVX2
  return CpuLevel() >= CPU_LEVEL_AVX2;
#else
  return false;
#endif
}

}  // namespace

TPixmapRef TPixmapTransform_RGBA_normal::Scale(const TPixmapRef& src, double scaleX, double scaleY,
                                               TPixmapRef dst, bool bilinear, const char* op) {
  CheckSource(src, PF_RGBA8888, op);
  PrepareScale(src->width, src->height, scaleX, scaleY);
  if (widthOut < 1 || heightOut < 1 || !(scaleX >= 0.01) || !(scaleY >= 0.01))
    return ClearedTwoByTwo(PF_RGBA8888);
  dst = Destination(*src, dst, widthOut, heightOut, op);
  if (!dst->pixels) return dst;
  const TPixmap& s = *src;
  const double stepX = 1 / scaleX, stepY = 1 / scaleY;
  const std::vector<TScaleColumn> columns = ScaleColumns(widthOut, stepX, s.width);
  if (bilinear) {
    TSourceRows rows(s, false, WidenedRowsAllowed());
    BilinearScaleRows(rows, *dst, columns, heightOut, stepY);
    return dst;
  }
  for (int32_t j = 0; j < heightOut; ++j) {
    const double y = j * stepY;
    if (!(y < s.height)) break;
    const uint8_t* row0 = s.pixels + static_cast<ptrdiff_t>(static_cast<int32_t>(y)) * s.pitch;
    uint8_t* out = dst->pixels + static_cast<ptrdiff_t>(j) * dst->pitch;
    for (const TScaleColumn& c : columns) {
      std::memcpy(out, row0 + 4 * c.x0, 4);
      out += 4;
    }
  }
  return dst;
}

TPixmapRef TPixmapTransform_RGBA_normal::FastScale(const TPixmapRef& src, double scaleX,
                                                   double scaleY, TPixmapRef dst) {
  return Scale(src, scaleX, scaleY, std::move(dst), false, "FastScale");
}

TPixmapRef TPixmapTransform_RGBA_normal::BilinearScale(const TPixmapRef& src, double scaleX,
                                                       double scaleY, TPixmapRef dst) {
  return Scale(src, scaleX, scaleY, std::move(dst), true, "BilinearScale");
}

TPixmapRef TPixmapTransform_RGBA_normal::Shear(const TPixmapRef& src, double shearX, double shearY,
                                               TPixmapRef dst, bool bilinear, const char* op) {
  CheckSource(src, PF_RGBA8888, op);
  PrepareShear(src->width, src->height, shearX, shearY);
  if (rWidth < 1 || rHeight < 1) return ClearedTwoByTwo(PF_RGBA8888);
  dst = Destination(*src, dst, widthOut, heightOut, op);
  if (!dst->pixels) return dst;
  const TPixmap& s = *src;
  const double W = s.width, H = s.height;
  for (int32_t v = 1 - yCenterOut; v <= yCenterOut; ++v) {
    uint8_t* out = dst->pixels + static_cast<ptrdiff_t>(v + yCenterOut - 1) * dst->pitch;
    for (int32_t u = 1 - xCenterOut; u <= xCenterOut; ++u) {
      const double x = (u + midx) + shearX * v;
      const double y = (v + midy) + shearY * u;
      if (x >= 0 && x < W && y >= 0 && y < H) {
        uint8_t* o = out + 4 * static_cast<ptrdiff_t>(u + xCenterOut - 1);
        if (bilinear) {
          SampleBilinear(s, x, y, o);
        } else {
          SampleNearest(s, x, y, o);
        }
      }
    }
  }
  return dst;
}

TPixmapRef TPixmapTransform_RGBA_normal::FastShear(const TPixmapRef& src, double shearX,
                                                   double shearY, TPixmapRef dst) {
  return Shear(src, shearX, shearY, std::move(dst), false, "FastShear");
}

TPixmapRef TPixmapTransform_RGBA_normal::BilinearShear(const TPixmapRef& src, double shearX,
                                                       double shearY, TPixmapRef dst) {
  return Shear(src, shearX, shearY, std::move(dst), true, "BilinearShear");
}

// ---- RGBA, 16.16 fixed point ----

TPixmapRef TPixmapTransform_RGBA_FP::FastScale(const TPixmapRef& src, double scaleX, double scaleY,
                                               TPixmapRef dst) {
  CheckSource(src, PF_RGBA8888, "FastScale");
  PrepareScale(src->width, src->height, scaleX, scaleY);
  if (widthOut < 1 || heightOut < 1 || !(scaleX >= 0.01) || !(scaleY >= 0.01))
    return ClearedTwoByTwo(PF_RGBA8888);
  dst = Destination(*src, dst, widthOut, heightOut, "FastScale");
  if (!dst->pixels) return dst;
  const TPixmap& s = *src;
  const int64_t stepX = static_cast<int32_t>(65536 / scaleX),
                stepY = static_cast<int32_t>(65536 / scaleY);
  std::vector<int32_t> columns;
  columns.reserve(widthOut);
  for (int64_t i = 0; i < widthOut; ++i) {
    const int64_t x = (i * stepX) >> 16;
    if (x >= s.width) break;
    columns.push_back(static_cast<int32_t>(x));
  }
  const auto* in32 = s.pixels;
  for (int64_t j = 0; j < heightOut; ++j) {
    const int64_t y = (j * stepY) >> 16;
    if (y >= s.height) break;
    const uint8_t* row = in32 + y * s.pitch;
    uint8_t* out = dst->pixels + j * dst->pitch;
    for (size_t i = 0; i < columns.size(); ++i)
      std::memcpy(out + 4 * i, row + 4 * static_cast<ptrdiff_t>(columns[i]), 4);
  }
  return dst;
}

// ---- dispatch ----

namespace {

TPixmapTransform* TransformFor(const TPixmapRef& src) {
  if (!src) return nullptr;
  if (src->format == PF_RGBA8888) return RGBATransform.get();
  if (src->format == PF_A8) return AlphaTransform.get();
  return nullptr;
}

}  // namespace

TPixmapRef FastRotateScalePixmap(const TPixmapRef& src, double angle, double scale,
                                 TPixmapRef dst) {
  TPixmapTransform* t = TransformFor(src);
  return t ? t->FastRotateScale(src, angle, scale, std::move(dst)) : nullptr;
}

TPixmapRef FastRotateScalePaddedPixmap(const TPixmapRef& src, double angle, double scale,
                                       TPixmapBuffer& buffer, bool* premultiplied) {
  if (premultiplied) *premultiplied = false;
  TPixmapTransform& t = *RGBATransform;
  if (!src || src->format != PF_RGBA8888 || !src->pixels)
    return PadPixmapToPowerOfTwo(FastRotateScalePixmap(src, angle, scale, nullptr), buffer);
  t.PrepareRotateScale(src->width, src->height, angle, scale);
  const double p = t.cosAngle / scale, q = t.sinAngle / scale;
  const bool inBands = t.rWidth >= 1 && t.rHeight >= 1 && q != 0 && std::isfinite(p) &&
                       std::isfinite(q) && t.widthOut > 0 && t.heightOut > 0;
  if (!inBands) {
    // A straight turn or a degenerate size: the plain way, rarely taken.
    return PadPixmapToPowerOfTwo(t.FastRotateScale(src, angle, scale, nullptr), buffer);
  }
  const int32_t w = t.widthOut, h = t.heightOut;
  const int32_t w2 = NextPowerOfTwo(w), h2 = NextPowerOfTwo(h);
  TPixmapRef out = buffer.GetPixmap(w2, h2, PF_BGRA8888);
  if (!out->pixels) return out;
  const int32_t ox = (w2 - w) / 2, oy = (h2 - h) / 2;
  for (int32_t y = 0; y < h2; ++y) {
    uint8_t* d = out->pixels + static_cast<ptrdiff_t>(y) * out->pitch;
    if (y < oy || y >= oy + h) {
      std::memset(d, 0, static_cast<size_t>(w2) * 4);
    } else {
      std::memset(d, 0, static_cast<size_t>(ox) * 4);
      std::memset(d + 4 * static_cast<ptrdiff_t>(ox + w), 0, static_cast<size_t>(w2 - ox - w) * 4);
    }
  }
  TPixmapRef inner = out->Window(ox, oy, w, h);
  const TPixmap& s = *src;
  const double rowX = (s.width / 2) + (0 - t.xCenterOut) * p + (0 - t.yCenterOut) * q;
  const double rowY = (s.height / 2) - (0 - t.xCenterOut) * q + (0 - t.yCenterOut) * p;
  RotateNearestInBands(s, *inner, w, h, rowX, rowY, p, q);
  const bool seen = SwapRedBlueRows(*inner, w, h);
  if (premultiplied) *premultiplied = seen;
  return out;
}

TPixmapRef BilinearRotateScalePixmap(const TPixmapRef& src, double angle, double scale,
                                     TPixmapRef dst) {
  TPixmapTransform* t = TransformFor(src);
  return t ? t->BilinearRotateScale(src, angle, scale, std::move(dst)) : nullptr;
}

TPixmapRef FastScalePixmap(const TPixmapRef& src, double scaleX, double scaleY, TPixmapRef dst) {
  TPixmapTransform* t = TransformFor(src);
  return t ? t->FastScale(src, scaleX, scaleY, std::move(dst)) : nullptr;
}

TPixmapRef BilinearScalePixmap(const TPixmapRef& src, double scaleX, double scaleY,
                               TPixmapRef dst) {
  TPixmapTransform* t = TransformFor(src);
  return t ? t->BilinearScale(src, scaleX, scaleY, std::move(dst)) : nullptr;
}

TPixmapRef HalveBilinearScalePixmap(const TPixmapRef& src, double scaleX, double scaleY,
                                    TPixmapRef dst) {
  if (!RGBATransform) return nullptr;
  TPixmapTransform& t = *RGBATransform;
  if (!src || src->format != PF_RGBA8888 || !src->pixels)
    RuntimeError("F:HalveBilinearScalePixmap Pixmap.format<>PF_RGBA8888!");
  const int32_t width = src->width / 2, height = src->height / 2;
  t.PrepareScale(width, height, scaleX, scaleY);
  if (width < 1 || height < 1 || t.widthOut < 1 || t.heightOut < 1 || !(scaleX >= 0.01) ||
      !(scaleY >= 0.01))
    return BilinearScalePixmap(HalveRGBAPixmapFunc(src, nullptr), scaleX, scaleY, std::move(dst));
  const int32_t widthOut = t.widthOut, heightOut = t.heightOut;
  if (!dst) {
    dst = AllocatePixmap(widthOut, heightOut, PF_RGBA8888, 4);
    if (!dst->pixels) return dst;
  } else {
    if (dst->format != PF_RGBA8888 || !dst->pixels)
      RuntimeError("F:HalveBilinearScalePixmap Destination.format<>Source.format!");
    if (dst->width < widthOut || dst->height < heightOut ||
        dst->pitch < static_cast<int64_t>(widthOut) * 4)
      RuntimeError("F:HalveBilinearScalePixmap Destination smaller than " +
                   std::to_string(widthOut) + " x " + std::to_string(heightOut) + "!");
    // In place: output row j ends before byte (j + 1) x the source's pitch,
    // and at a scale of at most 1 every halved row it reads is at least j, so
    // the source rows still to be read when it is written start at row
    // 2 (j + 1) or lower down.
    const bool inPlace = dst->pixels == src->pixels && dst->pitch <= src->pitch && scaleY <= 1;
    if (!inPlace && Overlaps(*src, *dst))
      RuntimeError("F:HalveBilinearScalePixmap Destination overlaps Source!");
  }
  TSourceRows rows(*src, true, WidenedRowsAllowed());
  const int32_t written = BilinearScaleRows(rows, *dst, ScaleColumns(widthOut, 1 / scaleX, width),
                                            heightOut, 1 / scaleY);
  for (int32_t j = written; j < dst->height; ++j)
    std::memset(dst->pixels + static_cast<ptrdiff_t>(j) * dst->pitch, 0,
                static_cast<size_t>(dst->width) * 4);
  return dst;
}

TPixmapRef FastShearPixmap(const TPixmapRef& src, double shearX, double shearY, TPixmapRef dst) {
  TPixmapTransform* t = TransformFor(src);
  return t ? t->FastShear(src, shearX, shearY, std::move(dst)) : nullptr;
}

TPixmapRef BilinearShearPixmap(const TPixmapRef& src, double shearX, double shearY,
                               TPixmapRef dst) {
  TPixmapTransform* t = TransformFor(src);
  return t ? t->BilinearShear(src, shearX, shearY, std::move(dst)) : nullptr;
}

TPixmapRef XFlipPixmap(const TPixmapRef& src, TPixmapRef dst) {
  TPixmapTransform* t = TransformFor(src);
  return t ? t->XFlip(src, std::move(dst)) : nullptr;
}

TPixmapRef YFlipPixmap(const TPixmapRef& src, TPixmapRef dst) {
  TPixmapTransform* t = TransformFor(src);
  return t ? t->YFlip(src, std::move(dst)) : nullptr;
}
