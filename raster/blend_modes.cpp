#include "raster/blend_modes.h"

#include <algorithm>

#include "raster/cpu_level.h"
#include "raster/opacity_byte.h"
#include "raster/pixel_math.h"

// The vector forms: SSE2 is part of x86-64; AVX2 is compiled per function
// and chosen at run time.
#if defined(__SSE2__) && defined(__GNUC__)
#define BLEND_X86 1
#include <immintrin.h>
#else
#define BLEND_X86 0
#endif

static inline int32_t Rnd(int32_t t) {
  return Div255Signed(t);
}
static inline int32_t Mul(int32_t x, int32_t y) {
  return Div255Signed(x * y);
}

// ---- blend functions B(Cd, Cs) of the separable modes ----

struct TNormalB {
  static int32_t B(int32_t, int32_t cs) { return cs; }
};
struct TMultiplyB {
  static int32_t B(int32_t cd, int32_t cs) { return Mul(cs, cd); }
};
struct TLinearBurnB {
  static int32_t B(int32_t cd, int32_t cs) { return std::max(0, cd + cs - 255); }
};
struct TLinearDodgeB {
  static int32_t B(int32_t cd, int32_t cs) { return std::min(255, cd + cs); }
};
struct TScreenB {
  static int32_t B(int32_t cd, int32_t cs) { return cd + cs - Mul(cs, cd); }
};
struct TDarkenB {
  static int32_t B(int32_t cd, int32_t cs) { return std::min(cd, cs); }
};
struct TLightenB {
  static int32_t B(int32_t cd, int32_t cs) { return std::max(cd, cs); }
};
struct TOverlayB {
  // The product is rounded first, then doubled.
  static int32_t B(int32_t cd, int32_t cs) {
    return cd >= 128 ? 255 - 2 * Mul(255 - cs, 255 - cd) : 2 * Mul(cs, cd);
  }
};

// How an opaque destination mixes B in: each mode keeps its own rounding
// form, because they differ in the last bit.
enum TOpaqueMix { MIX_NORMAL, MIX_MULTIPLY, MIX_DIFFERENCE };

template <class F, TOpaqueMix mix>
static inline int32_t OpaqueChannel(int32_t cd, int32_t cs, int32_t cov) {
  if (mix == MIX_NORMAL) return Rnd(cs * cov + cd * (255 - cov));
  if (mix == MIX_MULTIPLY) return cd + Mul(Mul(cs, cd), cov) - Mul(cd, cov);
  return cd + Rnd((F::B(cd, cs) - cd) * cov);
}

template <class F, TOpaqueMix mix>
static void BlendOpaqueSeparable(const uint8_t* coverage, uint8_t* d, const uint8_t* s,
                                 int32_t count) {
  for (int32_t i = 0; i < count; i++, d += 4, s += 4) {
    const int32_t cov = coverage[i];
    if (cov == 0) continue;
    if (cov == 255) {
      for (int c = 0; c < 3; c++) d[c] = uint8_t(F::B(d[c], s[c]));
      continue;
    }
    for (int c = 0; c < 3; c++) d[c] = uint8_t(OpaqueChannel<F, mix>(d[c], s[c], cov));
  }
}

// A destination that is not fully opaque: the alpha is composited, and the
// blended colour B enters by the destination's alpha, the whole by the
// coverage over the resulting alpha (a truncating division). One form for
// every mode but normal, separable or not.
static inline void MixTransparent(uint8_t* d, const uint8_t* s, const int32_t b[3], int32_t cov,
                                  int32_t a) {
  const int32_t ar = 255 - Mul(255 - cov, 255 - a);
  for (int c = 0; c < 3; c++) {
    const int32_t cd = d[c], cs = s[c];
    d[c] = uint8_t(cd + ((cs - Mul(cs, a) + Mul(b[c], a) - cd) * cov) / ar);
  }
  d[3] = uint8_t(ar);
}

// The coverage of eight pixels from i: 0 or 255 when all eight have it, else
// -1 (also for a last group shorter than eight).
static inline int32_t GroupCoverage(const uint8_t* coverage, int32_t i, int32_t count) {
  if (count - i < 8) return -1;
  uint64_t bits;
  __builtin_memcpy(&bits, coverage + i, 8);
  return bits == 0 ? 0 : bits == ~uint64_t(0) ? 255 : -1;
}

// The transparent-destination loop of every mode but normal. Mode supplies
// Blend(d, s, b), and a separable one also the opaque-destination shortcut,
// which for it gives the same bytes as the general form at a = 255. At full
// destination opacity coverage 0 leaves a pixel as it is (a = Ad): groups of
// eight of it are stepped over.
template <class Mode>
static void BlendTransparentRun(const uint8_t* coverage, uint8_t* d, const uint8_t* s,
                                int32_t count, double destinationOpacity) {
  const int32_t od = OpacityByte(destinationOpacity);
  for (int32_t i = 0; i < count; i++, d += 4, s += 4) {
    if (od == 255 && (i & 7) == 0)
      while (GroupCoverage(coverage, i, count) == 0) i += 8, d += 32, s += 32;
    if (i >= count) break;
    const int32_t cov = coverage[i];
    const int32_t a = Mul(od, d[3]);
    if (cov == 0) {
      d[3] = uint8_t(a);
      continue;
    }
    if constexpr (Mode::kOpaqueShortcut) {
      if (a == 255) {
        Mode::Opaque(d, s, cov);
        continue;
      }
    }
    int32_t b[3];
    Mode::Blend(d, s, b);
    MixTransparent(d, s, b, cov, a);
  }
}

template <class F, TOpaqueMix mix>
struct TSeparable {
  static constexpr bool kOpaqueShortcut = true;
  static void Opaque(uint8_t* d, const uint8_t* s, int32_t cov) {
    for (int c = 0; c < 3; c++) d[c] = uint8_t(OpaqueChannel<F, mix>(d[c], s[c], cov));
  }
  static void Blend(const uint8_t* d, const uint8_t* s, int32_t b[3]) {
    for (int c = 0; c < 3; c++) b[c] = F::B(d[c], s[c]);
  }
};

// ---- the walk of the vector forms over an opaque destination ----

// Walks a run in groups of eight pixels: a stretch of groups all at coverage
// 0 is left alone, one all at 255 goes to `full` when there is one, and every
// other stretch goes whole to `mix`, which then needs no test per group.
static void WalkCoverage(const uint8_t* coverage, uint8_t* d, const uint8_t* s, int32_t count,
                         TBlendOpaqueKernel mix, TBlendOpaqueKernel full) {
  int32_t i = 0;
  while (i < count) {
    const int32_t kind = GroupCoverage(coverage, i, count);
    int32_t end = i + 8;
    while (end < count && GroupCoverage(coverage, end, count) == kind) end += 8;
    end = std::min(end, count);
    if (kind == 255 && full)
      full(coverage + i, d + 4 * i, s + 4 * i, end - i);
    else if (kind != 0)
      mix(coverage + i, d + 4 * i, s + 4 * i, end - i);
    i = end;
  }
}

// ---- normal: its own rules and vector forms for the opaque case ----

static void BlendOpaqueNormalPortable(const uint8_t* coverage, uint8_t* d, const uint8_t* s,
                                      int32_t count) {
  BlendOpaqueSeparable<TNormalB, MIX_NORMAL>(coverage, d, s, count);
}

#if BLEND_X86
// The vector forms work in 16-bit lanes, where t = Cs cov + Cd (255 - cov) is
// formed modulo 2^16 as (Cd 256 + 1) - Cd + (Cs - Cd) cov: the true value
// fits, so the wrap-around of the partial sums cancels. rnd(t) is then
// ((t + 1) 257) >> 16, equal to it for every t up to 65280. The alpha lanes
// get coverage 0, and rnd(Cd 255) = Cd, so the destination alpha comes back
// unchanged.
static inline __m128i MixNormal(__m128i dByte, __m128i sByte, __m128i cov, bool high) {
  const __m128i zero = _mm_setzero_si128(), oneByte = _mm_set1_epi8(1);
  const __m128i dd = high ? _mm_unpackhi_epi8(dByte, zero) : _mm_unpacklo_epi8(dByte, zero);
  const __m128i ss = high ? _mm_unpackhi_epi8(sByte, zero) : _mm_unpacklo_epi8(sByte, zero);
  const __m128i d256 = high ? _mm_unpackhi_epi8(oneByte, dByte) : _mm_unpacklo_epi8(oneByte, dByte);
  const __m128i t1 =
      _mm_add_epi16(_mm_sub_epi16(d256, dd), _mm_mullo_epi16(_mm_sub_epi16(ss, dd), cov));
  return _mm_mulhi_epu16(t1, _mm_set1_epi16(257));
}

static void BlendOpaqueNormalSse2(const uint8_t* coverage, uint8_t* d, const uint8_t* s,
                                  int32_t count) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i colourLanes = _mm_set1_epi32(0x00FFFFFF);
  int32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    uint32_t cov4;
    __builtin_memcpy(&cov4, coverage + i, 4);
    __m128i* out = reinterpret_cast<__m128i*>(d + 4 * i);
    const __m128i dv = _mm_loadu_si128(out);
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
    __m128i cov = _mm_cvtsi32_si128(int(cov4));
    cov = _mm_unpacklo_epi8(cov, cov);
    cov = _mm_and_si128(_mm_unpacklo_epi16(cov, cov), colourLanes);
    const __m128i lo = MixNormal(dv, sv, _mm_unpacklo_epi8(cov, zero), false);
    const __m128i hi = MixNormal(dv, sv, _mm_unpackhi_epi8(cov, zero), true);
    _mm_storeu_si128(out, _mm_packus_epi16(lo, hi));
  }
  BlendOpaqueNormalPortable(coverage + i, d + 4 * i, s + 4 * i, count - i);
}

// Eight pixels a step. A byte shuffle spreads the coverage bytes straight
// into the 16-bit lanes of the colour channels, in the order the in-lane
// unpacking of the pixels puts them (pixels 0, 1 | 4, 5 low; 2, 3 | 6, 7 high).
__attribute__((target("avx2"))) static void BlendOpaqueNormalAvx2(const uint8_t* coverage,
                                                                  uint8_t* d, const uint8_t* s,
                                                                  int32_t count) {
  const __m256i zero = _mm256_setzero_si256(), oneByte = _mm256_set1_epi8(1);
  const __m256i m257 = _mm256_set1_epi16(257);
  const __m256i spreadLow =
      _mm256_setr_epi8(0, -1, 0, -1, 0, -1, -1, -1, 1, -1, 1, -1, 1, -1, -1, -1, 4, -1, 4, -1, 4,
                       -1, -1, -1, 5, -1, 5, -1, 5, -1, -1, -1);
  const __m256i spreadHigh =
      _mm256_setr_epi8(2, -1, 2, -1, 2, -1, -1, -1, 3, -1, 3, -1, 3, -1, -1, -1, 6, -1, 6, -1, 6,
                       -1, -1, -1, 7, -1, 7, -1, 7, -1, -1, -1);
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t cov8;
    __builtin_memcpy(&cov8, coverage + i, 8);
    __m256i* out = reinterpret_cast<__m256i*>(d + 4 * i);
    const __m256i dv = _mm256_loadu_si256(out);
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * i));
    const __m256i cov = _mm256_set1_epi64x(int64_t(cov8));
    __m256i half[2];
    for (int h = 0; h < 2; h++) {
      const __m256i c = _mm256_shuffle_epi8(cov, h ? spreadHigh : spreadLow);
      const __m256i dd = h ? _mm256_unpackhi_epi8(dv, zero) : _mm256_unpacklo_epi8(dv, zero);
      const __m256i ss = h ? _mm256_unpackhi_epi8(sv, zero) : _mm256_unpacklo_epi8(sv, zero);
      const __m256i d256 =
          h ? _mm256_unpackhi_epi8(oneByte, dv) : _mm256_unpacklo_epi8(oneByte, dv);
      const __m256i t1 = _mm256_add_epi16(_mm256_sub_epi16(d256, dd),
                                          _mm256_mullo_epi16(_mm256_sub_epi16(ss, dd), c));
      half[h] = _mm256_mulhi_epu16(t1, m257);
    }
    _mm256_storeu_si256(out, _mm256_packus_epi16(half[0], half[1]));
  }
  // GCC leaves this out before a tail call, and the SSE code that runs next
  // (here and in the coverage step) would crawl on dirty upper halves.
  _mm256_zeroupper();
  BlendOpaqueNormalSse2(coverage + i, d + 4 * i, s + 4 * i, count - i);
}
#endif

// Coverage 255 everywhere: the source colour, the destination alpha.
static void CopySourceColour(const uint8_t*, uint8_t* d, const uint8_t* s, int32_t count) {
  for (int32_t i = 0; i < count; i++, d += 4, s += 4) d[0] = s[0], d[1] = s[1], d[2] = s[2];
}

// The widest form of the opaque normal mix the processor level allows.
static TBlendOpaqueKernel NormalMixKernel() {
#if BLEND_X86
  const int32_t level = CpuLevel();
  if (level >= CPU_LEVEL_AVX2) return BlendOpaqueNormalAvx2;
  if (level >= CPU_LEVEL_SSE2) return BlendOpaqueNormalSse2;
#endif
  return BlendOpaqueNormalPortable;
}

static void BlendOpaqueNormal(const uint8_t* coverage, uint8_t* d, const uint8_t* s,
                              int32_t count) {
  WalkCoverage(coverage, d, s, count, NormalMixKernel(), CopySourceColour);
}

static void BlendTransparentNormalPixels(const uint8_t* coverage, uint8_t* d, const uint8_t* s,
                                         int32_t count, int32_t od) {
  for (int32_t i = 0; i < count; i++, d += 4, s += 4) {
    const int32_t cov = coverage[i];
    const int32_t a = Mul(od, d[3]);
    if (cov == 255 || a == 0) {
      // A pixel that ends fully transparent takes the source's colour.
      d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = uint8_t(cov);
    } else if (cov == 0) {
      d[3] = uint8_t(a);
    } else if (a == 255) {
      for (int c = 0; c < 3; c++) d[c] = uint8_t(Rnd(d[c] * (255 - cov) + s[c] * cov));
    } else {
      const int32_t ar = 255 - Mul(255 - cov, 255 - a);
      for (int c = 0; c < 3; c++) d[c] = uint8_t((Mul(d[c], a) * (255 - cov) + s[c] * cov) / ar);
      d[3] = uint8_t(ar);
    }
  }
}

// The alphas of the eight pixels from d: 255 when all are opaque, 0 when all
// are empty, else -1.
static inline int32_t GroupAlpha(const uint8_t* d) {
  uint64_t w[4];
  __builtin_memcpy(w, d, 32);
  constexpr uint64_t alpha = 0xFF000000FF000000ull;
  if ((w[0] & w[1] & w[2] & w[3] & alpha) == alpha) return 255;
  if (((w[0] | w[1] | w[2] | w[3]) & alpha) == 0) return 0;
  return -1;
}

// How a group of eight pixels is blended at full destination opacity.
enum TTransparentGroup { GROUP_KEEP, GROUP_SOURCE, GROUP_OPAQUE_MIX, GROUP_ONTO_EMPTY, GROUP_EACH };

static inline TTransparentGroup ClassifyGroup(const uint8_t* coverage, const uint8_t* d, int32_t i,
                                              int32_t count) {
  if (count - i < 8) return GROUP_EACH;
  const int32_t kind = GroupCoverage(coverage, i, count);
  if (kind == 255) return GROUP_SOURCE;
  const int32_t alpha = GroupAlpha(d + 4 * i);
  if (alpha == 255) return kind == 0 ? GROUP_KEEP : GROUP_OPAQUE_MIX;
  return alpha == 0 ? GROUP_ONTO_EMPTY : GROUP_EACH;
}

// At full destination opacity (a = Ad) the rules give, exactly: coverage 255
// gives the source colour at alpha 255; an empty pixel takes the source
// colour at the coverage's alpha; over an opaque pixel, the mix of an opaque
// destination with its alpha kept, which at coverage 0 leaves it as it is.
// So stretches of groups of eight of one such kind go whole to a copy or the
// vector mix, and only the rest is worked pixel by pixel.
static void BlendTransparentNormal(const uint8_t* coverage, uint8_t* d, const uint8_t* s,
                                   int32_t count, double destinationOpacity) {
  const int32_t od = OpacityByte(destinationOpacity);
  if (od != 255) {
    BlendTransparentNormalPixels(coverage, d, s, count, od);
    return;
  }
  const TBlendOpaqueKernel mix = NormalMixKernel();
  int32_t i = 0;
  while (i < count) {
    const TTransparentGroup kind = ClassifyGroup(coverage, d, i, count);
    int32_t end = std::min(i + 8, count);
    while (end < count && ClassifyGroup(coverage, d, end, count) == kind) end += 8;
    end = std::min(end, count);
    const int32_t n = end - i;
    uint8_t* dd = d + 4 * i;
    const uint8_t* ss = s + 4 * i;
    if (kind == GROUP_SOURCE || kind == GROUP_ONTO_EMPTY) {
      for (int32_t k = 0; k < n; k++) {
        uint32_t word;
        __builtin_memcpy(&word, ss + 4 * k, 4);
        word = (word & 0x00FFFFFFu) | uint32_t(coverage[i + k]) << 24;
        __builtin_memcpy(dd + 4 * k, &word, 4);
      }
    } else if (kind == GROUP_OPAQUE_MIX) {
      mix(coverage + i, dd, ss, n);
    } else if (kind == GROUP_EACH) {
      BlendTransparentNormalPixels(coverage + i, dd, ss, n, od);
    }
    i = end;
  }
}

// ---- color and hue ----

static void ClipColor(int32_t c[3]) {
  const int32_t l = BlendLum(c[0], c[1], c[2]);
  const int32_t n = std::min({c[0], c[1], c[2]});
  const int32_t x = std::max({c[0], c[1], c[2]});
  if (n < 0)
    for (int k = 0; k < 3; k++) c[k] = l + (c[k] - l) * l / (l - n);
  if (x > 255)
    for (int k = 0; k < 3; k++) c[k] = l + (c[k] - l) * (255 - l) / (x - l);
}

// Ties: the maximum is found testing R, then G, then B; of the two others
// the one that follows the maximum in the order R, G, B, R is tested first
// for the minimum.
static void SetSat(const int32_t src[3], int32_t s, int32_t out[3]) {
  int mx = 0;
  if (src[1] > src[mx]) mx = 1;
  if (src[2] > src[mx]) mx = 2;
  const int first = (mx + 1) % 3, second = (mx + 2) % 3;
  const int mn = src[first] <= src[second] ? first : second;
  const int mid = mn == first ? second : first;
  if (src[mx] == src[mn]) {
    out[0] = out[1] = out[2] = 0;
    return;
  }
  out[mx] = s;
  out[mn] = 0;
  out[mid] = (src[mid] - src[mn]) * s / (src[mx] - src[mn]);
}

void BlendColorOrHue(int32_t mode, const int32_t destination[3], const int32_t source[3],
                     int32_t result[3]) {
  int32_t c[3] = {source[0], source[1], source[2]};
  if (mode == BLEND_HUE) {
    const int32_t sat = std::max({destination[0], destination[1], destination[2]}) -
                        std::min({destination[0], destination[1], destination[2]});
    SetSat(source, sat, c);
  }
  const int32_t k =
      BlendLum(destination[0], destination[1], destination[2]) - BlendLum(c[0], c[1], c[2]);
  for (int i = 0; i < 3; i++) c[i] += k;
  ClipColor(c);
  for (int i = 0; i < 3; i++) result[i] = c[i];
}

template <int32_t mode>
static void BlendOpaqueNonSeparablePortable(const uint8_t* coverage, uint8_t* d, const uint8_t* s,
                                            int32_t count) {
  for (int32_t i = 0; i < count; i++, d += 4, s += 4) {
    const int32_t cov = coverage[i];
    if (cov == 0) continue;
    const int32_t dc[3] = {d[0], d[1], d[2]}, sc[3] = {s[0], s[1], s[2]};
    int32_t b[3];
    BlendColorOrHue(mode, dc, sc, b);
    for (int c = 0; c < 3; c++) d[c] = uint8_t(dc[c] + Mul(cov, b[c]) - Mul(dc[c], cov));
  }
}

#if BLEND_X86
// Color and hue four pixels at a time, one channel of four pixels to a
// register of 32-bit lanes, without a branch: the scalar form's branches on
// random colours cost more than its arithmetic.
//  - Every value multiplied or ordered stays within -32768..32767, so
//    pmaddwd against a factor in 0..32767 (high half 0) is a full signed
//    product, and the 16-bit min/max instructions order the sign-extended
//    lanes correctly.
//  - The truncating divisions go through float: |numerator| < 2^23, so the
//    quotient, rounded in any mode, cannot reach an integer it did not
//    equal, and cvttps truncates toward zero like C++.
struct TChannels4 {
  __m128i c[3];
};

static inline TChannels4 SplitChannels(__m128i pixels) {
  const __m128i byte = _mm_set1_epi32(0xFF);
  return {{_mm_and_si128(pixels, byte), _mm_and_si128(_mm_srli_epi32(pixels, 8), byte),
           _mm_and_si128(_mm_srli_epi32(pixels, 16), byte)}};
}
static inline __m128i Product4(__m128i value, __m128i factor) {
  return _mm_madd_epi16(value, factor);
}
static inline __m128i Rnd4(__m128i t) {
  return _mm_srai_epi32(_mm_add_epi32(_mm_add_epi32(t, _mm_srai_epi32(t, 8)), _mm_set1_epi32(1)),
                        8);
}
static inline __m128i TruncDiv4(__m128i numerator, __m128i divisor) {
  return _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(numerator), _mm_cvtepi32_ps(divisor)));
}
static inline __m128i Select4(__m128i mask, __m128i ifSet, __m128i ifClear) {
  return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
}
static inline __m128i Min4(const TChannels4& v) {
  return _mm_min_epi16(_mm_min_epi16(v.c[0], v.c[1]), v.c[2]);
}
static inline __m128i Max4(const TChannels4& v) {
  return _mm_max_epi16(_mm_max_epi16(v.c[0], v.c[1]), v.c[2]);
}
static inline __m128i Lum4(const TChannels4& v) {
  const __m128i sum = _mm_add_epi32(
      _mm_add_epi32(Product4(v.c[0], _mm_set1_epi32(77)), Product4(v.c[1], _mm_set1_epi32(151))),
      Product4(v.c[2], _mm_set1_epi32(28)));
  return _mm_srai_epi32(sum, 8);
}

// BlendColorOrHue for four pixels, in the same steps with two shortcuts that
// give the same numbers:
//  - SetSat as one formula per channel, (S - min) sat / (max - min): it gives
//    sat on the maximum and 0 on the minimum whichever of two tied channels
//    the scalar form picks, and 0 everywhere for a grey.
//  - Lum(C + k) = Lum(C) + k since the weights sum to 256, so ClipColor's
//    luminosity is the destination's. Its two steps never both apply: C spans
//    at most 255 (the source's span, or the destination's saturation), so a
//    channel below 0 leaves every channel below 255; one division serves.
template <int32_t mode>
static inline TChannels4 ColorOrHue4(const TChannels4& d, const TChannels4& s) {
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi32(1);
  TChannels4 c = s;
  if (mode == BLEND_HUE) {
    const __m128i sat = _mm_sub_epi32(Max4(d), Min4(d));
    const __m128i low = Min4(s);
    const __m128i span = _mm_max_epi16(_mm_sub_epi32(Max4(s), low), one);
    for (__m128i& v : c.c) v = TruncDiv4(Product4(_mm_sub_epi32(v, low), sat), span);
  }
  const __m128i l = Lum4(d);
  const __m128i k = _mm_sub_epi32(l, Lum4(c));
  for (__m128i& v : c.c) v = _mm_add_epi32(v, k);
  const __m128i n = Min4(c), x = Max4(c);
  const __m128i below = _mm_cmplt_epi32(n, zero);
  const __m128i above = _mm_cmpgt_epi32(x, _mm_set1_epi32(255));
  const __m128i factor = Select4(below, l, _mm_sub_epi32(_mm_set1_epi32(255), l));
  const __m128i divisor =
      Select4(below, _mm_sub_epi32(l, n), Select4(above, _mm_sub_epi32(x, l), one));
  const __m128i clip = _mm_or_si128(below, above);
  for (__m128i& v : c.c) {
    const __m128i q = TruncDiv4(Product4(_mm_sub_epi32(v, l), factor), divisor);
    v = Select4(clip, _mm_add_epi32(l, q), v);
  }
  return c;
}

template <int32_t mode>
static void BlendOpaqueNonSeparableSse2(const uint8_t* coverage, uint8_t* d, const uint8_t* s,
                                        int32_t count) {
  const __m128i zero = _mm_setzero_si128(), byte = _mm_set1_epi32(0xFF);
  int32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    uint32_t cov4;
    __builtin_memcpy(&cov4, coverage + i, 4);
    __m128i* out = reinterpret_cast<__m128i*>(d + 4 * i);
    const __m128i dv = _mm_loadu_si128(out);
    const TChannels4 dc = SplitChannels(dv);
    const TChannels4 b = ColorOrHue4<mode>(
        dc, SplitChannels(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i))));
    const __m128i cov =
        _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(cov4)), zero), zero);
    __m128i result = _mm_andnot_si128(_mm_set1_epi32(0x00FFFFFF), dv);
    for (int c = 0; c < 3; c++) {
      const __m128i v = _mm_sub_epi32(_mm_add_epi32(dc.c[c], Rnd4(Product4(b.c[c], cov))),
                                      Rnd4(Product4(dc.c[c], cov)));
      result = _mm_or_si128(result, _mm_slli_epi32(_mm_and_si128(v, byte), 8 * c));
    }
    _mm_storeu_si128(out, result);
  }
  BlendOpaqueNonSeparablePortable<mode>(coverage + i, d + 4 * i, s + 4 * i, count - i);
}
#endif

template <int32_t mode>
static void BlendOpaqueNonSeparable(const uint8_t* coverage, uint8_t* d, const uint8_t* s,
                                    int32_t count) {
#if BLEND_X86
  if (CpuLevel() >= CPU_LEVEL_SSE2)
    return WalkCoverage(coverage, d, s, count, BlendOpaqueNonSeparableSse2<mode>, nullptr);
#endif
  BlendOpaqueNonSeparablePortable<mode>(coverage, d, s, count);
}

template <int32_t mode>
struct TNonSeparable {
  static constexpr bool kOpaqueShortcut = false;
  static void Blend(const uint8_t* d, const uint8_t* s, int32_t b[3]) {
    const int32_t dc[3] = {d[0], d[1], d[2]}, sc[3] = {s[0], s[1], s[2]};
    BlendColorOrHue(mode, dc, sc, b);
  }
};

#define SEPARABLE(F, mix) BlendOpaqueSeparable<F, mix>, BlendTransparentRun<TSeparable<F, mix>>

const TBlendMode BlendModeTable[BlendModeCount] = {
    {BLEND_NORMAL, "normal", "norm", BlendOpaqueNormal, BlendTransparentNormal},
    {BLEND_MULTIPLY, "multiply", "mul ", SEPARABLE(TMultiplyB, MIX_MULTIPLY)},
    {BLEND_LINEAR_BURN, "linear burn", "lbrn", SEPARABLE(TLinearBurnB, MIX_DIFFERENCE)},
    {BLEND_SCREEN, "screen", "scrn", SEPARABLE(TScreenB, MIX_DIFFERENCE)},
    {BLEND_LINEAR_DODGE, "linear dodge", "lddg", SEPARABLE(TLinearDodgeB, MIX_DIFFERENCE)},
    {BLEND_OVERLAY, "overlay", "over", SEPARABLE(TOverlayB, MIX_DIFFERENCE)},
    {BLEND_COLOR, "color", "colr", BlendOpaqueNonSeparable<BLEND_COLOR>,
     BlendTransparentRun<TNonSeparable<BLEND_COLOR>>},
    {BLEND_HUE, "hue", "hue ", BlendOpaqueNonSeparable<BLEND_HUE>,
     BlendTransparentRun<TNonSeparable<BLEND_HUE>>},
    {BLEND_DARKEN, "darken", "dark", SEPARABLE(TDarkenB, MIX_DIFFERENCE)},
    {BLEND_LIGHTEN, "lighten", "lite", SEPARABLE(TLightenB, MIX_DIFFERENCE)},
};

#undef SEPARABLE

const TBlendMode* FindBlendMode(int32_t id) {
  for (const TBlendMode& m : BlendModeTable)
    if (m.id == id) return &m;
  return nullptr;
}
