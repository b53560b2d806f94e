#include "raster/halving.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/runtime_error.h"
#include "raster/byte_permutes.h"
#include "raster/cpu_level.h"
#include "raster/pixel_math.h"
#include "raster/raster_services.h"

#if BYTE_PERMUTES
#include <immintrin.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

TPixmapRef UninstalledHalve(const TPixmapRef&, TPixmapRef) {
  RuntimeError("F:HalvePixmapFunc not installed!");
}

// The destination of a resampling: new when null, else checked.
TPixmapRef Output(const char* fn, TPixmapRef dst, int32_t width, int32_t height, int32_t newFormat,
                  int bpp) {
  if (!dst) return AllocatePixmap(width, height, newFormat, 4);
  if (!dst->pixels || BytesPerPixel(dst->format) != bpp || dst->width < width ||
      dst->height < height) {
    RuntimeError(std::string(fn) + " Destination smaller than " + std::to_string(width) + " x " +
                 std::to_string(height) + " or of another pixel size!");
  }
  return dst;
}

void CheckSource(const char* fn, const TPixmapRef& src, int bpp) {
  if (!src || !src->pixels || BytesPerPixel(src->format) != bpp) {
    RuntimeError(std::string(fn) + " Source missing or of another pixel size!");
  }
}

// Box halving of four-byte pixels. Two channels at a time in 16-bit lanes of
// a 32-bit word: a lane sums four bytes (at most 1020), so nothing carries.
void BoxHalveRGBA(const uint8_t* src, int64_t srcStride, uint8_t* dst, int64_t dstStride,
                  int32_t outW, int32_t outH) {
  constexpr uint32_t kLow = 0x00FF00FFu;
  for (int32_t y = 0; y < outH; ++y) {
    const uint8_t* s0 = src + 2 * y * srcStride;
    const uint8_t* s1 = s0 + srcStride;
    uint8_t* d = dst + y * dstStride;
    for (int32_t x = 0; x < outW; ++x) {
      uint32_t a, b, c, e;
      std::memcpy(&a, s0 + 8 * x, 4);
      std::memcpy(&b, s0 + 8 * x + 4, 4);
      std::memcpy(&c, s1 + 8 * x, 4);
      std::memcpy(&e, s1 + 8 * x + 4, 4);
      const uint32_t even = (a & kLow) + (b & kLow) + (c & kLow) + (e & kLow);
      const uint32_t odd =
          ((a >> 8) & kLow) + ((b >> 8) & kLow) + ((c >> 8) & kLow) + ((e >> 8) & kLow);
      const uint32_t out = ((even >> 2) & kLow) | (((odd >> 2) & kLow) << 8);
      std::memcpy(d + 4 * x, &out, 4);
    }
  }
}

void BoxHalveA8(const uint8_t* src, int64_t srcStride, uint8_t* dst, int64_t dstStride,
                int32_t outW, int32_t outH) {
  for (int32_t y = 0; y < outH; ++y) {
    const uint8_t* s0 = src + 2 * y * srcStride;
    const uint8_t* s1 = s0 + srcStride;
    uint8_t* d = dst + y * dstStride;
    for (int32_t x = 0; x < outW; ++x) {
      d[x] = static_cast<uint8_t>((s0[2 * x] + s0[2 * x + 1] + s1[2 * x] + s1[2 * x + 1]) >> 2);
    }
  }
}

inline uint32_t Average2x2(const TPixmap& p, int32_t x, int32_t y) {
  const uint8_t* s0 = p.pixels + static_cast<ptrdiff_t>(2 * y) * p.pitch + 2 * x;
  const uint8_t* s1 = s0 + p.pitch;
  return (s0[0] + s0[1] + s1[0] + s1[1]) >> 2;
}

// Both A8 halvings: the same kernel under the name each reports.
TPixmapRef HalveA8Pixmap(const char* function, const TPixmapRef& src, TPixmapRef dst) {
  CheckSource(function, src, 1);
  const int32_t w = src->width / 2, h = src->height / 2;
  dst = Output(function, std::move(dst), w, h, PF_A8, 1);
  if (dst->pixels) BoxHalveA8(src->pixels, src->pitch, dst->pixels, dst->pitch, w, h);
  return dst;
}

}  // namespace

THalvePixmapFunc HalveRGBAPixmapFunc = &UninstalledHalve;
THalvePixmapFunc HalveApixmapFunc = &UninstalledHalve;

TPixmapRef HalveRGBAPixmapFast(const TPixmapRef& src, TPixmapRef dst) {
  CheckSource("F:HalveRGBAPixmapFast", src, 4);
  const int32_t w = src->width / 2, h = src->height / 2;
  dst = Output("F:HalveRGBAPixmapFast", std::move(dst), w, h, PF_RGBA8888, 4);
  if (dst->pixels) BoxHalveRGBA(src->pixels, src->pitch, dst->pixels, dst->pitch, w, h);
  return dst;
}

void HalveRGBARow(const uint8_t* row0, const uint8_t* row1, int32_t outWidth, uint8_t* out) {
  BoxHalveRGBA(row0, row1 - row0, out, 0, outWidth, 1);
}

TPixmapRef HalveApixmapFast(const TPixmapRef& src, TPixmapRef dst) {
  return HalveA8Pixmap("F:HalveApixmapFast", src, std::move(dst));
}

TPixmapRef HalveApixmap(const TPixmapRef& src, TPixmapRef dst) {
  return HalveA8Pixmap("F:HalveApixmap", src, std::move(dst));
}

TPixmapRef HalveApixmapToRGBA(const TPixmapRef& src, uint32_t color, TPixmapRef dst) {
  CheckSource("F:HalveApixmapToRGBA", src, 1);
  const int32_t w = src->width / 2, h = src->height / 2;
  dst = Output("F:HalveApixmapToRGBA", std::move(dst), w, h, PF_RGBA8888, 4);
  if (!dst->pixels) return dst;
  const uint32_t rgb = color & 0x00FFFFFFu;
  // Row pointers held here rather than read through the pixmap per pixel:
  // the loop then vectorizes.
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* __restrict s0 = src->pixels + static_cast<ptrdiff_t>(2 * y) * src->pitch;
    const uint8_t* __restrict s1 = s0 + src->pitch;
    uint8_t* __restrict d = dst->pixels + static_cast<ptrdiff_t>(y) * dst->pitch;
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t sum = uint32_t(s0[2 * x]) + s0[2 * x + 1] + s1[2 * x] + s1[2 * x + 1];
      const uint32_t pixel = rgb | ((sum >> 2) << 24);
      std::memcpy(d + 4 * x, &pixel, 4);
    }
  }
  return dst;
}

TPixmapRef HalveApixmapPairToRGBA(const TPixmapRef& ink, const TPixmapRef& paper, TPixmapRef dst) {
  CheckSource("F:HalveApixmapPairToRGBA", ink, 1);
  CheckSource("F:HalveApixmapPairToRGBA", paper, 1);
  if (paper->width < ink->width || paper->height < ink->height) {
    RuntimeError("F:HalveApixmapPairToRGBA Paper smaller than Ink!");
  }
  const int32_t w = ink->width / 2, h = ink->height / 2;
  dst = Output("F:HalveApixmapPairToRGBA", std::move(dst), w, h, PF_RGBA8888, 4);
  if (!dst->pixels) return dst;
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* d = dst->pixels + static_cast<ptrdiff_t>(y) * dst->pitch;
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t i = Average2x2(*ink, x, y), p = Average2x2(*paper, x, y);
      const uint32_t t = 255 - i;
      const uint32_t alpha = 255 - Div255(t * (255 - p));  // union of the two coverages
      const uint32_t grey = alpha > 0 ? Div255(255 * p) * t / alpha : 0;
      d[4 * x] = d[4 * x + 1] = d[4 * x + 2] = static_cast<uint8_t>(grey);
      d[4 * x + 3] = static_cast<uint8_t>(alpha);
    }
  }
  return dst;
}

TPixmapRef DoubleApixmap(const TPixmapRef& src, TPixmapRef dst) {
  CheckSource("F:DoubleApixmap", src, 1);
  const int32_t w = src->width, h = src->height;
  dst = Output("F:DoubleApixmap", std::move(dst), 2 * w, 2 * h, PF_A8, 1);
  if (!dst->pixels) return dst;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* s = src->pixels + static_cast<ptrdiff_t>(y) * src->pitch;
    uint8_t* d0 = dst->pixels + static_cast<ptrdiff_t>(2 * y) * dst->pitch;
    for (int32_t x = 0; x < w; ++x) d0[2 * x] = d0[2 * x + 1] = s[x];
    std::memcpy(d0 + dst->pitch, d0, static_cast<size_t>(2 * w));
  }
  return dst;
}

TPixmapRef DoublePixmap(const TPixmapRef& src, TPixmapRef dst) {
  CheckSource("F:DoublePixmap", src, 4);
  const int32_t w = src->width, h = src->height;
  dst = Output("F:DoublePixmap", std::move(dst), 2 * w, 2 * h, src->format, 4);
  if (!dst->pixels) return dst;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* s = src->pixels + static_cast<ptrdiff_t>(y) * src->pitch;
    uint8_t* d0 = dst->pixels + static_cast<ptrdiff_t>(2 * y) * dst->pitch;
    for (int32_t x = 0; x < w; ++x) {
      std::memcpy(d0 + 8 * x, s + 4 * x, 4);
      std::memcpy(d0 + 8 * x + 4, s + 4 * x, 4);
    }
    std::memcpy(d0 + dst->pitch, d0, static_cast<size_t>(8) * w);
  }
  return dst;
}

void MakeThumbnailTilePixmap(const TPixmapRef& tile, const TPixmapRef& mask,
                             const TPixmapRef& dst) {
  CheckSource("F:MakeThumbnailTilePixmap", tile, 4);
  CheckSource("F:MakeThumbnailTilePixmap", mask, 1);
  if (!dst || !dst->pixels || BytesPerPixel(dst->format) != 4)
    RuntimeError("F:MakeThumbnailTilePixmap no destination!");
  int32_t a = 0;
  if (tile->width == dst->width) {
    a = 1;
  } else if (tile->width / 2 == dst->width) {
    a = 2;
  } else if (tile->width / 4 == dst->width) {
    a = 4;
  } else {
    RuntimeError("F:MakeThumbnailTilePixmap wrong pixmap widths!");
  }
  if (static_cast<int64_t>(dst->height - 1) * a >= tile->height || mask->width < tile->width ||
      mask->height < tile->height) {
    RuntimeError("F:MakeThumbnailTilePixmap wrong pixmap heights!");
  }
  for (int32_t y = 0; y < dst->height; ++y) {
    const uint8_t* t = tile->pixels + static_cast<ptrdiff_t>(a * y) * tile->pitch;
    const uint8_t* m = mask->pixels + static_cast<ptrdiff_t>(a * y) * mask->pitch;
    uint8_t* d = dst->pixels + static_cast<ptrdiff_t>(y) * dst->pitch;
    for (int32_t x = 0; x < dst->width; ++x) {
      const uint8_t* p = t + 4 * a * x;
      d[4 * x] = p[0], d[4 * x + 1] = p[1], d[4 * x + 2] = p[2];
      d[4 * x + 3] = std::min<uint8_t>(p[3], static_cast<uint8_t>(255 - m[a * x]));
    }
  }
}

#if BYTE_PERMUTES
// WeightedAlphaFilter2x2 for the bytes i in [begin, end) of the image, each
// from i, i - 1, i - pitch and i - pitch - 1, 32 at a time, the last few
// under a mask. Weights below 65536 multiply in 16-bit halves (as the SSE2
// form); the sums stay below 2^26 and the packs clamp at 255.
BYTE_PERMUTES_TARGET static void WeightedAlphaRunAvx512(const uint8_t* src, uint8_t* dst,
                                                        ptrdiff_t begin, ptrdiff_t end,
                                                        int32_t pitch, __m512i h1, __m512i h2,
                                                        __m512i h3, __m512i h4) {
  const __m512i zero = _mm512_setzero_si512(), top = _mm512_set1_epi16(255);
  alignas(64) uint8_t order[64];
  for (int j = 0; j < 64; j++) order[j] = uint8_t(2 * (j & 31));
  const __m512i evenBytes = _mm512_load_si512(order);
  for (ptrdiff_t i = begin; i < end; i += 32) {
    const ptrdiff_t left = std::min<ptrdiff_t>(32, end - i);
    const __mmask32 keep = left == 32 ? ~__mmask32(0) : __mmask32((1u << left) - 1);
    __m512i lo = zero, hi = zero;
    const auto add = [keep, &lo, &hi](const uint8_t* p, __m512i k) BYTE_PERMUTES_TARGET {
      const __m512i v = _mm512_maskz_cvtepu8_epi16(~__mmask32(0), _mm256_maskz_loadu_epi8(keep, p));
      const __m512i l = _mm512_mullo_epi16(v, k), h = _mm512_mulhi_epu16(v, k);
      lo = _mm512_add_epi32(lo, _mm512_unpacklo_epi16(l, h));
      hi = _mm512_add_epi32(hi, _mm512_unpackhi_epi16(l, h));
    };
    const uint8_t* s = src + i;
    add(s, h1);
    add(s - 1, h2);
    add(s - pitch, h3);
    add(s - pitch - 1, h4);
    const __m512i v = _mm512_packus_epi32(_mm512_maskz_srli_epi32(0xFFFF, lo, 16),
                                          _mm512_maskz_srli_epi32(0xFFFF, hi, 16));
    // The low bytes of the clamped words by a byte permute and a plain masked
    // store: the narrowing store some processors run far slower.
    const __m512i bytes = _mm512_permutexvar_epi8(evenBytes, _mm512_min_epu16(v, top));
    if (left == 32)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm512_castsi512_si256(bytes));
    else
      _mm256_mask_storeu_epi8(dst + i, keep, _mm512_castsi512_si256(bytes));
  }
}

// WeightedAlphaFilter2x2's rows 16 pixels at a time in unsigned 32-bit
// lanes, the row's last few under a mask.
BYTE_PERMUTES_TARGET void WeightedAlphaRowsAvx512(const uint8_t* src, uint8_t* dst, int32_t width,
                                                  int32_t height, int32_t pitch,
                                                  const uint32_t (&w)[4]) {
  const __m512i k1 = _mm512_set1_epi32(int32_t(w[0])), k2 = _mm512_set1_epi32(int32_t(w[1])),
                k3 = _mm512_set1_epi32(int32_t(w[2])), k4 = _mm512_set1_epi32(int32_t(w[3]));
  const __m512i top = _mm512_set1_epi32(255);
  if (w[0] <= 65535 && w[1] <= 65535 && w[2] <= 65535 && w[3] <= 65535) {
    const __m512i h1 = _mm512_set1_epi16(int16_t(w[0])), h2 = _mm512_set1_epi16(int16_t(w[1])),
                  h3 = _mm512_set1_epi16(int16_t(w[2])), h4 = _mm512_set1_epi16(int16_t(w[3]));
    // Unpadded rows that do not overlap the source are one run of bytes:
    // the filter goes over it in bands of rows without stopping at row ends,
    // which fills the vectors of narrow dabs, and each band's first column
    // (computed from the row before's last pixels) is put back after.
    const ptrdiff_t bytes = static_cast<ptrdiff_t>(height) * pitch;
    if (pitch == width && (dst + bytes <= src || src + bytes <= dst)) {
      constexpr int32_t band = 64;
      for (int32_t y0 = 1; y0 < height; y0 += band) {
        const int32_t y1 = std::min(height, y0 + band);
        uint8_t first[band];
        for (int32_t y = y0; y < y1; ++y) first[y - y0] = dst[static_cast<ptrdiff_t>(y) * pitch];
        WeightedAlphaRunAvx512(src, dst, static_cast<ptrdiff_t>(y0) * pitch + 1,
                               static_cast<ptrdiff_t>(y1) * pitch, pitch, h1, h2, h3, h4);
        for (int32_t y = y0; y < y1; ++y) dst[static_cast<ptrdiff_t>(y) * pitch] = first[y - y0];
      }
      return;
    }
    for (int32_t y = 1; y < height; ++y)
      WeightedAlphaRunAvx512(src, dst, static_cast<ptrdiff_t>(y) * pitch + 1,
                             static_cast<ptrdiff_t>(y) * pitch + width, pitch, h1, h2, h3, h4);
    return;
  }
  for (int32_t y = 1; y < height; ++y) {
    const uint8_t* s = src + static_cast<ptrdiff_t>(y) * pitch;
    const uint8_t* above = s - pitch;
    uint8_t* d = dst + static_cast<ptrdiff_t>(y) * pitch;
    for (int32_t x = 1; x < width; x += 16) {
      const int32_t left = std::min(16, width - x);
      const __mmask16 keep = left == 16 ? __mmask16(0xFFFF) : __mmask16((1u << left) - 1);
      const auto times = [keep](const uint8_t* p, __m512i k) BYTE_PERMUTES_TARGET {
        return _mm512_mullo_epi32(_mm512_maskz_cvtepu8_epi32(0xFFFF, _mm_maskz_loadu_epi8(keep, p)),
                                  k);
      };
      const __m512i sum =
          _mm512_add_epi32(_mm512_add_epi32(times(s + x, k1), times(s + x - 1, k2)),
                           _mm512_add_epi32(times(above + x, k3), times(above + x - 1, k4)));
      _mm_mask_storeu_epi8(d + x, keep,
                           _mm512_maskz_cvtepi32_epi8(
                               0xFFFF, _mm512_maskz_min_epu32(
                                           0xFFFF, _mm512_maskz_srli_epi32(0xFFFF, sum, 16), top)));
    }
  }
}
#endif

#if defined(__SSE2__)
// The weights in 16-bit lanes for the SSE2 form (each below 65536).
struct TWeightHalves {
  __m128i k1, k2, k3, k4;
};

// WeightedAlphaFilter2x2 for the bytes i in [begin, end) of the image, each
// from i, i - 1, i - pitch and i - pitch - 1: sixteen at a time, the last
// sixteen (or eight) overlapping the step before, which writes the very
// bytes again as the source is not the destination; runs under eight bytes
// one by one. The sums stay below 2^26 and the packs clamp at 255.
static void WeightedAlphaRunSse2(const uint8_t* src, uint8_t* dst, ptrdiff_t begin, ptrdiff_t end,
                                 int32_t pitch, const TWeightHalves& k, const uint32_t (&w)[4]) {
  const __m128i zero = _mm_setzero_si128();
  const auto product = [](__m128i v, __m128i weight, __m128i& lo, __m128i& hi) {
    const __m128i l = _mm_mullo_epi16(v, weight), h = _mm_mulhi_epu16(v, weight);
    lo = _mm_add_epi32(lo, _mm_unpacklo_epi16(l, h));
    hi = _mm_add_epi32(hi, _mm_unpackhi_epi16(l, h));
  };
  const auto clamped = [](__m128i lo, __m128i hi) {
    return _mm_packs_epi32(_mm_srli_epi32(lo, 16), _mm_srli_epi32(hi, 16));
  };
  const auto sixteen = [&](ptrdiff_t i) {
    __m128i a = zero, b = zero, c = zero, e = zero;
    const auto add = [&](const uint8_t* p, __m128i weight) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      product(_mm_unpacklo_epi8(v, zero), weight, a, b);
      product(_mm_unpackhi_epi8(v, zero), weight, c, e);
    };
    const uint8_t* s = src + i;
    add(s, k.k1);
    add(s - 1, k.k2);
    add(s - pitch, k.k3);
    add(s - pitch - 1, k.k4);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                     _mm_packus_epi16(clamped(a, b), clamped(c, e)));
  };
  const auto eight = [&](ptrdiff_t i) {
    __m128i lo = zero, hi = zero;
    const auto add = [&](const uint8_t* p, __m128i weight) {
      product(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero), weight,
              lo, hi);
    };
    const uint8_t* s = src + i;
    add(s, k.k1);
    add(s - 1, k.k2);
    add(s - pitch, k.k3);
    add(s - pitch - 1, k.k4);
    const __m128i v = clamped(lo, hi);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(v, v));
  };
  const ptrdiff_t n = end - begin;
  if (n >= 16) {
    ptrdiff_t i = begin;
    for (; i + 16 <= end; i += 16) sixteen(i);
    if (i < end) sixteen(end - 16);
  } else if (n >= 8) {
    eight(begin);
    eight(end - 8);
  } else {
    for (ptrdiff_t i = begin; i < end; ++i) {
      const uint32_t v =
          (w[0] * src[i] + w[1] * src[i - 1] + w[2] * src[i - pitch] + w[3] * src[i - pitch - 1]) >>
          16;
      dst[i] = static_cast<uint8_t>(std::min<uint32_t>(v, 255));
    }
  }
}
#endif

#if BYTE_PERMUTES
// WeightedAlphaRunSse2 32 bytes at a time in 256-bit lanes; runs under 32
// bytes go to it.
__attribute__((target("avx2"))) static void WeightedAlphaRunAvx2(const uint8_t* src, uint8_t* dst,
                                                                 ptrdiff_t begin, ptrdiff_t end,
                                                                 int32_t pitch,
                                                                 const TWeightHalves& k,
                                                                 const uint32_t (&w)[4]) {
  if (end - begin < 32) {
    WeightedAlphaRunSse2(src, dst, begin, end, pitch, k, w);
    return;
  }
  const __m256i k1 = _mm256_broadcastsi128_si256(k.k1), k2 = _mm256_broadcastsi128_si256(k.k2),
                k3 = _mm256_broadcastsi128_si256(k.k3), k4 = _mm256_broadcastsi128_si256(k.k4);
  const auto step = [&](ptrdiff_t i) __attribute__((target("avx2"))) {
    // Sixteen pixels as 16-bit lanes, their weighted sum clamped to words in
    // order (the in-lane unpacks and pack undo each other).
    const auto half = [&](int32_t at) __attribute__((target("avx2"))) {
      __m256i lo = _mm256_setzero_si256(), hi = _mm256_setzero_si256();
      const auto add = [&](const uint8_t* p, __m256i weight) __attribute__((target("avx2"))) {
        const __m256i v =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)));
        const __m256i l = _mm256_mullo_epi16(v, weight), h = _mm256_mulhi_epu16(v, weight);
        lo = _mm256_add_epi32(lo, _mm256_unpacklo_epi16(l, h));
        hi = _mm256_add_epi32(hi, _mm256_unpackhi_epi16(l, h));
      };
      const uint8_t* s = src + i;
      add(s, k1);
      add(s - 1, k2);
      add(s - pitch, k3);
      add(s - pitch - 1, k4);
      return _mm256_packs_epi32(_mm256_srli_epi32(lo, 16), _mm256_srli_epi32(hi, 16));
    };
    const __m256i bytes = _mm256_packus_epi16(half(0), half(16));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_permute4x64_epi64(bytes, 0xD8));
  };
  ptrdiff_t i = begin;
  for (; i + 32 <= end; i += 32) step(i);
  if (i < end) step(end - 32);
}
#endif

int32_t WeightedAlphaFilter2x2(const uint8_t* src, uint8_t* dst, int32_t width, int32_t height,
                               int32_t pitch, double w1, double w2, double w3, double w4) {
  const uint32_t W1 = static_cast<uint32_t>(static_cast<int32_t>(w1 * 65536));
  const uint32_t W2 = static_cast<uint32_t>(static_cast<int32_t>(w2 * 65536));
  const uint32_t W3 = static_cast<uint32_t>(static_cast<int32_t>(w3 * 65536));
  const uint32_t W4 = static_cast<uint32_t>(static_cast<int32_t>(w4 * 65536));
#if BYTE_PERMUTES
  if (BytePermutesAllowed()) {
    WeightedAlphaRowsAvx512(src, dst, width, height, pitch, {W1, W2, W3, W4});
    return 1;
  }
#endif
#if defined(__SSE2__)
  // Weights below 65536 multiply in 16-bit halves. The vector steps may write
  // a byte twice, so they need a destination apart from the source.
  const ptrdiff_t bytes = static_cast<ptrdiff_t>(height) * pitch;
  if (CpuLevel() >= CPU_LEVEL_SSE2 && W1 <= 65535 && W2 <= 65535 && W3 <= 65535 && W4 <= 65535 &&
      (dst + bytes <= src || src + bytes <= dst)) {
    const TWeightHalves k{
        _mm_set1_epi16(static_cast<int16_t>(W1)), _mm_set1_epi16(static_cast<int16_t>(W2)),
        _mm_set1_epi16(static_cast<int16_t>(W3)), _mm_set1_epi16(static_cast<int16_t>(W4))};
    const uint32_t w[4] = {W1, W2, W3, W4};
    auto run = WeightedAlphaRunSse2;
#if BYTE_PERMUTES
    if (CpuLevel() >= CPU_LEVEL_AVX2) run = WeightedAlphaRunAvx2;
#endif
    if (pitch - width <= 3 && pitch >= 4) {
      // Rows padded by at most three bytes are nearly one run of bytes: the
      // filter goes over it in bands of rows without stopping at row ends,
      // which fills the vectors of narrow dabs, and puts back after each band
      // the bytes between its rows' pixels (padding and the first column),
      // the last of the four bytes before each row's second pixel.
      constexpr int32_t band = 64;
      const uint32_t between = ~uint32_t{0} << (8 * (3 - (pitch - width)));
      const auto at = [dst, pitch](int32_t y) {
        return dst + static_cast<ptrdiff_t>(y) * pitch - 3;
      };
      for (int32_t y0 = 1; y0 < height; y0 += band) {
        const int32_t y1 = std::min(height, y0 + band);
        uint32_t kept[band];
        for (int32_t y = y0 + 1; y < y1; ++y) std::memcpy(&kept[y - y0], at(y), 4);
        run(src, dst, static_cast<ptrdiff_t>(y0) * pitch + 1,
            static_cast<ptrdiff_t>(y1 - 1) * pitch + width, pitch, k, w);
        for (int32_t y = y0 + 1; y < y1; ++y) {
          uint32_t v;
          std::memcpy(&v, at(y), 4);
          v = (v & ~between) | (kept[y - y0] & between);
          std::memcpy(at(y), &v, 4);
        }
      }
    } else {
      for (int32_t y = 1; y < height; ++y)
        run(src, dst, static_cast<ptrdiff_t>(y) * pitch + 1,
            static_cast<ptrdiff_t>(y) * pitch + width, pitch, k, w);
    }
    return 1;
  }
#endif
  for (int32_t y = 1; y < height; ++y) {
    const uint8_t* s = src + static_cast<ptrdiff_t>(y) * pitch;
    const uint8_t* above = s - pitch;
    uint8_t* d = dst + static_cast<ptrdiff_t>(y) * pitch;
    for (int32_t x = 1; x < width; ++x) {
      const uint32_t v = (W1 * s[x] + W2 * s[x - 1] + W3 * above[x] + W4 * above[x - 1]) >> 16;
      d[x] = static_cast<uint8_t>(std::min<uint32_t>(v, 255));
    }
  }
  return 1;
}
