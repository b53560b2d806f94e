/*
 * Resamples 8-bit alpha pixmaps by scaling, rotating, shearing and flipping, either taking the
 * nearest pixel or blending four. For scaling and rotation the class methods check the source,
 * work out the output size into members, get a destination and pass plain views to kernels, which
 * map each output pixel back to the source in 16.16 fixed point; shearing does the same mapping in
 * double. Pixels that map outside the source are skipped, so they keep what the destination held.
 * The SSE2 and byte-permute paths are picked at run time and give the same bytes as the scalar
 * blend.
 */
#include "raster/alpha_transforms.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/runtime_error.h"
#include "raster/byte_permutes.h"
#include "raster/cpu_level.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if BYTE_PERMUTES
#include <immintrin.h>
#endif

std::shared_ptr<TPixmapTransform_Alpha> AlphaTransform;

namespace {

// trunc(v x 65536) as the kernels' fixed point; false when it cannot be held.
bool ToFixed(double v, int64_t& out) {
  const double f = v * 65536;
  // Written as a negated range so that NaN fails as well; casting a value outside int32_t would be
  // undefined.
  if (!(f > -2147483648.0 && f < 2147483648.0)) return false;
  out = static_cast<int32_t>(f);
  return true;
}

bool ValidFactor(double scale) {
  // The lower bound keeps 65536 / scale within int32_t: 0.01 gives a step of 6553600. NaN fails
  // the comparison and infinity the second test.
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
  // The weights add up to a little under 65536, so a blend cannot exceed its brightest pixel and
  // loses a step: a flat area of 255 comes out as 254, and at fraction 0 a value of 128 becomes
  // 127. The largest product, 65535 x 65535, still fits 32 unsigned bits.
  const uint32_t gx = 65535 - fx, gy = 65535 - fy;
  return static_cast<uint8_t>((p00 * ((gx * gy) >> 16) + p10 * ((fx * gy) >> 16) +
                               p01 * ((gx * fy) >> 16) + p11 * ((fx * fy) >> 16)) >>
                              16);
}

// Bilinear rows of up to kScaleChunk columns, whose source columns and
// fractions the caller worked out once for all rows: Blend16 per pixel,
// eight pixels at a time where SSE2 is at hand.
constexpr int32_t kScaleChunk = 64;

#if defined(__SSE2__)
// Blend16 of eight pixels whose two horizontal neighbours are the low and
// high bytes of the 16-bit lanes of top and bottom, with their fractions in
// 16-bit lanes; the bytes in the low half.
inline __m128i Blend8(__m128i top, __m128i bottom, __m128i fxv, __m128i fyv) {
  const __m128i ones = _mm_set1_epi16(-1), low = _mm_set1_epi16(0xFF);
  const __m128i gxv = _mm_xor_si128(fxv, ones), gyv = _mm_xor_si128(fyv, ones);  // 65535 - f
  // p x w as 32-bit lanes from its low and high 16-bit halves.
  __m128i lo = _mm_setzero_si128(), hi = _mm_setzero_si128();
  const auto product = [&lo, &hi](__m128i p, __m128i w) {
    // The low and high halves of the products are interleaved to rebuild full 32-bit values, since
    // a byte times a 16-bit weight does not fit a 16-bit lane.
    const __m128i l = _mm_mullo_epi16(p, w), h = _mm_mulhi_epu16(p, w);
    lo = _mm_add_epi32(lo, _mm_unpacklo_epi16(l, h));
    hi = _mm_add_epi32(hi, _mm_unpackhi_epi16(l, h));
  };
  // mulhi gives (a x b) >> 16 directly, the weight of Blend16. The low byte of a lane is the left
  // neighbour, the shifted high byte the right one.
  product(_mm_and_si128(top, low), _mm_mulhi_epu16(gxv, gyv));
  product(_mm_srli_epi16(top, 8), _mm_mulhi_epu16(fxv, gyv));
  product(_mm_and_si128(bottom, low), _mm_mulhi_epu16(gxv, fyv));
  product(_mm_srli_epi16(bottom, 8), _mm_mulhi_epu16(fxv, fyv));
  // At most 254 x 65536 in every lane, so the packs keep the values.
  const __m128i v = _mm_packs_epi32(_mm_srli_epi32(lo, 16), _mm_srli_epi32(hi, 16));
  return _mm_packus_epi16(v, v);
}

// The two horizontal neighbours of the four columns at xi[0..4), in the low
// and high bytes of 16-bit lanes First..First+3 of v: lanes 0-3 (Pairs) or
// 4-7 (PairsHigh).
template <int First>
inline __m128i PairsAt(__m128i v, const uint8_t* row, const int32_t* xi) {
  const auto word = [row](int32_t x) {
    uint16_t w;
    // Copies two bytes in one go, so x + 1 must lie inside the row; that is why callers limit this
    // to inner columns. The first byte becomes the low one: 10, 200 gives 0xC80A.
    std::memcpy(&w, row + x, 2);
    return int(w);
  };
  v = _mm_insert_epi16(v, word(xi[0]), First);
  v = _mm_insert_epi16(v, word(xi[1]), First + 1);
  v = _mm_insert_epi16(v, word(xi[2]), First + 2);
  return _mm_insert_epi16(v, word(xi[3]), First + 3);
}
inline __m128i Pairs(__m128i v, const uint8_t* row, const int32_t* xi) {
  return PairsAt<0>(v, row, xi);
}
inline __m128i PairsHigh(__m128i v, const uint8_t* row, const int32_t* xi) {
  return PairsAt<4>(v, row, xi);
}
#endif

// Columns [0, inner) have their right neighbour at the next byte (xi1 =
// xi + 1), so one 16-bit load fetches both of a column's pixels of a row.
void BilinearRow(const uint8_t* row0, const uint8_t* row1, uint32_t fy, const int32_t* xi,
                 const int32_t* xi1, const uint16_t* fx, int32_t n, int32_t inner, uint8_t* out) {
  int32_t c = 0;
#if defined(__SSE2__)
  const __m128i fyv = _mm_set1_epi16(static_cast<int16_t>(fy));
  const auto group = [&](int32_t at) {
    const __m128i fxv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fx + at));
    const __m128i top = PairsHigh(Pairs(_mm_setzero_si128(), row0, xi + at), row0, xi + at + 4);
    const __m128i bottom = PairsHigh(Pairs(_mm_setzero_si128(), row1, xi + at), row1, xi + at + 4);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + at), Blend8(top, bottom, fxv, fyv));
  };
  if (CpuLevel() >= CPU_LEVEL_SSE2 && inner >= 8) {
    for (; c + 8 <= inner; c += 8) group(c);
    // The last columns as the last eight, overlapping the group before: the
    // overlapped ones get the very bytes again.
    if (c < inner) {
      // With inner = 20 the groups start at 0, 8 and 12, so columns 12 to 15 are computed twice.
      group(inner - 8);
      c = inner;
    }
  }
#else
  (void)inner;
#endif
  // Takes what the groups left: columns at the right edge, where xi1 repeats the last pixel, or
  // the whole row without SSE2 or with fewer than 8 inner columns.
  for (; c < n; ++c)
    out[c] = Blend16(row0[xi[c]], row0[xi1[c]], row1[xi[c]], row1[xi1[c]], fx[c], fy);
}

#if defined(__SSE2__)
// Two rows of 9 to 12 inner columns (most dabs): the first eight of each row
// as one group, and the last four of both rows together as a third group
// instead of an overlapping group per row.
void BilinearRowPair(const uint8_t* const (&rows)[2][2], const uint32_t (&fy)[2],
                     uint8_t* const (&out)[2], const int32_t* xi, const int32_t* xi1,
                     const uint16_t* fx, int32_t n, int32_t inner) {
  const __m128i fxv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fx));
  for (int i = 0; i < 2; i++) {
    const __m128i fyv = _mm_set1_epi16(static_cast<int16_t>(fy[i]));
    const __m128i top = PairsHigh(Pairs(_mm_setzero_si128(), rows[i][0], xi), rows[i][0], xi + 4);
    const __m128i bottom =
        PairsHigh(Pairs(_mm_setzero_si128(), rows[i][1], xi), rows[i][1], xi + 4);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out[i]), Blend8(top, bottom, fxv, fyv));
  }
  // With inner = 10 the tail covers columns 6 to 9 behind the first group's 0 to 7. At 13 it would
  // start at 9 and leave column 8 unwritten, so 12 is the limit.
  const int32_t at = inner - 4;
  const __m128i fx4 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(fx + at));
  // Lanes 0 to 3 hold the tail of the first output row, lanes 4 to 7 that of the second; the
  // vertical fractions below are split the same way.
  const __m128i top =
      PairsHigh(Pairs(_mm_setzero_si128(), rows[0][0], xi + at), rows[1][0], xi + at);
  const __m128i bottom =
      PairsHigh(Pairs(_mm_setzero_si128(), rows[0][1], xi + at), rows[1][1], xi + at);
  const __m128i fyv = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<int16_t>(fy[0])),
                                         _mm_set1_epi16(static_cast<int16_t>(fy[1])));
  const __m128i bytes = Blend8(top, bottom, _mm_unpacklo_epi64(fx4, fx4), fyv);
  const int32_t first = _mm_cvtsi128_si32(bytes),
                second = _mm_cvtsi128_si32(_mm_srli_si128(bytes, 4));
  std::memcpy(out[0] + at, &first, 4);
  std::memcpy(out[1] + at, &second, 4);
  for (int i = 0; i < 2; i++)
    for (int32_t c = inner; c < n; ++c)
      out[i][c] = Blend16(rows[i][0][xi[c]], rows[i][0][xi1[c]], rows[i][1][xi[c]],
                          rows[i][1][xi1[c]], fx[c], fy[i]);
}
#endif

#if BYTE_PERMUTES
// Sources up to this wide are picked from by byte permutes of a whole row.
constexpr int32_t kPermuteWidth = 128;

// The 16 bytes a permute picked into its low lanes, as 32-bit lanes.
BYTE_PERMUTES_TARGET inline __m512i Pixels16(__m512i picked) {
  return _mm512_maskz_cvtepu8_epi32(0xFFFF, _mm512_maskz_extracti32x4_epi32(0xF, picked, 0));
}
// The pixels the permute picks, times the weights.
BYTE_PERMUTES_TARGET inline __m512i Term(__m512i lo, __m512i idx, __m512i hi, __m512i weight) {
  // An index picks from 128 bytes, 0 to 63 out of lo and 64 to 127 out of hi, which is where the
  // width limit comes from.
  return _mm512_mullo_epi32(Pixels16(_mm512_permutex2var_epi8(lo, idx, hi)), weight);
}
// (a x b) >> 16, Blend16's weights.
BYTE_PERMUTES_TARGET inline __m512i Weight(__m512i a, __m512i b) {
  return _mm512_maskz_srli_epi32(0xFFFF, _mm512_mullo_epi32(a, b), 16);
}

// The bilinear rows of one chunk of columns from a source at most
// kPermuteWidth wide, 16 columns at a time: each source row is loaded whole
// and the columns' pixels picked by byte permutes, then Blend16 in 32-bit
// lanes.
BYTE_PERMUTES_TARGET void BilinearRowsVbmi(const TA8View& src, const TA8Target& dst, int64_t stepY,
                                           int32_t c0, int32_t n, const int32_t* xi,
                                           const int32_t* xi1, const uint16_t* fx) {
  const int32_t w = src.width;
  // The masks keep the loads from reading past the row: at width 20 the low 20 bits are set and
  // hiMask is 0; at 100 hiMask has 36 bits. Width 64 and up is handled apart because shifting by
  // 64 is undefined.
  const __mmask64 loMask = w >= 64 ? ~__mmask64(0) : (__mmask64(1) << w) - 1;
  const __mmask64 hiMask = w >= 128 ? ~__mmask64(0)
                           : w > 64 ? (__mmask64(1) << (w - 64)) - 1
                                    : __mmask64(0);
  const __m512i all16 = _mm512_set1_epi32(65535);
  for (int32_t g = 0; g < n; g += 16) {
    const int32_t left = std::min(16, n - g);
    const __mmask16 keep = left == 16 ? __mmask16(0xFFFF) : __mmask16((1u << left) - 1);
    const auto indices = [keep](const int32_t* at) BYTE_PERMUTES_TARGET {
      // Column numbers fit a byte because the source is at most 128 wide. Lanes outside keep get
      // index 0; what they pick is dropped by the masked store.
      return _mm512_zextsi128_si512(
          _mm512_maskz_cvtepi32_epi8(0xFFFF, _mm512_maskz_loadu_epi32(keep, at)));
    };
    const __m512i idx0 = indices(xi + g), idx1 = indices(xi1 + g);
    const __m512i fxv = _mm512_maskz_cvtepu16_epi32(0xFFFF, _mm256_maskz_loadu_epi16(keep, fx + g));
    const __m512i gxv = _mm512_sub_epi32(all16, fxv);
    for (int64_t r = 0; r < dst.height; ++r) {
      const int64_t Y = r * stepY;
      const int64_t yi = Y >> 16;
      // Y does not fall as r grows, so the first row beyond the source ends the loop and the rows
      // below stay untouched.
      if (yi >= src.height) break;
      const uint8_t* row0 = src.pixels + yi * src.pitch;
      const uint8_t* row1 = src.pixels + std::min<int64_t>(yi + 1, src.height - 1) * src.pitch;
      const __m512i lo0 = _mm512_maskz_loadu_epi8(loMask, row0),
                    hi0 = _mm512_maskz_loadu_epi8(hiMask, row0 + 64);
      const __m512i lo1 = _mm512_maskz_loadu_epi8(loMask, row1),
                    hi1 = _mm512_maskz_loadu_epi8(hiMask, row1 + 64);
      const __m512i fyv = _mm512_set1_epi32(static_cast<int32_t>(Y & 0xFFFF));
      const __m512i gyv = _mm512_sub_epi32(all16, fyv);
      __m512i sum = Term(lo0, idx0, hi0, Weight(gxv, gyv));
      sum = _mm512_add_epi32(sum, Term(lo0, idx1, hi0, Weight(fxv, gyv)));
      sum = _mm512_add_epi32(sum, Term(lo1, idx0, hi1, Weight(gxv, fyv)));
      sum = _mm512_add_epi32(sum, Term(lo1, idx1, hi1, Weight(fxv, fyv)));
      _mm_mask_storeu_epi8(
          dst.pixels + r * dst.pitch + c0 + g, keep,
          _mm512_maskz_cvtepi32_epi8(0xFFFF, _mm512_maskz_srli_epi32(0xFFFF, sum, 16)));
    }
  }
}
#endif

// Returns 0 without touching dst for a bad factor or an empty source, else 1. Work goes in strips
// of up to 64 columns, top to bottom, so that column positions are worked out once per strip and
// fit small stack arrays.
template <bool kBilinear>
int32_t ScaleA8(const TA8View& src, const TA8Target& dst, double scaleX, double scaleY) {
  if (!ValidFactor(scaleX) || !ValidFactor(scaleY) || src.width <= 0 || src.height <= 0) return 0;
  // The step is the source distance per output pixel, cut to 16.16: scale 2 gives 32768, so
  // columns 0 to 3 read 0, 0.5, 1 and 1.5. Above a scale of 65536 the step is 0 and each column
  // reads the first pixel.
  const int64_t stepX = static_cast<int32_t>(65536 / scaleX),
                stepY = static_cast<int32_t>(65536 / scaleY);
  // Columns that land inside the source; positions only grow along a row.
  int32_t nColumns = 0;
  while (nColumns < dst.width && ((nColumns * stepX) >> 16) < src.width) ++nColumns;
  const int32_t lastX = src.width - 1;
  int32_t xi[kScaleChunk], xi1[kScaleChunk];
  uint16_t fx[kScaleChunk];
  for (int32_t c0 = 0; c0 < nColumns; c0 += kScaleChunk) {
    const int32_t n = std::min(kScaleChunk, nColumns - c0);
    for (int32_t k = 0; k < n; ++k) {
      const int64_t X = (c0 + k) * stepX;
      xi[k] = static_cast<int32_t>(X >> 16);
      xi1[k] = std::min(xi[k] + 1, lastX);
      fx[k] = static_cast<uint16_t>(X & 0xFFFF);
    }
    // Counts the columns whose right neighbour exists. Positions do not fall along a row, so these
    // are a prefix: 10 source columns at scale 1 give 9.
    int32_t inner = 0;
    while (inner < n && xi[inner] < lastX) ++inner;
#if BYTE_PERMUTES
    // Handles edge columns as well, since it picks by xi and xi1 separately, so nothing of the
    // strip remains.
    if (kBilinear && src.width <= kPermuteWidth && BytePermutesAllowed()) {
      BilinearRowsVbmi(src, dst, stepY, c0, n, xi, xi1, fx);
      continue;
    }
#endif
#if defined(__SSE2__)
    // Eight inner columns are a single group already, and 13 or more cannot be covered by eight
    // plus four.
    const bool pairs = kBilinear && inner > 8 && inner <= 12 && CpuLevel() >= CPU_LEVEL_SSE2;
#endif
    for (int64_t r = 0; r < dst.height; ++r) {
      const int64_t Y = r * stepY;
      const int64_t yi = Y >> 16;
      if (yi >= src.height) break;
      const uint8_t* row0 = src.pixels + yi * src.pitch;
      uint8_t* out = dst.pixels + r * dst.pitch + c0;
      if constexpr (!kBilinear) {
        for (int32_t k = 0; k < n; ++k) out[k] = row0[xi[k]];
      } else {
        const uint8_t* row1 = src.pixels + std::min<int64_t>(yi + 1, src.height - 1) * src.pitch;
#if defined(__SSE2__)
        const int64_t nextY = Y + stepY, nextYi = nextY >> 16;
        // Both rows of a pair must lie in the destination and map inside the source; a last odd
        // row goes through BilinearRow.
        if (pairs && r + 1 < dst.height && nextYi < src.height) {
          const uint8_t* const rows[2][2] = {
              {row0, row1},
              {src.pixels + nextYi * src.pitch,
               src.pixels + std::min<int64_t>(nextYi + 1, src.height - 1) * src.pitch}};
          const uint32_t fy[2] = {static_cast<uint32_t>(Y & 0xFFFF),
                                  static_cast<uint32_t>(nextY & 0xFFFF)};
          uint8_t* const outs[2] = {out, out + dst.pitch};
          BilinearRowPair(rows, fy, outs, xi, xi1, fx, n, inner);
          ++r;
          continue;
        }
#endif
        BilinearRow(row0, row1, static_cast<uint32_t>(Y & 0xFFFF), xi, xi1, fx, n, inner, out);
      }
    }
  }
  return 1;
}

template <bool kBilinear>
int32_t RotateScaleA8(const TA8View& src, const TA8Target& dst, const TRotateScaleGeometry& g) {
  if (src.width <= 0 || src.height <= 0) return 0;
  // Inverse mapping, from output to source, hence the division. A scale of 0 gives infinity or
  // NaN, which ToFixed rejects, and the kernel returns 0.
  const double p = g.cosAngle / g.scale, q = g.sinAngle / g.scale;
  int64_t X0, Y0, P, Q, stepYColumn;
  // The offset makes the output centre land on the source centre, taken in whole pixels: for a
  // width of 7 that is 3.
  if (!ToFixed((src.width / 2) - (p * g.xCenterOut + q * g.yCenterOut), X0) ||
      !ToFixed((src.height / 2) - (-q * g.xCenterOut + p * g.yCenterOut), Y0) || !ToFixed(p, P) ||
      !ToFixed(q, Q) || !ToFixed(-q, stepYColumn)) {
    return 0;
  }
  const int64_t W = src.width, H = src.height;
  for (int64_t row = 0; row < dst.height; ++row) {
    // Each row starts anew from X0 and Y0. At angle 0 and scale 2, P is 32768 and Q is 0, so a
    // step right moves half a source pixel and Y stays.
    int64_t X = X0 + row * Q, Y = Y0 + row * P;
    uint8_t* out = dst.pixels + row * dst.pitch;
    for (int32_t col = 0; col < dst.width; ++col, X += P, Y += stepYColumn) {
      // A turned row may enter the source midway, so a miss does not end the row as it does in
      // scaling. The continue still runs the loop's step, which keeps the position moving.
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
  // v and u count from the output centre: with yCenterOut = 4, v runs from -3 to 4 and fills rows
  // 0 to 7. The destination must therefore be at least twice the centre in each direction.
  for (int32_t v = 1 - yCenterOut; v <= yCenterOut; ++v) {
    uint8_t* out = dst->pixels + static_cast<ptrdiff_t>(v + yCenterOut - 1) * dst->pitch;
    for (int32_t u = 1 - xCenterOut; u <= xCenterOut; ++u) {
      const double x = (u + midx) + shearX * v;
      const double y = (v + midy) + shearY * u;
      // The negated form skips NaN too. Past this test x and y are not negative, so the casts
      // below round down.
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
      // The weights are doubles, so a position on a whole pixel passes its value unchanged, where
      // Blend16 turns 255 into 254.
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

// Scales the side less two pixels and adds the two back unscaled: 12 at scale 1.25 gives 12.5,
// rounded up to 13, plus 2 = 15.
void TPixmapTransform_Alpha::PrepareBrushScale(int32_t w, int32_t h, double scale) {
  // (w - 2) x scale can miss a whole number by one unit in the last place
  // (55.00000000000001); such a side is whole and must not grow by a pixel.
  const auto side = [](double a) {
    const double nearest = std::nearbyint(a);
    const bool whole = std::fabs(a - nearest) <= 1e-9 * std::max(1.0, std::fabs(a));
    const double v = whole ? nearest : std::ceil(a);
    // NaN would pass through the clamp into an undefined cast. The 2 returned instead is under the
    // minimum of 3 in ScaleBrushPixmap.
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
  // The kernel's return value is not looked at below, so a factor it would turn down has to be
  // caught here.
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
  // Centre, sine and cosine are members, so the Prepare call above has to come first, and two
  // threads sharing one object would mix them up.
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
  // Two pixels are added whatever the scale, so a side below 3 means nothing was left to scale.
  if (widthOut < 3 || heightOut < 3 || !ValidFactor(scale)) return ClearedTwoByTwo(PF_A8);
  dst = Destination(*src, dst, widthOut, heightOut, "ScaleBrushPixmap");
  if (!dst->pixels) return dst;
  // The kernel steps through the whole source, not the side less two: 12 wide at scale 2 fills 22
  // columns and the last reads position 10.5; at 0.5 the output is 7 wide and column 6, mapping to
  // 12, is skipped.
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
  // Same kernel as the plain rotation; the difference lies in the Prepare call, which sets the
  // output size and centre for brushes.
  BilinearRotateScaleA8(ViewOf(*src), TargetOf(*dst),
                        {xCenterOut, yCenterOut, sinAngle, cosAngle, scale});
  return dst;
}
