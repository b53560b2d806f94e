// Overlap geometry and the dab strokes. Contract: see stroke_compositor.h.
// The colour stroke keeps 32-bit integer arithmetic for the opaque and
// transparent cases and falls back to doubles only for partly transparent
// pre-stroke pixels, which is where the rounding forms differ.
#include "raster/stroke_compositor.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/runtime_error.h"
#include "raster/alpha_curves.h"
#include "raster/byte_permutes.h"
#include "raster/cpu_level.h"
#include "raster/opacity_byte.h"
#include "raster/pixel_math.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if BYTE_PERMUTES
#include <immintrin.h>
#endif

std::shared_ptr<TPixmapsWriteOptimized> PixmapsWriter;

void CheckPixmapCovers(const char* op, const char* role, const TPixmapRef& pixmap, int32_t width,
                       int32_t height, const char* what) {
  if (!pixmap || !pixmap->pixels || pixmap->width < width || pixmap->height < height)
    RuntimeError(std::string(op) + " " + role + " size<" + what + "!");
}

int32_t TPixmapsWrite::SetPixmapOnPixmap(const TPixmapRef& bottom, int32_t xBottom, int32_t yBottom,
                                         const TPixmapRef& top, int32_t xTop, int32_t yTop) {
  ready = 0;
  BottomPixmap = bottom;
  TopPixmap = top;
  xWorldBottomArea = xBottom;
  yWorldBottomArea = yBottom;
  xWorldTopArea = xTop;
  yWorldTopArea = yTop;
  widthBottomArea = bottom ? bottom->width : 0;
  heightBottomArea = bottom ? bottom->height : 0;
  widthTopArea = top ? top->width : 0;
  heightTopArea = top ? top->height : 0;
  SetDimensions();
  return ready;
}

// One axis of the overlap: false when it is empty.
static bool ClipAxis(int32_t worldTop, int32_t worldBottom, int32_t sizeTop, int32_t sizeBottom,
                     int32_t& insideBottom, int32_t& insideTop, int32_t& overlap) {
  insideTop = 0;
  insideBottom = worldTop - worldBottom;
  overlap = sizeTop;
  if (insideBottom < 0) {
    insideTop = -insideBottom;
    overlap -= insideTop;
    insideBottom = 0;
    if (overlap <= 0) return false;
  }
  if (insideBottom + overlap > sizeBottom) {
    overlap = sizeBottom - insideBottom;
    if (overlap <= 0) return false;
  }
  return true;
}

void TPixmapsWrite::SetDimensions() {
  if (!ClipAxis(xWorldTopArea, xWorldBottomArea, widthTopArea, widthBottomArea, xInsideBottomArea,
                xInsideTopArea, widthOverlayed))
    return;
  if (!ClipAxis(yWorldTopArea, yWorldBottomArea, heightTopArea, heightBottomArea, yInsideBottomArea,
                yInsideTopArea, heightOverlayed))
    return;
  // A bottom or top without pixels (an exhausted pool) has nothing to write.
  if (!BottomPixmap || !BottomPixmap->pixels) return;
  ready = 1;
}

// ---- the dab walk ----

// What a dab operation needs per call, computed once.
struct TDabCall {
  const int32_t* curve;
  uint32_t opacityByte;
  int32_t cap;  // AlphaAdd forms only
};

// The coverage rule for up to kDabChunk pixels of one row: v = q(q(o x
// curve) x mask); AlphaMax lets a pixel through when v > stroke and leaves
// v in the stroke byte, AlphaAdd when v > 0 and leaves min(cap, stroke + v).
// A bit per passed pixel goes to `pass`; the stroke byte of a passed pixel
// is then its coverage k. A vector form may write the other stroke bytes
// back as they were.
static constexpr int kDabChunk = 64;

#if BYTE_PERMUTES
// DabChunk's rule on a whole chunk at once, its ends masked off.
template <bool add>
BYTE_PERMUTES_TARGET static uint64_t DabChunkAvx512(const uint8_t* curved, const uint8_t* m,
                                                    uint8_t* s, uint32_t o, uint32_t cap, int n) {
  const __mmask64 keep = n == 64 ? ~__mmask64(0) : (__mmask64(1) << n) - 1;
  const __m512i zero = _mm512_setzero_si512(), one = _mm512_set1_epi16(1);
  const __m512i ov = _mm512_set1_epi16(int16_t(o));
  const auto q16 = [&](__m512i x) BYTE_PERMUTES_TARGET {
    return _mm512_srli_epi16(_mm512_add_epi16(_mm512_add_epi16(x, _mm512_srli_epi16(x, 8)), one),
                             8);
  };
  const __m512i c = _mm512_maskz_loadu_epi8(keep, curved);
  const __m512i mv = m ? _mm512_maskz_loadu_epi8(keep, m) : _mm512_set1_epi8(char(0xFF));
  const __m512i sv = _mm512_maskz_loadu_epi8(keep, s);
  __m512i lo = q16(_mm512_mullo_epi16(_mm512_unpacklo_epi8(c, zero), ov));
  __m512i hi = q16(_mm512_mullo_epi16(_mm512_unpackhi_epi8(c, zero), ov));
  lo = q16(_mm512_mullo_epi16(lo, _mm512_unpacklo_epi8(mv, zero)));
  hi = q16(_mm512_mullo_epi16(hi, _mm512_unpackhi_epi8(mv, zero)));
  const __m512i vv = _mm512_packus_epi16(lo, hi);
  if (add) {
    const __mmask64 pass = _mm512_test_epi8_mask(vv, vv) & keep;
    const __m512i sum = _mm512_min_epu8(_mm512_set1_epi8(char(cap)), _mm512_adds_epu8(sv, vv));
    _mm512_mask_storeu_epi8(s, pass, sum);
    return pass;
  }
  const __mmask64 pass = _mm512_cmpgt_epu8_mask(vv, sv) & keep;
  _mm512_mask_storeu_epi8(s, pass, vv);
  return pass;
}
#endif

template <bool add>
static void DabChunk(const uint8_t* curved, const uint8_t* m, uint8_t* s, uint32_t o, uint32_t cap,
                     int n, uint64_t& pass) {
  int i = 0;
  pass = 0;
#if defined(__SSE2__)
  if (CpuLevel() >= CPU_LEVEL_SSE2) {
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    const __m128i ov = _mm_set1_epi16(int16_t(o));
    const __m128i capv = _mm_set1_epi8(char(cap));
    const __m128i full = _mm_set1_epi8(char(0xFF));
    // q() of 16-bit products in 16-bit lanes: x + (x >> 8) + 1 stays below 65536.
    auto q16 = [&](__m128i x) {
      return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), one), 8);
    };
    const auto load = [](const uint8_t* p) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    };
    // Sixteen pixels from their curved dab, mask and stroke bytes: the new
    // stroke bytes stored, the passed ones' bits returned. Each byte depends
    // on its own pixel's bytes alone.
    auto step = [&](__m128i c, __m128i mv, __m128i sv, uint8_t* s8) {
      __m128i lo = q16(_mm_mullo_epi16(_mm_unpacklo_epi8(c, zero), ov));
      __m128i hi = q16(_mm_mullo_epi16(_mm_unpackhi_epi8(c, zero), ov));
      lo = q16(_mm_mullo_epi16(lo, _mm_unpacklo_epi8(mv, zero)));
      hi = q16(_mm_mullo_epi16(hi, _mm_unpackhi_epi8(mv, zero)));
      const __m128i vv = _mm_packus_epi16(lo, hi);
      __m128i stay, next;
      if (add) {
        // cap is at most 255, so the saturated sum loses nothing min() keeps.
        stay = _mm_cmpeq_epi8(vv, zero);
        next = _mm_or_si128(_mm_and_si128(stay, sv),
                            _mm_andnot_si128(stay, _mm_min_epu8(capv, _mm_adds_epu8(sv, vv))));
      } else {
        next = _mm_max_epu8(vv, sv);
        stay = _mm_cmpeq_epi8(next, sv);
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(s8), next);
      return uint32_t(~_mm_movemask_epi8(stay)) & 0xFFFFu;
    };
    if (n >= 16) {
      // A row may end where its pixmap's memory does, so its last pixels go
      // as the last sixteen, overlapping the steps before. Loaded before any
      // of them stores, those sixteen give the overlapped pixels the very
      // bytes and bits their own step gives them.
      const int from = n - 16;
      const __m128i tc = load(curved + from), tm = m ? load(m + from) : full;
      const __m128i ts = load(s + from);
      for (; i + 16 <= n; i += 16)
        pass |= uint64_t(step(load(curved + i), m ? load(m + i) : full, load(s + i), s + i)) << i;
      if (i < n) pass |= uint64_t(step(tc, tm, ts, s + from)) << from;
    } else {
      // A row narrower than the step goes through it from copies.
      uint8_t c8[16] = {}, m8[16] = {}, s8[16] = {};
      std::memcpy(c8, curved, size_t(n));
      if (m) std::memcpy(m8, m, size_t(n));
      std::memcpy(s8, s, size_t(n));
      pass = step(load(c8), m ? load(m8) : full, load(s8), s8) & ((1u << n) - 1);
      std::memcpy(s, s8, size_t(n));
    }
    return;
  }
#endif
  for (; i < n; i++) {
    const uint32_t scaled = Div255(o * curved[i]);
    const uint32_t x = m ? Div255(scaled * m[i]) : scaled;
    if (add ? x == 0 : x <= s[i]) continue;
    s[i] = uint8_t(add ? std::min(cap, s[i] + x) : x);
    pass |= uint64_t(1) << i;
  }
}

// What a dab operation does to a passed bottom pixel: `Pixel(bottom pixel,
// pre-stroke pixel, k)`, and `Chunk<avx512>(bottom, pre-stroke, stroke, n,
// pass)`, which may do some of a chunk's passed pixels at once (in its
// AVX-512 form when `avx512`) and returns the bits of those it left to Pixel.
template <class Paint>
struct TPixelByPixel {
  Paint paint;
  void Pixel(uint8_t* b, const uint8_t* o, uint32_t k) const { paint(b, o, k); }
  template <bool avx512>
  uint64_t Chunk(uint8_t*, const uint8_t*, const uint8_t*, int, uint64_t pass) const {
    return pass;
  }
};
template <class Paint>
TPixelByPixel(Paint) -> TPixelByPixel<Paint>;

// The colour result of a dab pixel with coverage k over the pre-stroke pixel.
static inline void PaintPixel(uint8_t* b, const uint8_t* old, uint32_t k, const uint32_t rgb[3],
                              bool lock) {
  const uint32_t a0 = old[3];
  if (k == 255 || a0 == 0) {
    b[0] = uint8_t(rgb[0]), b[1] = uint8_t(rgb[1]), b[2] = uint8_t(rgb[2]);
    if (!lock) b[3] = uint8_t(k);
  } else if (a0 == 255) {
    for (int c = 0; c < 3; c++) b[c] = uint8_t(Div255(k * rgb[c] + old[c] * (255 - k)));
    if (!lock) b[3] = 255;
  } else {
    const double a = 255 - (255.0 - k) * (255.0 - a0) / 255;
    for (int c = 0; c < 3; c++)
      b[c] = uint8_t(int32_t((double(k) * rgb[c] + (a0 * double(old[c]) / 255) * (255.0 - k)) / a));
    if (!lock) b[3] = uint8_t(int32_t(a));
  }
}

#if BYTE_PERMUTES
// TPaintResult::Chunk sixteen pixels at a time.
BYTE_PERMUTES_TARGET static uint64_t PaintChunkAvx512(uint8_t* b, const uint8_t* o,
                                                      const uint8_t* s, int n, uint64_t pass,
                                                      uint32_t rgb, bool lock) {
  const __m512i alpha = _mm512_set1_epi32(int32_t(0xFF000000u));
  const __m512i colour = _mm512_set1_epi32(int32_t(rgb));
  uint64_t left = 0;
  for (int g = 0; g < n; g += 16) {
    const __mmask16 bits = __mmask16(pass >> g);
    if (!bits) continue;
    // k in the alpha byte of each pixel. (The zero-masked forms: the plain
    // ones start from a value GCC takes for an unset one.)
    const __m512i kv = _mm512_maskz_slli_epi32(
        bits, _mm512_maskz_cvtepu8_epi32(bits, _mm_maskz_loadu_epi8(bits, s + g)), 24);
    const __m512i ov = _mm512_maskz_loadu_epi32(bits, o + 4 * g);
    const __mmask16 plain = _mm512_testn_epi32_mask(ov, alpha) | _mm512_cmpeq_epi32_mask(kv, alpha);
    const __mmask16 done = bits & plain;
    left |= uint64_t(bits & ~done) << g;
    uint8_t* at = b + 4 * g;
    const __m512i kept = lock ? _mm512_and_si512(_mm512_maskz_loadu_epi32(done, at), alpha) : kv;
    _mm512_mask_storeu_epi32(at, done, _mm512_or_si512(colour, kept));
  }
  return left;
}
#endif

// The colour dab. The pixels a stroke paints most, those over transparent
// pre-stroke pixels and those at full coverage, take the dab colour (and,
// unlocked, k as alpha) whatever lay there, so four of them (sixteen in the
// AVX-512 form) are written as one vector; the blends over other pixels go
// one by one.
struct TPaintResult {
  uint32_t rgb[3];
  bool lock;
  void Pixel(uint8_t* b, const uint8_t* o, uint32_t k) const { PaintPixel(b, o, k, rgb, lock); }
  template <bool avx512>
  __attribute__((always_inline)) uint64_t Chunk(uint8_t* b, const uint8_t* o, const uint8_t* s,
                                                int n, uint64_t pass) const {
#if BYTE_PERMUTES
    if constexpr (avx512)
      return PaintChunkAvx512(b, o, s, n, pass, rgb[0] | rgb[1] << 8 | rgb[2] << 16, lock);
#endif
#if defined(__SSE2__)
    if (CpuLevel() < CPU_LEVEL_SSE2) return pass;
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi32(int32_t(0xFF000000u));
    const __m128i colour = _mm_set1_epi32(int32_t(rgb[0] | rgb[1] << 8 | rgb[2] << 16));
    const __m128i lanes = _mm_setr_epi32(1, 2, 4, 8);
    uint64_t left = 0;
    // Whole groups of four only: a row may end where its pixmap's memory does.
    for (int g = 0; g + 4 <= n; g += 4) {
      const uint32_t bits = uint32_t(pass >> g) & 15;
      if (!bits) continue;
      int32_t k4;
      std::memcpy(&k4, s + g, 4);
      // k in the alpha byte of each pixel.
      const __m128i kv = _mm_unpacklo_epi16(zero, _mm_unpacklo_epi8(zero, _mm_cvtsi32_si128(k4)));
      const __m128i ov = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o + 4 * g));
      const __m128i plain =
          _mm_or_si128(_mm_cmpeq_epi32(_mm_and_si128(ov, alpha), zero), _mm_cmpeq_epi32(kv, alpha));
      const uint32_t done = bits & uint32_t(_mm_movemask_ps(_mm_castsi128_ps(plain)));
      left |= uint64_t(bits & ~done) << g;
      if (!done) continue;
      const __m128i take =
          _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(int32_t(done)), lanes), lanes);
      __m128i* at = reinterpret_cast<__m128i*>(b + 4 * g);
      const __m128i bv = _mm_loadu_si128(at);
      const __m128i painted = _mm_or_si128(colour, lock ? _mm_and_si128(bv, alpha) : kv);
      _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(take, painted), _mm_andnot_si128(take, bv)));
    }
    const int whole = n & ~3;
    return left | (whole < 64 ? pass >> whole << whole : 0);
#else
    (void)b, (void)o, (void)s, (void)n;
    return pass;
#endif
  }
};

// Walks the overlap; for every pixel whose coverage rule lets it through,
// updates the stroke byte and has `result` paint the bottom pixel from the
// pre-stroke one and the coverage k. `add` selects the AlphaAdd rule,
// `bottomBytes` the bottom's pixel size, `avx512` the AVX-512 chunk forms
// (only inside WalkDabAvx512, whose target they need).
template <bool add, int bottomBytes, bool avx512, class Result>
__attribute__((always_inline)) static inline void WalkDabRows(
    const TPixmapsWrite& w, const TDabCall& call, const TPixmap& stroke, const TPixmap& old,
    const TPixmap* mask, const Result& result) {
  const TPixmap& bottom = *w.BottomPixmap;
  const TPixmap& top = *w.TopPixmap;
  const uint32_t o = call.opacityByte;
  const int32_t* curve = call.curve;
  // The linear curve gives every dab byte back: the dab is read as it is.
  const bool linear = IsLinearAlphaCurve(curve);
  uint8_t curved[kDabChunk];
  for (int32_t row = 0; row < w.heightOverlayed; row++) {
    const int32_t by = w.yInsideBottomArea + row;
    const uint8_t* t = PixelAt(top, w.xInsideTopArea, w.yInsideTopArea + row, 1);
    uint8_t* s = PixelAt(stroke, w.xInsideBottomArea, by, 1);
    const uint8_t* m = mask ? PixelAt(*mask, w.xInsideBottomArea, by, 1) : nullptr;
    const uint8_t* ob = PixelAt(old, w.xInsideBottomArea, by, bottomBytes);
    uint8_t* b = PixelAt(bottom, w.xInsideBottomArea, by, bottomBytes);
    for (int32_t c0 = 0; c0 < w.widthOverlayed; c0 += kDabChunk) {
      const int n = std::min<int32_t>(kDabChunk, w.widthOverlayed - c0);
      const uint8_t* c = t + c0;
      if (!linear) {
        for (int i = 0; i < n; i++) curved[i] = uint8_t(curve[t[c0 + i]]);
        c = curved;
      }
      uint64_t pass;
#if BYTE_PERMUTES
      if constexpr (avx512)
        pass = DabChunkAvx512<add>(c, m ? m + c0 : nullptr, s + c0, o, uint32_t(call.cap), n);
      else
#endif
        DabChunk<add>(c, m ? m + c0 : nullptr, s + c0, o, uint32_t(call.cap), n, pass);
      if (!pass) continue;
      pass = result.template Chunk<avx512>(b + c0 * bottomBytes, ob + c0 * bottomBytes, s + c0, n,
                                           pass);
      while (pass) {
        const int32_t col = c0 + __builtin_ctzll(pass);
        pass &= pass - 1;
        result.Pixel(b + col * bottomBytes, ob + col * bottomBytes, s[col]);
      }
    }
  }
}

#if BYTE_PERMUTES
template <bool add, int bottomBytes, class Result>
BYTE_PERMUTES_TARGET static void WalkDabAvx512(const TPixmapsWrite& w, const TDabCall& call,
                                               const TPixmap& stroke, const TPixmap& old,
                                               const TPixmap* mask, const Result& result) {
  WalkDabRows<add, bottomBytes, true>(w, call, stroke, old, mask, result);
}
#endif

template <bool add, int bottomBytes, class Result>
static void WalkDab(const TPixmapsWrite& w, const TDabCall& call, const TPixmap& stroke,
                    const TPixmap& old, const TPixmap* mask, const Result& result) {
#if BYTE_PERMUTES
  if (BytePermutesAllowed()) {
    WalkDabAvx512<add, bottomBytes>(w, call, stroke, old, mask, result);
    return;
  }
#endif
  WalkDabRows<add, bottomBytes, false>(w, call, stroke, old, mask, result);
}

// The callers keep opacities in 0..1; holding the bytes there keeps every
// product within the 16-bit lanes and every result a byte.
static TDabCall MakeDabCall(const char* op, double opacity, double opacityMax) {
  if (!StrokeAlphaCurve) RuntimeError(std::string(op) + " StrokeAlphaCurve=null");
  return TDabCall{StrokeAlphaCurve, uint32_t(OpacityByte(opacity)), OpacityByte(opacityMax)};
}

void CheckDabPixmaps(const char* op, const TPixmapsWrite& w, const TPixmapRef& stroke,
                     const TPixmapRef& old, const TPixmapRef& mask) {
  CheckPixmapCovers(op, "TopPixmap", w.TopPixmap, w.widthTopArea, w.heightTopArea, "TopArea");
  CheckPixmapCovers(op, "StrokePixmap", stroke, w.widthBottomArea, w.heightBottomArea,
                    "BottomPixmap");
  CheckPixmapCovers(op, "OldBottomPixmap", old, w.widthBottomArea, w.heightBottomArea,
                    "BottomPixmap");
  if (mask)
    CheckPixmapCovers(op, "SelectionMask", mask, w.widthBottomArea, w.heightBottomArea,
                      "BottomPixmap");
}

// What every dab operation does first: nothing unless the overlap is ready;
// an adding stroke with a zero cap ends at once (nothing can change); then the
// buffers are checked. False when the operation has nothing to do.
template <bool add>
static bool BeginDab(TPixmapsWrite& w, const char* op, double opacity, double opacityMax,
                     const TPixmapRef& stroke, const TPixmapRef& old, const TPixmapRef& mask,
                     TDabCall& call) {
  if (!w.ready) return false;
  call = MakeDabCall(op, opacity, opacityMax);
  if (add && call.cap == 0) {
    w.ready = 0;
    return false;
  }
  CheckDabPixmaps(op, w, stroke, old, mask);
  return true;
}

template <bool add>
static int32_t DrawStroke(TPixmapsWrite& w, const char* op, const TPixmapRef& stroke,
                          const TPixmapRef& old, double opacity, double opacityMax, int32_t color,
                          const TPixmapRef& mask, int32_t lockedTransparency) {
  TDabCall call;
  if (!BeginDab<add>(w, op, opacity, opacityMax, stroke, old, mask, call)) return 0;
  const TPaintResult paint{
      {uint32_t(color) & 255, (uint32_t(color) >> 8) & 255, (uint32_t(color) >> 16) & 255},
      lockedTransparency != 0};
  WalkDab<add, 4>(w, call, *stroke, *old, mask.get(), paint);
  w.ready = 0;
  return 0;
}

template <bool add>
static int32_t DrawStrokeGreyscale(TPixmapsWrite& w, const char* op, const TPixmapRef& stroke,
                                   const TPixmapRef& old, double opacity, double opacityMax,
                                   const TPixmapRef& mask) {
  TDabCall call;
  if (!BeginDab<add>(w, op, opacity, opacityMax, stroke, old, mask, call)) return 0;
  WalkDab<add, 1>(w, call, *stroke, *old, mask.get(),
                  TPixelByPixel{[](uint8_t* b, const uint8_t* o, uint32_t k) {
                    *b = uint8_t(255 - Div255((255 - k) * (255 - *o)));
                  }});
  w.ready = 0;
  return 0;
}

template <bool add>
static int32_t EraseStroke(TPixmapsWrite& w, const char* op, const TPixmapRef& stroke,
                           const TPixmapRef& old, double opacity, double opacityMax,
                           const TPixmapRef& mask, int32_t lockedTransparency) {
  TDabCall call;
  if (!BeginDab<add>(w, op, opacity, opacityMax, stroke, old, mask, call)) return 0;
  const bool lock = lockedTransparency != 0;
  WalkDab<add, 4>(w, call, *stroke, *old, mask.get(),
                  TPixelByPixel{[lock](uint8_t* b, const uint8_t* o, uint32_t k) {
                    if (lock) return;
                    const uint32_t a0 = o[3];
                    const uint32_t n = a0 - Div255(k * a0);  // never below 0: q(k a0) <= a0
                    b[3] = uint8_t(std::min<uint32_t>(n, b[3]));
                  }});
  w.ready = 0;
  return 0;
}

template <bool add>
static int32_t EraseStrokeGreyscale(TPixmapsWrite& w, const char* op, const TPixmapRef& stroke,
                                    const TPixmapRef& old, double opacity, double opacityMax,
                                    const TPixmapRef& mask) {
  TDabCall call;
  if (!BeginDab<add>(w, op, opacity, opacityMax, stroke, old, mask, call)) return 0;
  WalkDab<add, 1>(w, call, *stroke, *old, mask.get(),
                  TPixelByPixel{[](uint8_t* b, const uint8_t* o, uint32_t k) {
                    const uint32_t n = *o - Div255(k * *o);
                    *b = uint8_t(std::min<uint32_t>(n, *b));
                  }});
  w.ready = 0;
  return 0;
}

#if BYTE_PERMUTES
// The stroke onto its own coverage, 64 pixels of a row at a time: the curve
// as a byte table picked from by byte permutes, q(o x c) in 16-bit lanes (as
// DabChunk), the larger byte kept.
BYTE_PERMUTES_TARGET void CoverageMaxRowsVbmi(const int32_t* curve, uint32_t o, const uint8_t* t,
                                              int64_t tPitch, uint8_t* b, int64_t bPitch,
                                              int32_t width, int32_t height) {
  __m512i table[4];
  for (int32_t q = 0; q < 4; q++) {
    const auto bytes16 = [curve, q](int32_t i) BYTE_PERMUTES_TARGET {
      return _mm512_maskz_cvtepi32_epi8(0xFFFF, _mm512_loadu_si512(curve + 64 * q + 16 * i));
    };
    const __m512i low = _mm512_inserti32x4(_mm512_zextsi128_si512(bytes16(0)), bytes16(1), 1);
    table[q] = _mm512_inserti32x4(_mm512_inserti32x4(low, bytes16(2), 2), bytes16(3), 3);
  }
  const __m512i zero = _mm512_setzero_si512(), one = _mm512_set1_epi16(1);
  const __m512i ov = _mm512_set1_epi16(int16_t(o));
  // q(o x c) of the 16-bit lanes.
  const auto scaled = [&](__m512i c) BYTE_PERMUTES_TARGET {
    const __m512i x = _mm512_mullo_epi16(c, ov);
    return _mm512_srli_epi16(_mm512_add_epi16(_mm512_add_epi16(x, _mm512_srli_epi16(x, 8)), one),
                             8);
  };
  for (int32_t row = 0; row < height; row++, t += tPitch, b += bPitch) {
    for (int32_t col = 0; col < width; col += 64) {
      const int32_t left = std::min(64, width - col);
      const __mmask64 keep = left == 64 ? ~__mmask64(0) : (__mmask64(1) << left) - 1;
      const __m512i at = _mm512_maskz_loadu_epi8(keep, t + col);
      const __m512i low = _mm512_permutex2var_epi8(table[0], at, table[1]);
      const __m512i high = _mm512_permutex2var_epi8(table[2], at, table[3]);
      __m512i c = _mm512_mask_blend_epi8(_mm512_movepi8_mask(at), low, high);
      if (o != 255)
        c = _mm512_packus_epi16(scaled(_mm512_unpacklo_epi8(c, zero)),
                                scaled(_mm512_unpackhi_epi8(c, zero)));
      _mm512_mask_storeu_epi8(b + col, keep,
                              _mm512_max_epu8(c, _mm512_maskz_loadu_epi8(keep, b + col)));
    }
  }
}
#endif

int32_t TPixmapsWrite::DrawStrokeGreyscaleSplines_AlphaMax(const TPixmapRef& StrokePixmap,
                                                           const TPixmapRef& OldBottomPixmap,
                                                           double opacity) {
  if (!ready) return 0;
  const char* op = "PixmapWrite/DrawGreyscaleStroke_AlphaMax";
  if (!StrokePixmap || StrokePixmap->format != PF_A8)
    RuntimeError(std::string(op) + " StrokePixmap.format<>PF_A8!");
  if (BottomPixmap->format != PF_A8) RuntimeError(std::string(op) + " BottomPixmap.format<>PF_A8!");
  const bool ownCoverage = StrokePixmap == BottomPixmap && !OldBottomPixmap;
  if (!ownCoverage && (!OldBottomPixmap || OldBottomPixmap->format != PF_A8))
    RuntimeError(std::string(op) + " OldBottomPixmap.format<>PF_A8!");
  if (!TopPixmap || TopPixmap->format != PF_A8)
    RuntimeError(std::string(op) + " TopPixmap.format<>PF_A8!");
  if (!ownCoverage) CheckDabPixmaps(op, *this, StrokePixmap, OldBottomPixmap, nullptr);
  if (!StrokeAlphaCurve) RuntimeError(std::string(op) + " StrokeAlphaCurve=null");
  const int32_t* curve = StrokeAlphaCurve;
  const uint32_t o = uint32_t(OpacityByte(opacity));
  if (ownCoverage) {
#if BYTE_PERMUTES
    if (BytePermutesAllowed() && heightOverlayed > 0) {
      CoverageMaxRowsVbmi(curve, o, PixelAt(*TopPixmap, xInsideTopArea, yInsideTopArea, 1),
                          TopPixmap->pitch,
                          PixelAt(*BottomPixmap, xInsideBottomArea, yInsideBottomArea, 1),
                          BottomPixmap->pitch, widthOverlayed, heightOverlayed);
      ready = 0;
      return 0;
    }
#endif
#if defined(__SSE2__)
    const bool sse2 = CpuLevel() >= CPU_LEVEL_SSE2;
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    const __m128i ov = _mm_set1_epi16(int16_t(o));
    // The linear curve needs no look-up: sixteen (or eight) bytes at a time
    // straight from the dab.
    const bool linear = IsLinearAlphaCurve(curve);
    const auto scaled = [&](__m128i c) {
      if (o == 255) return c;
      const auto q = [&](__m128i h) {
        const __m128i x = _mm_mullo_epi16(h, ov);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), one), 8);
      };
      return _mm_packus_epi16(q(_mm_unpacklo_epi8(c, zero)), q(_mm_unpackhi_epi8(c, zero)));
    };
#endif
    const uint8_t* t = PixelAt(*TopPixmap, xInsideTopArea, yInsideTopArea, 1);
    uint8_t* b = PixelAt(*BottomPixmap, xInsideBottomArea, yInsideBottomArea, 1);
    const ptrdiff_t tPitch = TopPixmap->pitch, bPitch = BottomPixmap->pitch;
    for (int32_t row = 0; row < heightOverlayed; row++, t += tPitch, b += bPitch) {
      int32_t col = 0;
#if defined(__SSE2__)
      // A row may end where its pixmap's memory does, so the last sixteen
      // (or eight) overlap the step before; keeping the larger byte twice
      // changes nothing. The overlapping step reads its bytes before the
      // step before stores: a load of bytes just stored in part waits for
      // the store to finish.
      if (sse2 && linear && widthOverlayed >= 16) {
        const auto larger = [&](int32_t at) {
          const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + at));
          return _mm_max_epu8(scaled(c), _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at)));
        };
        const int32_t last = widthOverlayed - 16;
        const __m128i tail = larger(last);
        for (; col < last; col += 16)
          _mm_storeu_si128(reinterpret_cast<__m128i*>(b + col), larger(col));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(b + last), tail);
        continue;
      }
      if (sse2 && linear && widthOverlayed >= 8) {
        const auto larger = [&](int32_t at) {
          const __m128i c = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t + at));
          return _mm_max_epu8(scaled(c), _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + at)));
        };
        const int32_t last = widthOverlayed - 8;
        const __m128i head = larger(0), tail = larger(last);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(b), head);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(b + last), tail);
        continue;
      }
      // The narrow pieces of dabs cut by tile edges: four bytes a step.
      if (sse2 && linear && widthOverlayed >= 4) {
        const auto word = [](const uint8_t* p) {
          int32_t v;
          std::memcpy(&v, p, 4);
          return _mm_cvtsi32_si128(v);
        };
        const auto larger = [&](int32_t at) {
          return _mm_cvtsi128_si32(_mm_max_epu8(scaled(word(t + at)), word(b + at)));
        };
        const int32_t last = widthOverlayed - 4;
        const int32_t head = larger(0), tail = larger(last);
        std::memcpy(b, &head, 4);
        std::memcpy(b + last, &tail, 4);
        continue;
      }
      // Eight at a time: the curve by table, q(o x c) in 16-bit lanes (as
      // DabChunk), the larger byte kept.
      if (sse2)
        for (; col + 8 <= widthOverlayed; col += 8) {
          uint8_t curved[8];
          for (int i = 0; i < 8; i++) curved[i] = uint8_t(curve[t[col + i]]);
          __m128i c =
              _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(curved)), zero);
          if (o != 255) {
            const __m128i x = _mm_mullo_epi16(c, ov);
            c = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), one), 8);
          }
          __m128i* at = reinterpret_cast<__m128i*>(b + col);
          _mm_storel_epi64(at, _mm_max_epu8(_mm_packus_epi16(c, c), _mm_loadl_epi64(at)));
        }
#endif
      for (; col < widthOverlayed; col++) {
        const uint32_t c = uint32_t(curve[t[col]]);
        const uint32_t v = o == 255 ? c : Div255(o * c);
        b[col] = uint8_t(std::max<uint32_t>(v, b[col]));
      }
    }
    ready = 0;
    return 0;
  }
  for (int32_t row = 0; row < heightOverlayed; row++) {
    const int32_t by = yInsideBottomArea + row;
    const uint8_t* t = PixelAt(*TopPixmap, xInsideTopArea, yInsideTopArea + row, 1);
    uint8_t* s = PixelAt(*StrokePixmap, xInsideBottomArea, by, 1);
    const uint8_t* old = PixelAt(*OldBottomPixmap, xInsideBottomArea, by, 1);
    uint8_t* b = PixelAt(*BottomPixmap, xInsideBottomArea, by, 1);
    for (int32_t col = 0; col < widthOverlayed; col++) {
      const uint32_t c = uint32_t(curve[t[col]]);
      const uint32_t v = o == 255 ? c : Div255(o * c);
      if (v <= s[col]) continue;
      s[col] = uint8_t(v);
      b[col] = uint8_t(255 - Div255((255 - v) * (255 - old[col])));
    }
  }
  ready = 0;
  return 0;
}

int32_t TPixmapsWriteOptimized::DrawStroke_AlphaMax(const TPixmapRef& StrokePixmap,
                                                    const TPixmapRef& OldBottomPixmap,
                                                    double opacity, int32_t color,
                                                    const TPixmapRef& SelectionMask,
                                                    int32_t lockedTransparency) {
  return DrawStroke<false>(*this, "PixmapWriteOptimized/DrawStroke_AlphaMax", StrokePixmap,
                           OldBottomPixmap, opacity, 0, color, SelectionMask, lockedTransparency);
}

int32_t TPixmapsWriteOptimized::DrawStroke_AlphaAdd(const TPixmapRef& StrokePixmap,
                                                    const TPixmapRef& OldBottomPixmap,
                                                    double opacity, double opacityMax,
                                                    int32_t color, const TPixmapRef& SelectionMask,
                                                    int32_t lockedTransparency) {
  return DrawStroke<true>(*this, "PixmapWriteOptimized/DrawStroke_AlphaAdd", StrokePixmap,
                          OldBottomPixmap, opacity, opacityMax, color, SelectionMask,
                          lockedTransparency);
}

int32_t TPixmapsWriteOptimized::DrawStrokeGreyscale_AlphaMax(const TPixmapRef& StrokePixmap,
                                                             const TPixmapRef& OldBottomPixmap,
                                                             double opacity,
                                                             const TPixmapRef& SelectionMask) {
  return DrawStrokeGreyscale<false>(*this, "PixmapWriteOptimized/DrawStrokeGreyscale_AlphaMax",
                                    StrokePixmap, OldBottomPixmap, opacity, 0, SelectionMask);
}

int32_t TPixmapsWriteOptimized::DrawStrokeGreyscale_AlphaAdd(const TPixmapRef& StrokePixmap,
                                                             const TPixmapRef& OldBottomPixmap,
                                                             double opacity, double opacityMax,
                                                             const TPixmapRef& SelectionMask) {
  return DrawStrokeGreyscale<true>(*this, "PixmapWriteOptimized/DrawStrokeGreyscale_AlphaAdd",
                                   StrokePixmap, OldBottomPixmap, opacity, opacityMax,
                                   SelectionMask);
}

int32_t TPixmapsWriteOptimized::EraseStroke_AlphaMax(const TPixmapRef& StrokePixmap,
                                                     const TPixmapRef& OldBottomPixmap,
                                                     double opacity,
                                                     const TPixmapRef& SelectionMask,
                                                     int32_t lockedTransparency) {
  return EraseStroke<false>(*this, "PixmapWriteOptimized/EraseStroke_AlphaMax", StrokePixmap,
                            OldBottomPixmap, opacity, 0, SelectionMask, lockedTransparency);
}

int32_t TPixmapsWriteOptimized::EraseStroke_AlphaAdd(const TPixmapRef& StrokePixmap,
                                                     const TPixmapRef& OldBottomPixmap,
                                                     double opacity, double opacityMax,
                                                     const TPixmapRef& SelectionMask,
                                                     int32_t lockedTransparency) {
  return EraseStroke<true>(*this, "PixmapWriteOptimized/EraseStroke_AlphaAdd", StrokePixmap,
                           OldBottomPixmap, opacity, opacityMax, SelectionMask, lockedTransparency);
}

int32_t TPixmapsWrite::EraseStrokeGreyscale_AlphaMax(const TPixmapRef& StrokePixmap,
                                                     const TPixmapRef& OldBottomPixmap,
                                                     double opacity,
                                                     const TPixmapRef& SelectionMask) {
  return EraseStrokeGreyscale<false>(*this, "PixmapWrite/EraseStrokeGreyscale_AlphaMax",
                                     StrokePixmap, OldBottomPixmap, opacity, 0, SelectionMask);
}

int32_t TPixmapsWrite::EraseStrokeGreyscale_AlphaAdd(const TPixmapRef& StrokePixmap,
                                                     const TPixmapRef& OldBottomPixmap,
                                                     double opacity, double opacityMax,
                                                     const TPixmapRef& SelectionMask) {
  return EraseStrokeGreyscale<true>(*this, "PixmapWrite/EraseStrokeGreyscale_AlphaAdd",
                                    StrokePixmap, OldBottomPixmap, opacity, opacityMax,
                                    SelectionMask);
}
