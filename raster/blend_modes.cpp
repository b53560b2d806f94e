#include "raster/blend_modes.h"

#include <algorithm>

#include "raster/opacity_byte.h"
#include "raster/pixel_math.h"

#if defined(__SSE2__)
#include <emmintrin.h>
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

// The transparent-destination loop of every mode but normal. Mode supplies
// Blend(d, s, b), and a separable one also the opaque-destination shortcut,
// which for it gives the same bytes as the general form at a = 255.
template <class Mode>
static void BlendTransparentRun(const uint8_t* coverage, uint8_t* d, const uint8_t* s,
                                int32_t count, double destinationOpacity) {
  const int32_t od = OpacityByte(destinationOpacity);
  for (int32_t i = 0; i < count; i++, d += 4, s += 4) {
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

// ---- normal: its own rules and a vector form for the opaque case ----

static void BlendOpaqueNormalScalar(const uint8_t* coverage, uint8_t* d, const uint8_t* s,
                                    int32_t count) {
  BlendOpaqueSeparable<TNormalB, MIX_NORMAL>(coverage, d, s, count);
}

#if defined(__SSE2__)
// Four pixels at a time in 16-bit lanes. The alpha lanes get coverage 0, and
// rnd(Cd x 255) = Cd, so the destination alpha comes back unchanged; cov = 0
// and cov = 255 need no branch since the formula gives Cd and Cs exactly.
static void BlendOpaqueNormal(const uint8_t* coverage, uint8_t* d, const uint8_t* s,
                              int32_t count) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i colourLanes = _mm_set1_epi32(0x00FFFFFF);
  const __m128i c255 = _mm_set1_epi16(255);
  const __m128i one = _mm_set1_epi16(1);
  int32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    uint32_t cov4;
    __builtin_memcpy(&cov4, coverage + i, 4);
    if (cov4 == 0) continue;
    __m128i cov = _mm_cvtsi32_si128(int(cov4));
    cov = _mm_unpacklo_epi8(cov, cov);
    cov = _mm_unpacklo_epi16(cov, cov);
    cov = _mm_and_si128(cov, colourLanes);
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * i));
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
    __m128i half[2];
    for (int h = 0; h < 2; h++) {
      const __m128i c = h ? _mm_unpackhi_epi8(cov, zero) : _mm_unpacklo_epi8(cov, zero);
      const __m128i dd = h ? _mm_unpackhi_epi8(dv, zero) : _mm_unpacklo_epi8(dv, zero);
      const __m128i ss = h ? _mm_unpackhi_epi8(sv, zero) : _mm_unpacklo_epi8(sv, zero);
      __m128i t =
          _mm_add_epi16(_mm_mullo_epi16(ss, c), _mm_mullo_epi16(dd, _mm_sub_epi16(c255, c)));
      t = _mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), one);
      half[h] = _mm_srli_epi16(t, 8);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), _mm_packus_epi16(half[0], half[1]));
  }
  BlendOpaqueNormalScalar(coverage + i, d + 4 * i, s + 4 * i, count - i);
}
#else
static void BlendOpaqueNormal(const uint8_t* coverage, uint8_t* d, const uint8_t* s,
                              int32_t count) {
  BlendOpaqueNormalScalar(coverage, d, s, count);
}
#endif

static void BlendTransparentNormal(const uint8_t* coverage, uint8_t* d, const uint8_t* s,
                                   int32_t count, double destinationOpacity) {
  const int32_t od = OpacityByte(destinationOpacity);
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
static void BlendOpaqueNonSeparable(const uint8_t* coverage, uint8_t* d, const uint8_t* s,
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
