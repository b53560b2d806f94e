/*
 * Validates the pixmaps of a tile blend, writes one coverage byte per pixel into the caller's
 * scratch, then looks up the mode and runs its opaque or transparent kernel over width x height
 * pixels. Both public entry points share this path and differ in the kernel they select. The
 * function pointers start out on stubs that raise an error, so they must be assigned before
 * compositing. The single-pixel blend is separate: it uses neither the coverage nor the tile
 * kernels, working in bytes for colour and hue and in doubles for the other modes.
 */
#include "raster/blend_entry_points.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/runtime_error.h"
#include "raster/blend_modes.h"
#include "raster/cpu_level.h"
#include "raster/opacity_byte.h"
#include "raster/pixel_math.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

static inline int32_t Mul(int32_t x, int32_t y) {
  return Div255Signed(x * y);
}

static void BlendOpaqueStub(const TPixmapRef&, const TPixmapRef&, double, const TPixmapRef&, double,
                            const TPixmapRef&, const TPixmapRef&, double, int32_t) {
  RuntimeError("F:BlendOpaqueFunc not set!");
}
static void BlendTransparentStub(const TPixmapRef&, const TPixmapRef&, double, const TPixmapRef&,
                                 double, const TPixmapRef&, const TPixmapRef&, double, int32_t) {
  RuntimeError("F:BlendTransparentFunc not set!");
}

// Initialised with function addresses, so even a call made before the entry points are installed
// reaches a stub and its message, not a null pointer.
TBlendFunc BlendOpaqueFunc = BlendOpaqueStub;
TBlendFunc BlendTransparentFunc = BlendTransparentStub;

// Alpha is the fourth byte of each RGBA pixel.
void CoverageFromAlpha(uint8_t* coverage, const uint8_t* source, int32_t count) {
  for (int32_t i = 0; i < count; i++) coverage[i] = source[4 * i + 3];
}

void CoverageFromAlphaScaled(uint8_t* coverage, const uint8_t* source, int32_t opacityByte,
                             int32_t count) {
  // Shared by both loops: the vector loop stops at a multiple of sixteen and the scalar loop
  // finishes from there. For 35 pixels that is 32 and then 3; without SSE2 the scalar loop does
  // all 35.
  int32_t i = 0;
#if defined(__SSE2__)
  // Alphas in 16-bit lanes, sixteen a step: the product of two bytes fits,
  // and q(t) = ((t + 1) 257) >> 16 for every such product.
  const __m128i ob = _mm_set1_epi16(int16_t(opacityByte)), one = _mm_set1_epi16(1),
                m257 = _mm_set1_epi16(257);
  if (CpuLevel() >= CPU_LEVEL_SSE2)
    for (; i + 16 <= count; i += 16) {
      __m128i q[2];
      for (int h = 0; h < 2; h++) {
        // Each half covers eight pixels in two loads of four; the shift by 24 leaves just the
        // alpha in each 32-bit lane.
        const __m128i* p = reinterpret_cast<const __m128i*>(source + 4 * i) + 2 * h;
        const __m128i a = _mm_srli_epi32(_mm_loadu_si128(p), 24);
        const __m128i b = _mm_srli_epi32(_mm_loadu_si128(p + 1), 24);
        const __m128i t = _mm_mullo_epi16(_mm_packs_epi32(a, b), ob);
        // The high multiply must be unsigned, since t + 1 can reach 65026, beyond a signed 16-bit
        // lane. Alpha 200 at opacity byte 128 gives t = 25600, and 25601 x 257 >> 16 = 100.
        q[h] = _mm_mulhi_epu16(_mm_add_epi16(t, one), m257);
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(coverage + i), _mm_packus_epi16(q[0], q[1]));
    }
#endif
  for (; i < count; i++) coverage[i] = uint8_t(Mul(opacityByte, source[4 * i + 3]));
}

// Mask 0 leaves the coverage as it is and mask 255 removes it. Coverage 100 under mask 51 becomes
// 100 x 204 / 255 = 80.
void CoverageTimesInverseMask(uint8_t* coverage, const uint8_t* mask, int32_t count) {
  for (int32_t i = 0; i < count; i++) coverage[i] = uint8_t(Mul(coverage[i], 255 - mask[i]));
}

// Without the clamp a negative difference would wrap in the byte cast: coverage 50 less 80 is -30,
// which would be stored as 226, nearly full coverage.
void SubtractMaskFromCoverage(uint8_t* coverage, const uint8_t* mask, int32_t strengthByte,
                              int32_t count) {
  for (int32_t i = 0; i < count; i++)
    coverage[i] = uint8_t(std::max(0, coverage[i] - Div255Signed(strengthByte * mask[i])));
}

// The first step overwrites every byte, so the scratch needs no clearing. Mask must precede
// texture because scaling and subtracting do not commute: coverage 100, mask 51 and a texture
// amount of 20 give 80 - 20 = 60, while the reverse order would give 64.
void BuildBlendCoverage(uint8_t* coverage, const uint8_t* source, int32_t opacityByte,
                        const uint8_t* mask, const uint8_t* texture, int32_t strengthByte,
                        int32_t count) {
  if (opacityByte == 255)
    CoverageFromAlpha(coverage, source, count);
  else
    CoverageFromAlphaScaled(coverage, source, opacityByte, count);
  if (mask) CoverageTimesInverseMask(coverage, mask, count);
  if (texture) SubtractMaskFromCoverage(coverage, texture, strengthByte, count);
}

// The callers pass tile pixmaps of one size with contiguous rows; anything
// else would make the one-run walk read or write outside a pixmap.
static void CheckRun(const char* function, const char* role, const TPixmapRef& p, int32_t format,
                     int32_t width, int32_t height) {
  const int bpp = format == PF_A8 ? 1 : 4;
  // The pitch is not tested for a single row, where no step to a next row is taken.
  if (!p || !p->pixels || p->format != format || p->width != width || p->height != height ||
      (height > 1 && p->pitch != width * bpp))
    RuntimeError(std::string(function) + " " + role + " size/format<>Coverage!");
}

static void BlendPixmaps(const char* function, const TPixmapRef& coverage,
                         const TPixmapRef& destination, double destinationOpacity,
                         const TPixmapRef& source, double opacity, const TPixmapRef& mask,
                         const TPixmapRef& texture, double textureStrength, int32_t mode,
                         bool transparent) {
  // Coverage is checked first because its width and height are the size the other pixmaps are
  // compared with.
  if (!coverage || !coverage->pixels || coverage->format != PF_A8)
    RuntimeError(std::string(function) + " Coverage.format<>PF_A8!");
  // The test below multiplies in 64 bits, since a 65536 x 65536 size would overflow int32. Passing
  // it also keeps the int32 product n in range.
  const int32_t w = coverage->width, h = coverage->height;
  // The kernels index four-byte pixels with int32 offsets.
  if (int64_t(w) * h > INT32_MAX / 4) RuntimeError(std::string(function) + " Coverage too large!");
  if (h > 1 && coverage->pitch != w)
    RuntimeError(std::string(function) + " Coverage.pitch<>width!");
  CheckRun(function, "Destination", destination, PF_RGBA8888, w, h);
  CheckRun(function, "Source", source, PF_RGBA8888, w, h);
  if (mask) CheckRun(function, "Mask", mask, PF_A8, w, h);
  if (texture) CheckRun(function, "Texture", texture, PF_A8, w, h);
  const int32_t n = w * h;
  const int32_t opacityByte = OpacityByte(opacity);
  const int32_t strengthByte = OpacityByte(textureStrength);
  BuildBlendCoverage(coverage->pixels, source->pixels, opacityByte, mask ? mask->pixels : nullptr,
                     texture ? texture->pixels : nullptr, strengthByte, n);
  // The lookup follows the coverage build, so an unknown mode has already overwritten the scratch
  // but leaves the destination untouched.
  const TBlendMode* m = FindBlendMode(mode);
  if (!m) return;
  // Only the transparent kernel receives destinationOpacity; an opaque blend ignores it.
  if (transparent)
    m->transparent(coverage->pixels, destination->pixels, source->pixels, n, destinationOpacity);
  else
    m->opaque(coverage->pixels, destination->pixels, source->pixels, n);
}

void BlendPixmapsOpaque(const TPixmapRef& coverage, const TPixmapRef& destination,
                        double destinationOpacity, const TPixmapRef& source, double opacity,
                        const TPixmapRef& mask, const TPixmapRef& texture, double textureStrength,
                        int32_t mode) {
  BlendPixmaps("F:BlendPixmapsOpaque", coverage, destination, destinationOpacity, source, opacity,
               mask, texture, textureStrength, mode, false);
}

void BlendPixmapsTransparent(const TPixmapRef& coverage, const TPixmapRef& destination,
                             double destinationOpacity, const TPixmapRef& source, double opacity,
                             const TPixmapRef& mask, const TPixmapRef& texture,
                             double textureStrength, int32_t mode) {
  BlendPixmaps("F:BlendPixmapsTransparent", coverage, destination, destinationOpacity, source,
               opacity, mask, texture, textureStrength, mode, true);
}

int32_t IsBlendModeSupported(int32_t mode) {
  return FindBlendMode(mode) ? 1 : 0;
}

// The separable modes' B in the single-pixel blend: real multiply, integer
// divisions elsewhere, as colour picking has always computed it.
static double PixelB(int32_t mode, int32_t cd, int32_t cs) {
  // cd is the destination channel and cs the source channel. Overlay branches on the destination:
  // with cs = 100, cd = 100 gives 20000 / 255 = 78, and cd = 200 gives 255 - 17050 / 255 = 189.
  switch (mode) {
    case BLEND_MULTIPLY:
      return double(cd) * cs / 255;
    case BLEND_LINEAR_BURN:
      return std::max(0, cs + cd - 255);
    case BLEND_LINEAR_DODGE:
      return std::min(255, cs + cd);
    case BLEND_SCREEN:
      return cd + cs - (cd * cs) / 255;
    case BLEND_OVERLAY:
      return cd >= 128 ? 255 - (2 * (255 - cs) * (255 - cd)) / 255 : (2 * cd * cs) / 255;
    case BLEND_DARKEN:
      return std::min(cd, cs);
    case BLEND_LIGHTEN:
      return std::max(cd, cs);
  }
  return 0;
}

void BlendPixelRGBA(int32_t& R, int32_t& G, int32_t& B, int32_t& A, double destinationOpacity,
                    int32_t Rs, int32_t Gs, int32_t Bs, int32_t As, double opacity, int32_t mode) {
  int32_t* d[3] = {&R, &G, &B};
  const int32_t s[3] = {Rs, Gs, Bs};
  if (mode == BLEND_COLOR || mode == BLEND_HUE) {
    const int32_t ob = int32_t(opacity * 255), db = int32_t(destinationOpacity * 255);
    // v and j are the effective source and destination alphas, and dd is their union: 128 over 128
    // gives 255 - 63 = 192.
    const int32_t v = Mul(As, ob), j = Mul(db, A);
    const int32_t dd = 255 - Mul(255 - v, 255 - j);
    if (dd > 0) {
      // Copied first because d points at R, G and B, which the loop overwrites while the formula
      // still needs the old values.
      const int32_t dc[3] = {R, G, B};
      int32_t b[3];
      BlendColorOrHue(mode, dc, s, b);
      // With j = 0, dd equals v and the result is the source colour. With j = 255 the source terms
      // cancel and the channel moves from dc towards b by v / 255.
      for (int c = 0; c < 3; c++)
        *d[c] = dc[c] + (v * (s[c] + Mul(j, b[c]) - Mul(s[c], j) - dc[c])) / dd;
    }
    A = dd;
    return;
  }
  // Comes after the colour and hue branch, which therefore does not depend on this lookup. An
  // unsupported mode leaves the pixel unchanged.
  if (!IsBlendModeSupported(mode)) return;
  // Effective alphas on a 0..255 scale, kept real so that rounding happens once, at the final
  // casts.
  const double q = As * opacity, p = A * destinationOpacity;
  const double l = 255 - (255 - q) * (255 - p) / 255;
  if (l <= 0) {
    // Both alphas 0: nothing to divide by, and nothing visible either.
    R = G = B = A = 0;
    return;
  }
  // Dividing by l keeps the stored colour unpremultiplied. In normal mode, q = 127.5 and p = 255
  // with source 200 over 100 give 100 + 50 = 150. In the other modes p mixes the source with
  // PixelB, so over an empty destination the source colour comes through unblended.
  for (int c = 0; c < 3; c++) {
    const int32_t cd = *d[c], cs = s[c];
    if (mode == BLEND_NORMAL)
      *d[c] = int32_t(q * cs / l + p * cd * ((255 - q) / l) / 255);
    else
      *d[c] = int32_t(cd * (1 - q / l) +
                      (q / l) * (cs * (255 - p) / 255 + (p / 255) * PixelB(mode, cd, cs)));
  }
  // Truncated, not rounded: two alphas of 127.5 give 191.25, stored as 191.
  A = int32_t(l);
}
