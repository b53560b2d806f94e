/*
 * Recolours, erases and blends a pixmap in place, pixel by pixel, under a second pixmap read from
 * the same top-left positions. An operation first leaves quietly when its destination has no
 * pixels, then picks a branch by format, and CheckCovers raises an error before a second pixmap
 * too small for the destination is read. The walkers then apply a small function to each pixel,
 * with OverPixel doing the colour-over-colour arithmetic. AlphaPaste and AlphaPasteOntoClear also
 * have SSE2 paths, which must give the same bytes as their scalar loops.
 */
#include "raster/same_size_operations.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/runtime_error.h"
#include "raster/compositor_pastes.h"
#include "raster/cpu_level.h"
#include "raster/opacity_byte.h"
#include "raster/pixel_math.h"
#include "raster/pixmap_utilities.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Null until InitRasterCompositing fills it, unless a writer was installed before that.
std::shared_ptr<TPixmapsSameSizeWriteOptimized> SameSizePixmapsWriter;

// Every format but PF_A8 counts as four bytes, so callers must rule out other pixel sizes first,
// as EraseWithAlphaPixels does.
static int BytesOf(int32_t format) {
  return format == PF_A8 ? 1 : 4;
}

// An allocation that ran out of memory yields a pixmap object with null pixels, so testing the
// pointer alone is not enough.
static bool Usable(const TPixmapRef& p) {
  return p && p->pixels;
}

// The second pixmap is read at the first one's positions.
static void CheckCovers(const char* op, const char* role, const TPixmapRef& first,
                        const TPixmapRef& other) {
  // A larger second pixmap is accepted and its extra columns and rows are ignored. A null one, or
  // one without pixels, raises the same error as one that is too small.
  if (!Usable(other) || other->width < first->width || other->height < first->height)
    RuntimeError(std::string(op) + " " + role + " size<Pixmap size!");
}

// Calls f(pixel of p, pixel of q) for every pixel of p. The sizes are read
// once: a byte written through a pixel pointer could otherwise be taken to
// change them.
template <class F>
static void WalkPair(const TPixmap& p, int pBytes, const TPixmap& q, int qBytes, F f) {
  const int32_t width = p.width, height = p.height;
  uint8_t* const pixels = p.pixels;
  const uint8_t* const other = q.pixels;
  const int64_t pitch = p.pitch, otherPitch = q.pitch;
  for (int32_t y = 0; y < height; y++) {
    // Each row is found through the pitch because rows may end in padding: an A8 row 3 pixels wide
    // takes 4 bytes. The 64-bit pitch keeps the product from overflowing on big pixmaps.
    uint8_t* a = pixels + y * pitch;
    const uint8_t* b = other + y * otherPitch;
    for (int32_t x = 0; x < width; x++, a += pBytes, b += qBytes) f(a, b);
  }
}

template <class F>
static void WalkOne(const TPixmap& p, int bytes, F f) {
  const int32_t width = p.width, height = p.height;
  uint8_t* const pixels = p.pixels;
  const int64_t pitch = p.pitch;
  for (int32_t y = 0; y < height; y++) {
    uint8_t* a = pixels + y * pitch;
    for (int32_t x = 0; x < width; x++, a += bytes) f(a);
  }
}

int32_t TPixmapsSameSizeWrite::Colorize(const TPixmapRef& Pixmap, int32_t color,
                                        int32_t lockedTransparency) {
  if (!Usable(Pixmap)) return 0;
  uint32_t rgb[3];
  ColorBytes(color, rgb);
  if (Pixmap->format == PF_RGBA8888) {
    // With the lock set, transparent pixels receive the colour as well but stay invisible, since
    // their alpha is left alone. Without it the whole pixmap becomes opaque.
    const bool lock = lockedTransparency != 0;
    WalkOne(*Pixmap, 4, [&](uint8_t* p) {
      p[0] = uint8_t(rgb[0]), p[1] = uint8_t(rgb[1]), p[2] = uint8_t(rgb[2]);
      if (!lock) p[3] = 255;
    });
  } else if (Pixmap->format == PF_A8) {
    WalkOne(*Pixmap, 1, [&](uint8_t* p) { *p = uint8_t(rgb[0]); });
  }
  return 0;
}

int32_t TPixmapsSameSizeWriteOptimized::ColorizeSelection(const TPixmapRef& Pixmap, int32_t color,
                                                          const TPixmapRef& mask,
                                                          int32_t lockedTransparency) {
  if (!Usable(Pixmap)) return 0;
  const int32_t f = Pixmap->format;
  if (f != PF_RGBA8888 && f != PF_A8) return 0;
  CheckCovers("PixmapsSameSizeWriteOptimized/ColorizeSelection", "mask", Pixmap, mask);
  uint32_t rgb[3];
  ColorBytes(color, rgb);
  if (f == PF_RGBA8888) {
    const bool lock = lockedTransparency != 0;
    WalkPair(*Pixmap, 4, *mask, 1,
             [&](uint8_t* p, const uint8_t* m) { OverPixel(p, *m, rgb, lock); });
  } else {
    // An A8 pixmap takes the colour's lowest byte as its grey. The mask scales it, and the result
    // is combined so that it can only raise the old byte: grey 255 under mask 51 contributes 51,
    // and over 100 gives 255 - 204 x 155 / 255 = 131. Mask 0 leaves the byte as it was.
    const uint32_t grey = uint32_t(color) & 255;
    WalkPair(*Pixmap, 1, *mask, 1, [&](uint8_t* p, const uint8_t* m) {
      *p = uint8_t(255 - Div255((255 - Div255(grey * *m)) * (255 - *p)));
    });
  }
  return 0;
}

int32_t TPixmapsSameSizeWrite::EraseWithAlphaPixels(const TPixmapRef& Pixmap,
                                                    const TPixmapRef& alpha) {
  if (!Usable(Pixmap)) return 0;
  const int32_t f = Pixmap->format;
  if (f != PF_RGBA8888 && f != PF_BGRA8888 && f != PF_A8) return 0;
  CheckCovers("PixmapsSameSizeWrite/EraseWithAlphaPixels", "alpha", Pixmap, alpha);
  // Both four-byte formats keep alpha in their last byte, and in A8 the only byte is also the
  // last, so one offset serves all three.
  const int bytes = BytesOf(f), at = bytes - 1;
  // The subtraction stops at 0 instead of wrapping: 100 less 150 gives 0. Colour bytes are kept
  // even where the pixel becomes fully transparent.
  WalkPair(*Pixmap, bytes, *alpha, 1,
           [at](uint8_t* p, const uint8_t* a) { p[at] = uint8_t(p[at] > *a ? p[at] - *a : 0); });
  return 0;
}

int32_t TPixmapsSameSizeWrite::ScaleAlphaByInverseMask(const TPixmapRef& Pixmap,
                                                       const TPixmapRef& mask) {
  if (!Usable(Pixmap)) return 0;
  const int32_t f = Pixmap->format;
  if (f != PF_RGBA8888 && f != PF_BGRA8888) return 0;
  CheckCovers("PixmapsSameSizeWrite/ScaleAlphaByInverseMask", "mask", Pixmap, mask);
  // This fades in proportion, where EraseWithAlphaPixels subtracts: alpha 200 under mask 51
  // becomes 200 x 204 / 255 = 160, not 149. Mask 255 clears the alpha and mask 0 keeps it.
  WalkPair(*Pixmap, 4, *mask, 1, [](uint8_t* p, const uint8_t* m) {
    p[3] = uint8_t(Div255(uint32_t(p[3]) * (255u - *m)));
  });
  return 0;
}

int32_t TPixmapsSameSizeWriteOptimized::ColorizeWithTolerance(const TPixmapRef& Pixmap,
                                                              const TPixmapRef& source,
                                                              int32_t color, int32_t referenceColor,
                                                              double tolerance, double opacity,
                                                              const TPixmapRef& mask) {
  if (!Usable(Pixmap)) return -1;
  const char* op = "PixmapsSameSizeWriteOptimized/ColorizeWithTolerance";
  CheckCovers(op, "source", Pixmap, source);
  CheckCovers(op, "mask", Pixmap, mask);
  const uint32_t o = uint32_t(OpacityByte(opacity));
  uint32_t rgb[3], ref[3];
  ColorBytes(color, rgb);
  ColorBytes(referenceColor, ref);
  // Stays -1 when no pixel matches. A match counts even where the mask is 0 and the pixel
  // therefore keeps its colour.
  int32_t result = -1;
  for (int32_t y = 0; y < Pixmap->height; y++) {
    uint8_t* p = Pixmap->pixels + int64_t(y) * Pixmap->pitch;
    const uint8_t* s = source->pixels + int64_t(y) * source->pitch;
    const uint8_t* m = mask->pixels + int64_t(y) * mask->pitch;
    for (int32_t x = 0; x < Pixmap->width; x++, p += 4, s += 4) {
      // A fully transparent source pixel never matches, whatever colour its bytes hold.
      if (s[3] == 0) continue;
      // single precision, summed in this order
      const float distance = ((std::abs(int(s[0]) - int(ref[0])) / 255.0f +
                               std::abs(int(s[1]) - int(ref[1])) / 255.0f) +
                              std::abs(int(s[2]) - int(ref[2])) / 255.0f) /
                             3.0f;
      // The distance is the mean channel difference on a scale of 0 to 1: differences of 30, 0 and
      // 21 give 51 / 255 / 3, about 0.067. The limit is inclusive, so tolerance 0 accepts exact
      // matches and tolerance 1 accepts every colour.
      if (double(distance) > tolerance) continue;
      const uint32_t w = o == 255 ? m[x] : Div255(o * m[x]);
      // Matching is judged on the source, but the blend reads and writes Pixmap. Only its three
      // colour bytes move towards the new colour, and its alpha stays.
      for (int c = 0; c < 3; c++) p[c] = uint8_t(Div255(rgb[c] * w + p[c] * (255 - w)));
      result = 1;
    }
  }
  return result;
}

#if defined(__SSE2__)
// OverPixel of four pixels under their coverage bytes t[0..4) in one colour
// (rgb as the low three 16-bit lanes of each half of rgbLanes). Products and
// Div255 in 16-bit lanes; the division in single precision, exact as its
// operands are whole numbers below 2^18 and a quotient short of a whole
// number by at least 1/255 of one, far above the rounding. The low byte is
// kept as OverPixel keeps it; no alpha leaves the colour bytes.
inline void OverFourPixels(uint8_t* p, const uint8_t* t, __m128i rgbLanes) {
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
  const __m128i c255 = _mm_set1_epi16(255);
  // Gives x / 255 rounded down for products up to 255 x 255 without leaving 16 bits: 65025 + 254 +
  // 1 = 65280, and the shift makes that 255, while 65024 gives 254.
  const auto div255 = [&](__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), one), 8);
  };
  int32_t coverage;
  std::memcpy(&coverage, t, 4);
  __m128i cov = _mm_cvtsi32_si128(coverage);
  cov = _mm_unpacklo_epi8(cov, cov);
  cov = _mm_unpacklo_epi16(cov, cov);  // each coverage byte four times
  const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i out[2];
  for (int half = 0; half < 2; half++) {
    // Each half holds two pixels widened to 16-bit lanes, with alpha in lanes 3 and 7.
    const __m128i v = half ? _mm_unpackhi_epi8(pixels, zero) : _mm_unpacklo_epi8(pixels, zero);
    const __m128i sv = half ? _mm_unpackhi_epi8(cov, zero) : _mm_unpacklo_epi8(cov, zero);
    // Copies each pixel's own alpha into all four of its lanes, so that one multiplication weights
    // every channel.
    const __m128i bv = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF);
    const __m128i inverse = _mm_sub_epi16(c255, sv);
    // The new alpha is 255 - (255 - coverage) x (255 - alpha) / 255. Coverage 51 over alpha 102
    // gives 255 - 122 = 133. It is 0 only when both inputs are 0.
    const __m128i a =
        _mm_sub_epi16(c255, div255(_mm_mullo_epi16(inverse, _mm_sub_epi16(c255, bv))));
    // The old colour is weighted by its alpha and rounded down before it meets the inverse
    // coverage. This order decides the rounding, so changing it would part the result from
    // OverPixel's.
    const __m128i under = _mm_mullo_epi16(div255(_mm_mullo_epi16(bv, v)), inverse);
    const __m128i over = _mm_mullo_epi16(sv, rgbLanes);
    // The two products can add up to 130050, too much for a 16-bit lane, so they are widened with
    // zeros before the sum. Colour 255 at coverage 51 over black with alpha 102 gives 13005 / 133,
    // truncated to 97.
    const auto quotient = [&](__m128i lo16, __m128i hi16, __m128i a16) {
      const __m128i numerator = _mm_add_epi32(lo16, hi16);
      const __m128 q = _mm_div_ps(_mm_cvtepi32_ps(numerator), _mm_cvtepi32_ps(a16));
      return _mm_cvttps_epi32(q);
    };
    const __m128i q0 = quotient(_mm_unpacklo_epi16(over, zero), _mm_unpacklo_epi16(under, zero),
                                _mm_unpacklo_epi16(a, zero));
    const __m128i q1 = quotient(_mm_unpackhi_epi16(over, zero), _mm_unpackhi_epi16(under, zero),
                                _mm_unpackhi_epi16(a, zero));
    // Where the new alpha is 0 the division is 0 / 0, which converts to an integer with only the
    // top bit set. Masking turns it into 0 before the signed pack, and the selection below then
    // puts the old colour bytes back.
    __m128i colour = _mm_and_si128(_mm_packs_epi32(_mm_and_si128(q0, _mm_set1_epi32(255)),
                                                   _mm_and_si128(q1, _mm_set1_epi32(255))),
                                   c255);
    // No alpha: the colour bytes stay; lane 3 of each pixel takes the alpha.
    const __m128i none = _mm_cmpeq_epi16(a, zero);
    colour = _mm_or_si128(_mm_and_si128(none, v), _mm_andnot_si128(none, colour));
    // The arguments run from the highest lane down, so the set lanes are 7 and 3, the alpha of the
    // two pixels.
    const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    out[half] = _mm_or_si128(_mm_and_si128(alphaLane, a), _mm_andnot_si128(alphaLane, colour));
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(out[0], out[1]));
}
#endif

int32_t TPixmapsSameSizeWrite::AlphaPaste(const TPixmapRef& Pixmap, const TPixmapRef& TopPixmap,
                                          int32_t color) {
  if (!Usable(Pixmap) || !TopPixmap) return 0;
  const char* op = "TPixmapSameSizeWrite/AlphaPaste";
  const int32_t f = Pixmap->format, tf = TopPixmap->format;
  // A BGRA destination takes only an RGBA top and raises an error for any other. Format pairs that
  // have no branch below leave Pixmap unchanged and return 0.
  if (f == PF_BGRA8888 && tf != PF_RGBA8888)
    RuntimeError(std::string("TPixmapSameSizeWrite/AlphaPaste TopPixmap format:") +
                 std::to_string(tf) + " code not defined!");
  if (f == PF_RGBA8888 && tf == PF_RGBA8888) {
    CheckCovers(op, "TopPixmap", Pixmap, TopPixmap);
    WalkPair(*Pixmap, 4, *TopPixmap, 4, [](uint8_t* p, const uint8_t* t) {
      const uint32_t rgb[3] = {t[0], t[1], t[2]};
      OverPixel(p, t[3], rgb);
    });
  } else if (f == PF_RGBA8888 && tf == PF_A8) {
    CheckCovers(op, "TopPixmap", Pixmap, TopPixmap);
    uint32_t rgb[3];
    ColorBytes(color, rgb);
    // The lowest byte is the first in memory, so the alpha of 255 goes into the top byte and the
    // word can be copied over a pixel as it is.
    const uint32_t opaque = (uint32_t(color) & 0xFFFFFFu) | 0xFF000000u;
    // OverPixel's exact results where they need no arithmetic: nothing over
    // a transparent or opaque pixel leaves it, full coverage sets the colour.
    const auto paste = [&](uint8_t* p, uint32_t t) {
      // Translucent pixels cannot take this shortcut, because rounding may change them even under
      // no coverage: colour 100 with alpha 128 is weighted to 50, and 50 x 255 / 128 gives 99.
      if (t == 0 && (p[3] == 0 || p[3] == 255)) return;
      if (t == 255) {
        std::memcpy(p, &opaque, 4);
        return;
      }
      OverPixel(p, t, rgb);
    };
    const int32_t width = Pixmap->width, height = Pixmap->height;
#if defined(__SSE2__)
    // The level is tested at run time as well, so a lower chosen level sends whole rows through
    // the scalar loop even in a build with SSE2.
    const bool sse2 = CpuLevel() >= CPU_LEVEL_SSE2;
#endif
    for (int32_t y = 0; y < height; y++) {
      uint8_t* p = Pixmap->pixels + int64_t(y) * Pixmap->pitch;
      const uint8_t* t = TopPixmap->pixels + int64_t(y) * TopPixmap->pitch;
      int32_t x = 0;
#if defined(__SSE2__)
      // Eight pixels at once where none needs arithmetic.
      const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(255);
      const __m128i rgbLanes = _mm_setr_epi16(int16_t(rgb[0]), int16_t(rgb[1]), int16_t(rgb[2]), 0,
                                              int16_t(rgb[0]), int16_t(rgb[1]), int16_t(rgb[2]), 0);
      if (sse2)
        for (; x + 8 <= width; x += 8) {
          // Eight coverage bytes are read as one word, so a single comparison finds a run that is
          // all empty or all full. The memcpy allows any alignment.
          uint64_t coverage;
          std::memcpy(&coverage, t + x, 8);
          if (coverage == 0) {
            const __m128i a0 =
                _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * x)), 24);
            const __m128i a1 = _mm_srli_epi32(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * x + 16)), 24);
            const __m128i left =
                _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi32(a0, zero), _mm_cmpeq_epi32(a0, full)),
                              _mm_or_si128(_mm_cmpeq_epi32(a1, zero), _mm_cmpeq_epi32(a1, full)));
            // All eight alphas must be 0 or 255 to skip the block. One translucent pixel sends it
            // on to the arithmetic, which keeps the rounding equal to the scalar path.
            if (_mm_movemask_epi8(left) == 0xFFFF) continue;
          } else if (coverage == ~uint64_t{0}) {
            const __m128i v = _mm_set1_epi32(int32_t(opaque));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4 * x), v);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4 * x + 16), v);
            continue;
          }
          // A block of mixed coverage goes through the full arithmetic, which yields the same
          // bytes as the shortcuts for the empty and full pixels within it.
          OverFourPixels(p + 4 * x, t + x, rgbLanes);
          OverFourPixels(p + 4 * x + 16, t + x + 4, rgbLanes);
        }
#endif
      // Finishes the last pixels of the row, at most seven after the SSE2 loop, or handles the
      // whole row when that loop did not run.
      for (; x < width; x++) paste(p + 4 * x, t[x]);
    }
  } else if (f == PF_BGRA8888) {
    CheckCovers(op, "TopPixmap", Pixmap, TopPixmap);
    WalkPair(*Pixmap, 4, *TopPixmap, 4, [](uint8_t* p, const uint8_t* t) {
      // The top is RGBA and Pixmap is BGRA, so red and blue change places here. Alpha is byte 3 in
      // both.
      const uint32_t rgb[3] = {t[2], t[1], t[0]};
      OverPixel(p, t[3], rgb);
    });
  } else if (f == PF_A8 && tf == PF_A8) {
    CheckCovers(op, "TopPixmap", Pixmap, TopPixmap);
    WalkPair(*Pixmap, 1, *TopPixmap, 1, [](uint8_t* p, const uint8_t* t) {
      *p = uint8_t(255 - Div255((255 - *t) * (255 - *p)));
    });
  }
  return 0;
}

int32_t TPixmapsSameSizeWrite::AlphaPasteOntoClear(const TPixmapRef& Pixmap,
                                                   const TPixmapRef& TopPixmap, int32_t color) {
  if (!Usable(Pixmap) || !TopPixmap) return 0;
  const int32_t f = Pixmap->format, tf = TopPixmap->format;
  if (f == PF_RGBA8888 && tf == PF_A8) {
    CheckCovers("TPixmapSameSizeWrite/AlphaPasteOntoClear", "TopPixmap", Pixmap, TopPixmap);
    // Over a transparent pixel the colour comes through whole, with the
    // coverage as alpha; no coverage leaves the cleared pixel.
    const uint32_t rgb = uint32_t(color) & 0xFFFFFFu;
    const int32_t width = Pixmap->width, height = Pixmap->height;
#if defined(__SSE2__)
    const bool sse2 = CpuLevel() >= CPU_LEVEL_SSE2;
    const __m128i zero = _mm_setzero_si128(), colour = _mm_set1_epi32(int32_t(rgb));
#endif
    for (int32_t y = 0; y < height; y++) {
      uint8_t* p = Pixmap->pixels + int64_t(y) * Pixmap->pitch;
      const uint8_t* t = TopPixmap->pixels + int64_t(y) * TopPixmap->pitch;
      int32_t x = 0;
#if defined(__SSE2__)
      // Sixteen pixels a step: each coverage byte moved to its pixel's alpha
      // byte, the colour beside it where the coverage is not 0.
      if (sse2)
        for (; x + 16 <= width; x += 16) {
          const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + x));
          // Interleaving with zero below puts each coverage byte in the high byte of a 16-bit
          // word, and the second interleave puts that word in the high half of a pixel: 0x80
          // becomes 0x8000, then 0x80000000. The index i walks the four groups of four pixels in
          // order.
          const __m128i words[2] = {_mm_unpacklo_epi8(zero, c), _mm_unpackhi_epi8(zero, c)};
          for (int i = 0; i < 4; i++) {
            const __m128i w = words[i / 2];
            const __m128i alpha = i % 2 ? _mm_unpackhi_epi16(zero, w) : _mm_unpacklo_epi16(zero, w);
            // Pixels without coverage are zeroed whole, so the colour does not remain in their
            // bytes under an alpha of 0.
            const __m128i none = _mm_cmpeq_epi32(alpha, zero);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4 * x + 16 * i),
                             _mm_andnot_si128(none, _mm_or_si128(alpha, colour)));
          }
        }
#endif
      for (; x < width; x++) {
        const uint32_t v = t[x] ? rgb | uint32_t(t[x]) << 24 : 0u;
        std::memcpy(p + 4 * x, &v, 4);
      }
    }
  } else if (f == PF_A8 && tf == PF_A8) {
    CheckCovers("TPixmapSameSizeWrite/AlphaPasteOntoClear", "TopPixmap", Pixmap, TopPixmap);
    // Coverage pasted over 0 is the coverage itself, so rows are copied. Only the width is copied,
    // since the two pitches may differ.
    for (int32_t y = 0; y < Pixmap->height; y++)
      std::memcpy(Pixmap->pixels + int64_t(y) * Pixmap->pitch,
                  TopPixmap->pixels + int64_t(y) * TopPixmap->pitch, size_t(Pixmap->width));
  } else {
    // AlphaPaste blends with what is already there, so the old pixels must be cleared first. The
    // clear also happens for pairs AlphaPaste does not handle, which leaves Pixmap empty.
    ClearPixmap(Pixmap, 0);
    AlphaPaste(Pixmap, TopPixmap, color);
  }
  return 0;
}

int32_t TPixmapsSameSizeWrite::ColorizeWithInvertedSelection(const TPixmapRef& Pixmap,
                                                             const TPixmapRef& mask,
                                                             int32_t color) {
  if (!Usable(Pixmap) || !mask) return 0;
  const char* op = "PixmapsSameSizeWrite/ColorizeWithInvertedSelection";
  const int32_t f = Pixmap->format, mf = mask->format;
  uint32_t rgb[3];
  ColorBytes(color, rgb);
  // The pixel is replaced, not blended: its old colour and alpha are lost. Mask 0 gives the opaque
  // colour, mask 55 gives alpha 200, and mask 255 gives alpha 0 with the colour still in the
  // bytes.
  auto fill = [&](uint8_t* p, uint32_t m) {
    p[0] = uint8_t(rgb[0]), p[1] = uint8_t(rgb[1]), p[2] = uint8_t(rgb[2]), p[3] = uint8_t(255 - m);
  };
  if (f == PF_RGBA8888 && mf == PF_RGBA8888) {
    CheckCovers(op, "mask", Pixmap, mask);
    WalkPair(*Pixmap, 4, *mask, 4, [&](uint8_t* p, const uint8_t* m) { fill(p, m[3]); });
  } else if (f == PF_RGBA8888 && mf == PF_A8) {
    CheckCovers(op, "mask", Pixmap, mask);
    WalkPair(*Pixmap, 4, *mask, 1, [&](uint8_t* p, const uint8_t* m) { fill(p, *m); });
  } else if (f == PF_A8 && mf == PF_A8) {
    CheckCovers(op, "mask", Pixmap, mask);
    WalkPair(*Pixmap, 1, *mask, 1, [](uint8_t* p, const uint8_t* m) { *p = uint8_t(255 - *m); });
  }
  return 0;
}

int32_t TPixmapsSameSizeWrite::AlphaPasteWithOpacity(const TPixmapRef& Pixmap,
                                                     const TPixmapRef& alpha, int32_t color,
                                                     double opacity) {
  if (!Usable(Pixmap) || !alpha) return 0;
  const int32_t f = Pixmap->format;
  if ((f != PF_RGBA8888 && f != PF_BGRA8888) || alpha->format != PF_A8) return 0;
  CheckCovers("PixmapsSameSizeWrite/AlphaPasteWithOpacity", "alpha", Pixmap, alpha);
  uint32_t rgb[3];
  ColorBytes(color, rgb);
  // The colour is unpacked red first, so red and blue are exchanged to match the byte order of a
  // BGRA destination.
  if (f == PF_BGRA8888) std::swap(rgb[0], rgb[2]);
  const uint32_t o = uint32_t(OpacityByte(opacity));
  // Opacity scales the coverage before the blend: opacity byte 51 turns coverage 100 into 20.
  WalkPair(*Pixmap, 4, *alpha, 1,
           [&](uint8_t* p, const uint8_t* a) { OverPixel(p, Div255(o * *a), rgb); });
  return 0;
}

int32_t TPixmapsSameSizeWrite::AlphaPasteGreyscaleWithOpacity(const TPixmapRef& Pixmap,
                                                              double opacity, const TPixmapRef& top,
                                                              double topOpacity,
                                                              const TPixmapRef& mask) {
  if (!Usable(Pixmap) || !top) return 0;
  if (Pixmap->format != PF_A8 || top->format != PF_A8) return 0;
  const char* op = "PixmapsSameSizeWrite/AlphaPasteGreyscaleWithOpacity";
  CheckCovers(op, "top", Pixmap, top);
  // The mask is optional here, and without one the top contributes everywhere.
  if (mask) CheckCovers(op, "mask", Pixmap, mask);
  const uint32_t ob = uint32_t(OpacityByte(opacity)), ot = uint32_t(OpacityByte(topOpacity));
  for (int32_t y = 0; y < Pixmap->height; y++) {
    uint8_t* p = Pixmap->pixels + int64_t(y) * Pixmap->pitch;
    const uint8_t* t = top->pixels + int64_t(y) * top->pitch;
    const uint8_t* m = mask ? mask->pixels + int64_t(y) * mask->pitch : nullptr;
    for (int32_t x = 0; x < Pixmap->width; x++) {
      // The top is scaled by its opacity and then held back by the mask, so mask 255 blocks it
      // entirely. With both opacity bytes at 255, top 100 under mask 51 contributes 80, and over a
      // base of 102 gives 255 - 175 x 153 / 255 = 150.
      uint32_t contribution = Div255(ot * t[x]);
      if (m) contribution = Div255(contribution * (255 - m[x]));
      // The base is scaled by its own opacity even where the mask blocks the top, and the result
      // is stored over it, so a second call fades it again.
      p[x] = uint8_t(255 - Div255((255 - contribution) * (255 - Div255(ob * p[x]))));
    }
  }
  return 0;
}
