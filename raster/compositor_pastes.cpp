// Pastes, colorizations and clears over the overlap (stroke_compositor.h for
// the protocol). Straight alpha, integer arithmetic with q() = Div255 and
// truncating division; formats 2 A8, 5 BGRA (bytes B, G, R, A), 6 RGBA.
#include "raster/compositor_pastes.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/runtime_error.h"
#include "raster/opacity_byte.h"
#include "raster/stroke_compositor.h"

// Calls f(bottom pixel, top pixel) over the overlap, walking each pixmap with
// its own pitch and pixel size.
template <class F>
static void WalkOverlap(const TPixmapsWrite& w, int bottomBytes, int topBytes, F f) {
  for (int32_t row = 0; row < w.heightOverlayed; row++) {
    // Row starts are looked up afresh because a pitch need not equal the width times the pixel
    // size.
    uint8_t* b =
        PixelAt(*w.BottomPixmap, w.xInsideBottomArea, w.yInsideBottomArea + row, bottomBytes);
    const uint8_t* t = PixelAt(*w.TopPixmap, w.xInsideTopArea, w.yInsideTopArea + row, topBytes);
    for (int32_t col = 0; col < w.widthOverlayed; col++, b += bottomBytes, t += topBytes) f(b, t);
  }
}

// The top must exist with pixels before any pair is looked at. Callers may
// put another pixmap into TopPixmap or BottomPixmap and set `ready` again to
// reuse the overlap; one smaller than the overlap would be read or written
// outside its memory, so that is refused with the operation's name.
static bool TopUsable(const TPixmapsWrite& w, const char* op) {
  // A missing top ends the operation quietly, whereas a missing bottom fails spans and raises.
  if (!w.TopPixmap || !w.TopPixmap->pixels) return false;
  auto spans = [&](const TPixmapRef& p, int32_t x, int32_t y) {
    // The sums are taken in 64 bits, so a large offset plus the overlap's size cannot wrap round
    // and pass the test.
    return p && p->pixels && x >= 0 && y >= 0 && int64_t(x) + w.widthOverlayed <= p->width &&
           int64_t(y) + w.heightOverlayed <= p->height;
  };
  if (!spans(w.TopPixmap, w.xInsideTopArea, w.yInsideTopArea))
    RuntimeError(std::string(op) + " TopPixmap smaller than the overlap!");
  if (!spans(w.BottomPixmap, w.xInsideBottomArea, w.yInsideBottomArea))
    RuntimeError(std::string(op) + " BottomPixmap smaller than the overlap!");
  return true;
}

// Both formats keep alpha in byte 3, which is why callers can read t[3] without telling them
// apart.
static bool IsColour(int32_t format) {
  return format == PF_RGBA8888 || format == PF_BGRA8888;
}

// Replaces the overlapped bottom pixels, alpha included, without blending. Ready is cleared before
// the checks, so a call that returns early or raises has used up the overlap as well.
int32_t TPixmapsWrite::CoverPaste() {
  if (!ready) return 0;
  ready = 0;
  if (!TopUsable(*this, "PixmapWrite/CoverPaste")) return 0;
  const int32_t bf = BottomPixmap->format, tf = TopPixmap->format;
  if (bf == PF_RGBA8888 && tf == PF_RGBA8888) {
    // Copying goes row by row, since the two pixmaps may differ in pitch and the overlap may be
    // narrower than either.
    for (int32_t row = 0; row < heightOverlayed; row++)
      std::copy_n(PixelAt(*TopPixmap, xInsideTopArea, yInsideTopArea + row, 4),
                  int64_t(widthOverlayed) * 4,
                  PixelAt(*BottomPixmap, xInsideBottomArea, yInsideBottomArea + row, 4));
  } else if (bf == PF_A8 && tf == PF_A8) {
    for (int32_t row = 0; row < heightOverlayed; row++)
      std::copy_n(PixelAt(*TopPixmap, xInsideTopArea, yInsideTopArea + row, 1), widthOverlayed,
                  PixelAt(*BottomPixmap, xInsideBottomArea, yInsideBottomArea + row, 1));
  } else if (bf == PF_RGBA8888 && tf == PF_A8) {
    // An A8 top has no colour of its own, so its level becomes the alpha of a black pixel.
    WalkOverlap(*this, 4, 1,
                [](uint8_t* b, const uint8_t* t) { b[0] = b[1] = b[2] = 0, b[3] = *t; });
  } else if ((bf == PF_RGBA8888 && tf == PF_BGRA8888) || (bf == PF_BGRA8888 && tf == PF_RGBA8888)) {
    // Swapping bytes 0 and 2 is its own inverse, so one functor serves both directions.
    WalkOverlap(*this, 4, 4, [](uint8_t* b, const uint8_t* t) {
      b[0] = t[2], b[1] = t[1], b[2] = t[0], b[3] = t[3];
    });
  } else if (!IsColour(bf)) {
    // An A8 bottom under a colour top ends here. A colour bottom whose pair has no branch above is
    // left unchanged without an error.
    RuntimeError("PixmapWrite/CoverPaste BottomPixmap.format:" + std::to_string(bf) +
                 " <> TopPixmap.format:" + std::to_string(tf));
  }
  return 0;
}

// Copies a selection and sums it up in extraFlag: -1 when the whole bottom is 255, -2 when no
// copied byte is 255, otherwise the number of bytes at 255. On a 10 x 10 bottom, 100 such bytes
// give -1 and 40 give 40. Both pixmaps are walked at one byte per pixel without a look at their
// formats, so they must be A8.
int32_t TPixmapsWrite::CoverPasteForSelection() {
  // Reset ahead of the ready test, so a call without an overlap reports 0 and not the result of an
  // earlier one.
  extraFlag = 0;
  if (!ready) return 0;
  ready = 0;
  if (!TopUsable(*this, "PixmapWrite/CoverPasteForSelection")) return 0;
  int64_t full = 0;
  WalkOverlap(*this, 1, 1, [&full](uint8_t* b, const uint8_t* t) {
    *b = *t;
    full += *t == 255;
  });
  // The count is held against the whole bottom, not the overlap: a top that covers just part of
  // the bottom cannot yield -1, even if it is full everywhere. A partly selected copy, say all
  // bytes at 128, yields -2.
  const int64_t all = int64_t(BottomPixmap->width) * BottomPixmap->height;
  extraFlag = full == all ? -1 : full == 0 ? -2 : int32_t(full);
  return 0;
}

// Subtracts the top's alpha or level from the bottom's and leaves colour bytes alone. Format pairs
// without a branch change nothing.
int32_t TPixmapsWrite::ClearBottomPixmapByTopPixmap() {
  if (!ready) return 0;
  ready = 0;
  if (!TopUsable(*this, "PixmapWrite/ClearBottomPixmapByTopPixmap")) return 0;
  const int32_t bf = BottomPixmap->format, tf = TopPixmap->format;
  // The values are unsigned, so the comparison has to come before the subtraction: 100 less 150
  // must give 0 and not wrap.
  auto sub = [](uint8_t& v, uint32_t by) { v = uint8_t(v > by ? v - by : 0); };
  if (bf == PF_RGBA8888 && IsColour(tf))
    WalkOverlap(*this, 4, 4, [&](uint8_t* b, const uint8_t* t) { sub(b[3], t[3]); });
  else if (bf == PF_RGBA8888 && tf == PF_A8)
    WalkOverlap(*this, 4, 1, [&](uint8_t* b, const uint8_t* t) { sub(b[3], *t); });
  else if (bf == PF_A8 && tf == PF_A8)
    WalkOverlap(*this, 1, 1, [&](uint8_t* b, const uint8_t* t) { sub(*b, *t); });
  else if (bf == PF_A8 && tf == PF_RGBA8888)
    WalkOverlap(*this, 1, 4, [&](uint8_t* b, const uint8_t* t) { sub(*b, t[3]); });
  return 0;
}

// Unites two coverages: s = 0 keeps the byte, s = 255 fills it, and 51 over 51 gives 255 - 163 =
// 92.
static inline void ScreenByte(uint8_t* b, uint32_t s) {
  *b = uint8_t(255 - Div255((255 - s) * (255 - *b)));
}

// OverPixel over an RGBA row with the top's own colour (top RGBA, or BGRA
// when kSwap) and the top's alpha as coverage. Two exact shortcuts of the
// formula carry whole pages: a full top pixel replaces the bottom one (A =
// 255, each channel 255 S / 255), so a run of them is one copy; an empty top
// leaves an opaque or empty bottom pixel as it is.
template <bool kSwap>
static void OverRow(uint8_t* b, const uint8_t* t, int32_t n) {
  // The loop header has no step because a run of full pixels moves x by its whole length; each
  // path through the body must advance x itself.
  for (int32_t x = 0; x < n;) {
    const uint32_t s = t[4 * x + 3];
    if (s == 255) {
      int32_t end = x + 1;
      while (end < n && t[4 * end + 3] == 255) end++;
      if constexpr (kSwap) {
        for (; x < end; x++) {
          b[4 * x] = t[4 * x + 2], b[4 * x + 1] = t[4 * x + 1], b[4 * x + 2] = t[4 * x];
          b[4 * x + 3] = 255;
        }
      } else {
        // The copy requires that the bottom and top rows do not overlap in memory.
        std::memcpy(b + 4 * x, t + 4 * x, size_t(end - x) * 4);
        x = end;
      }
      continue;
    }
    uint8_t* p = b + 4 * x;
    // A bottom pixel of partial alpha goes through OverPixel even when s = 0, because the shortcut
    // holds for bottom alphas of 0 and 255 alone.
    if (s != 0 || (p[3] != 0 && p[3] != 255)) {
      const uint8_t* q = t + 4 * x;
      const uint32_t rgb[3] = {q[kSwap ? 2 : 0], q[1], q[kSwap ? 0 : 2]};
      OverPixel(p, s, rgb);
    }
    x++;
  }
}

// OverPixel over an RGBA row with one colour and the top's alpha (every
// `topBytes`-th byte from t) as coverage; the same shortcuts as OverRow.
static void ColorOverRow(uint8_t* b, const uint8_t* t, int topBytes, int32_t n,
                         const uint32_t rgb[3]) {
  // At coverage 255 the result does not depend on the bottom, so these four bytes are prepared
  // once per row.
  const uint8_t full[4] = {uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2]), 255};
  for (int32_t x = 0; x < n; x++, b += 4, t += topBytes) {
    const uint32_t s = *t;
    if (s == 255)
      std::memcpy(b, full, 4);
    else if (s != 0 || (b[3] != 0 && b[3] != 255))
      OverPixel(b, s, rgb);
  }
}

// Calls row(bottom row start, top row start) for each row of the overlap.
template <class F>
static void WalkOverlapRows(const TPixmapsWrite& w, int bottomBytes, int topBytes, F row) {
  for (int32_t y = 0; y < w.heightOverlayed; y++)
    row(PixelAt(*w.BottomPixmap, w.xInsideBottomArea, w.yInsideBottomArea + y, bottomBytes),
        PixelAt(*w.TopPixmap, w.xInsideTopArea, w.yInsideTopArea + y, topBytes));
}

// Blends the top over the bottom by the top's own alpha. Colour pairs go row by row, so that
// OverRow can find its runs; an A8 bottom gathers the top's coverage through ScreenByte. Other
// pairs, a BGRA bottom among them, are left as they are.
int32_t TPixmapsWriteOptimized::AlphaPaste() {
  if (!ready) return 0;
  ready = 0;
  if (!TopUsable(*this, "PixmapWriteOptimized/AlphaPaste")) return 0;
  const int32_t bf = BottomPixmap->format, tf = TopPixmap->format;
  const int32_t n = widthOverlayed;
  if (bf == PF_RGBA8888 && tf == PF_RGBA8888) {
    WalkOverlapRows(*this, 4, 4, [n](uint8_t* b, const uint8_t* t) { OverRow<false>(b, t, n); });
  } else if (bf == PF_RGBA8888 && tf == PF_BGRA8888) {
    WalkOverlapRows(*this, 4, 4, [n](uint8_t* b, const uint8_t* t) { OverRow<true>(b, t, n); });
  } else if (bf == PF_A8 && tf == PF_A8) {
    WalkOverlap(*this, 1, 1, [](uint8_t* b, const uint8_t* t) { ScreenByte(b, *t); });
  } else if (bf == PF_A8 && IsColour(tf)) {
    WalkOverlap(*this, 1, 4, [](uint8_t* b, const uint8_t* t) { ScreenByte(b, t[3]); });
  }
  return 0;
}

// Coverage of a masked paste: q(q(o x top) x mask), the mask read at the
// bottom position.
template <class F>
static void WalkMaskedAtBottom(const TPixmapsWrite& w, const char* op, const TPixmapRef& mask,
                               int bottomBytes, int topBytes, F f) {
  // The mask is laid out like the bottom, so it is checked against the bottom's size. An overlap
  // that starts at bottom column 40 reads the mask from column 40, wherever the top begins.
  CheckPixmapCovers(op, "mask", mask, w.widthBottomArea, w.heightBottomArea, "BottomPixmap");
  for (int32_t row = 0; row < w.heightOverlayed; row++) {
    const int32_t by = w.yInsideBottomArea + row;
    uint8_t* b = PixelAt(*w.BottomPixmap, w.xInsideBottomArea, by, bottomBytes);
    const uint8_t* t = PixelAt(*w.TopPixmap, w.xInsideTopArea, w.yInsideTopArea + row, topBytes);
    const uint8_t* m = PixelAt(*mask, w.xInsideBottomArea, by, 1);
    for (int32_t col = 0; col < w.widthOverlayed; col++, b += bottomBytes, t += topBytes)
      f(b, t, m[col]);
  }
}

// Pastes a colour top with its alpha scaled by opacity and then by the mask. Other format pairs
// return before the mask is checked, so a missing mask goes unnoticed for them. The lock needs
// exactly 1, unlike DrawBlended, which takes any non-zero value.
int32_t TPixmapsWriteOptimized::AlphaPasteB(double opacity, const TPixmapRef& mask,
                                            int32_t lockedTransparency) {
  if (!ready) return 0;
  ready = 0;
  if (!TopUsable(*this, "PixmapWriteOptimized/AlphaPasteB")) return 0;
  if (BottomPixmap->format != PF_RGBA8888 || TopPixmap->format != PF_RGBA8888) return 0;
  const uint32_t o = uint32_t(OpacityByte(opacity));
  const bool lock = lockedTransparency == 1;
  WalkMaskedAtBottom(*this, "PixmapWriteOptimized/AlphaPasteB", mask, 4, 4,
                     [&](uint8_t* b, const uint8_t* t, uint32_t m) {
                       const uint32_t s = Div255(Div255(o * t[3]) * m);
                       // Zero coverage skips OverPixel, so such pixels keep their exact bytes.
                       // With the lock a fully transparent pixel must stay transparent and is
                       // passed over too.
                       if (s == 0 || (lock && b[3] == 0)) return;
                       const uint32_t rgb[3] = {t[0], t[1], t[2]};
                       OverPixel(b, s, rgb, lock);
                     });
  return 0;
}

// Lays one colour over the bottom with the top as coverage. The top is read at one byte per pixel
// without a format test, so it must be A8. Over an A8 bottom there is no colour to lay and the
// lock is ignored; the coverage is just screened in.
int32_t TPixmapsWriteOptimized::AlphaPasteAPixmap(double opacity, int32_t color,
                                                  const TPixmapRef& mask,
                                                  int32_t lockedTransparency) {
  if (!ready) return 0;
  ready = 0;
  if (!TopUsable(*this, "PixmapWriteOptimized/AlphaPasteAPixmap")) return 0;
  const uint32_t o = uint32_t(OpacityByte(opacity));
  const char* op = "PixmapWriteOptimized/AlphaPasteAPixmap";
  if (BottomPixmap->format == PF_RGBA8888) {
    uint32_t rgb[3];
    ColorBytes(color, rgb);
    const bool lock = lockedTransparency == 1;
    WalkMaskedAtBottom(*this, op, mask, 4, 1, [&](uint8_t* b, const uint8_t* t, uint32_t m) {
      // The same two roundings in the same order as AlphaPasteB; merging them into one product
      // could change results by a unit.
      const uint32_t s = Div255(Div255(o * *t) * m);
      if (s == 0 || (lock && b[3] == 0)) return;
      OverPixel(b, s, rgb, lock);
    });
  } else if (BottomPixmap->format == PF_A8) {
    WalkMaskedAtBottom(*this, op, mask, 1, 1, [&](uint8_t* b, const uint8_t* t, uint32_t m) {
      ScreenByte(b, Div255(Div255(o * *t) * m));
    });
  }
  return 0;
}

// Uses the shape of a colour top, not its colours: the given colour goes over the bottom with the
// top's alpha as coverage.
int32_t TPixmapsWriteOptimized::ColorizeBottomPixmapByTopPixmap(int32_t color) {
  if (!ready) return 0;
  ready = 0;
  if (!TopUsable(*this, "PixmapWriteOptimized/ColorizeBottomPixmapByTopPixmap")) return 0;
  if (BottomPixmap->format != PF_RGBA8888 || !IsColour(TopPixmap->format)) return 0;
  uint32_t rgb[3];
  ColorBytes(color, rgb);
  const int32_t n = widthOverlayed;
  // Starts at byte 3 of the first top pixel and steps by 4, so ColorOverRow sees the alphas alone.
  WalkOverlapRows(*this, 4, 4,
                  [&](uint8_t* b, const uint8_t* t) { ColorOverRow(b, t + 3, 4, n, rgb); });
  return 0;
}

// Pastes the part of the top that its selection mask covers and, when cut is 1, takes that part
// out of the top. The mask is laid out like the top here, in contrast to AlphaPasteB. Both pixmaps
// must share a format, RGBA or A8; otherwise nothing happens.
int32_t TPixmapsWriteOptimized::PasteMaskedPixmap(const TPixmapRef& PastedPixmapSelectionMask,
                                                  int32_t cut) {
  if (!ready) return 0;
  ready = 0;
  if (!TopUsable(*this, "PixmapWriteOptimized/PasteMaskedPixmap")) return 0;
  const int32_t bf = BottomPixmap->format, tf = TopPixmap->format;
  const bool rgba = bf == PF_RGBA8888 && tf == PF_RGBA8888;
  if (!rgba && !(bf == PF_A8 && tf == PF_A8)) return 0;
  const TPixmapRef& mask = PastedPixmapSelectionMask;
  CheckPixmapCovers("PixmapWriteOptimized/PasteMaskedPixmap", "PastedPixmapSelectionMask", mask,
                    widthTopArea, heightTopArea, "TopPixmap");
  const int bytes = rgba ? 4 : 1;
  for (int32_t row = 0; row < heightOverlayed; row++) {
    const int32_t ty = yInsideTopArea + row;
    uint8_t* b = PixelAt(*BottomPixmap, xInsideBottomArea, yInsideBottomArea + row, bytes);
    // Not const, as a cut writes back into the top.
    uint8_t* t = PixelAt(*TopPixmap, xInsideTopArea, ty, bytes);
    const uint8_t* m = PixelAt(*mask, xInsideTopArea, ty, 1);
    for (int32_t col = 0; col < widthOverlayed; col++, b += bytes, t += bytes) {
      const uint32_t mv = m[col];
      if (rgba) {
        const uint32_t rgb[3] = {t[0], t[1], t[2]};
        OverPixel(b, Div255(t[3] * mv), rgb);
        // The cut must follow the paste, which still needs the uncut alpha. An alpha of 255 under
        // a mask of 102 pastes 102 and leaves 153; the top's colour bytes stay.
        if (cut == 1) t[3] = uint8_t(Div255(t[3] * (255 - mv)));
      } else {
        ScreenByte(b, Div255(*t * mv));
        // The same order for A8: the level is screened into the bottom before it is reduced.
        if (cut == 1) *t = uint8_t(Div255(*t * (255 - mv)));
      }
    }
  }
  return 0;
}

// Tints what the selection leaves out. It takes the overlap's geometry from the bottom and top but
// draws into the separate pixmap, at bottom positions, and reads the mask at top positions. That
// pixmap is walked at 4 bytes per pixel, and its pixels outside the overlap are not touched.
int32_t TPixmapsWriteOptimized::ColorizeOutsideSelection(const TPixmapRef& pixmap, int32_t color,
                                                         const TPixmapRef& SelectionMask) {
  if (!ready) return 0;
  ready = 0;
  const char* op = "PixmapWriteOptimized/ColorizeOutsideSelectionMask";
  if (!SelectionMask || SelectionMask->format != PF_A8)
    RuntimeError(std::string(op) + " SelectionMask.format<>PF_A8!");
  CheckPixmapCovers(op, "SelectionMask", SelectionMask, widthTopArea, heightTopArea, "TopPixmap");
  CheckPixmapCovers(op, "pixmap", pixmap, widthBottomArea, heightBottomArea, "BottomPixmap");
  uint32_t rgb[3];
  ColorBytes(color, rgb);
  for (int32_t row = 0; row < heightOverlayed; row++) {
    uint8_t* p = PixelAt(*pixmap, xInsideBottomArea, yInsideBottomArea + row, 4);
    const uint8_t* m = PixelAt(*SelectionMask, xInsideTopArea, yInsideTopArea + row, 1);
    // Coverage is the mask's complement: an unselected 0 gets the full colour, 255 gets coverage
    // 0, and 100 gets 155.
    for (int32_t col = 0; col < widthOverlayed; col++, p += 4) OverPixel(p, 255 - m[col], rgb);
  }
  return 0;
}
