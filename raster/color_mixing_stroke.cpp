// Contract: RGBA tile bottom (straight alpha), A8 dab top; the carried paint
// mixes in float (the pick-up factor in double), the deposit is integer with
// q() = Div255 and truncating division, except Int(M x 255) for the paint.
#include "raster/color_mixing_stroke.h"

#include <algorithm>
#include <string>

#include "platform/runtime_error.h"
#include "raster/alpha_curves.h"
#include "raster/opacity_byte.h"
#include "raster/pixel_math.h"
#include "raster/start_up_limits.h"

TStrokeMixArray StrokeMixRed;
TStrokeMixArray StrokeMixGreen;
TStrokeMixArray StrokeMixBlue;

// The fill is skipped for 0 because the block arrives zeroed. After a failed allocation rows and
// columns are 0, so the fill covers nothing.
TStrokeMixArray::TStrokeMixArray(int32_t rowCount, int32_t columnCount, float value) {
  Resize(rowCount, columnCount);
  if (value != 0.0f) std::fill(values, values + rows * columns, value);
}

// Copies are deep: assignment gives this array its own block, which its destructor frees.
TStrokeMixArray::TStrokeMixArray(const TStrokeMixArray& other) {
  *this = other;
}

TStrokeMixArray& TStrokeMixArray::operator=(const TStrokeMixArray& other) {
  // Resize frees the old block first, so assigning an array to itself would otherwise destroy the
  // values to be copied.
  if (this == &other) return *this;
  Resize(int32_t(other.rows), int32_t(other.columns));
  if (values) std::copy(other.values, other.values + rows * columns, values);
  return *this;
}

TStrokeMixArray::~TStrokeMixArray() {
  Release();
}

// The size handed back is worked out from rows and columns, so these must still describe the block
// when it is freed and are cleared afterwards.
void TStrokeMixArray::Release() {
  FreeZeroedMemoryBlock(values, rows * columns * sizeof(float));
  values = nullptr;
  rows = columns = 0;
}

// Drops the old contents even when the size stays the same. A size of 0 or less, or a failed
// allocation, leaves an empty 0 x 0 array.
void TStrokeMixArray::Resize(int32_t rowCount, int32_t columnCount) {
  Release();
  if (rowCount <= 0 || columnCount <= 0) return;
  const size_t count = size_t(rowCount) * size_t(columnCount);
  values = static_cast<float*>(AllocateZeroedMemoryBlock(count * sizeof(float)));
  // The counts are set after the block is known to exist, so rows x columns never promises values
  // that are not there.
  if (!values) return;
  rows = size_t(rowCount);
  columns = size_t(columnCount);
}

bool TStrokeMixArray::operator==(const TStrokeMixArray& other) const {
  return rows == other.rows && columns == other.columns &&
         std::equal(values, values + rows * columns, other.values);
}

void SizeStrokeMixArrays() {
  // A BrushMaxSize of 500 gives n = 752.
  const int32_t n = int32_t(BrushMaxSize * 1.5) + 2;
  // Resizing would wipe the carried paint, so an array that already fits is left alone.
  for (TStrokeMixArray* a : {&StrokeMixRed, &StrokeMixGreen, &StrokeMixBlue})
    if (a->Rows() != size_t(n) || a->Columns() != size_t(n)) a->Resize(n, n);
}

// The arrays are indexed at top positions of the overlap; a short array would
// be written out of bounds.
static void CheckMixArrays(const char* op, const TPixmapsWrite& w,
                           const TStrokeMixArray* arrays[3]) {
  // The far edge of the overlap in dab coordinates: an overlap 5 wide that starts at column 3
  // needs 8 columns.
  const size_t rows = size_t(w.yInsideTopArea + w.heightOverlayed);
  const size_t cols = size_t(w.xInsideTopArea + w.widthOverlayed);
  for (int c = 0; c < 3; c++) {
    const bool ok = arrays[c]->Rows() >= rows && arrays[c]->Columns() >= cols;
    if (!ok) RuntimeError(std::string(op) + " paint array smaller than TopPixmap!");
  }
}

// Loads the carried paint from the canvas and the brush colour. The weight h of the canvas is its
// alpha scaled by backgroundAdd, so a transparent pixel yields the pure brush colour, and an
// opaque one with backgroundAdd = 1 the pure canvas colour. Cells outside the overlap keep their
// old paint, and the overlap is used up by clearing ready.
int32_t TPixmapsWriteOptimized::SetDabColors(TStrokeMixArray& red, TStrokeMixArray& green,
                                             TStrokeMixArray& blue, int32_t color,
                                             double backgroundAdd) {
  if (!ready) return 0;
  const char* op = "PixmapWrite/SetDabColors";
  if (BottomPixmap->format != PF_RGBA8888)
    RuntimeError(std::string(op) + " BottomPixmap.format<>PF_RGBA8888!");
  TStrokeMixArray* arrays[3] = {&red, &green, &blue};
  const TStrokeMixArray* check[3] = {&red, &green, &blue};
  CheckMixArrays(op, *this, check);
  const uint32_t rgb[3] = {uint32_t(color) & 255, (uint32_t(color) >> 8) & 255,
                           (uint32_t(color) >> 16) & 255};
  const uint32_t bg = uint32_t(int32_t(backgroundAdd * 255));
  for (int32_t row = 0; row < heightOverlayed; row++) {
    const uint8_t* p = PixelAt(*BottomPixmap, xInsideBottomArea, yInsideBottomArea + row, 4);
    const int32_t ty = yInsideTopArea + row;
    for (int32_t col = 0; col < widthOverlayed; col++, p += 4) {
      const uint32_t h = Div255(p[3] * bg);
      for (int c = 0; c < 3; c++)
        (*arrays[c])[ty][xInsideTopArea + col] = float(Div255(h * p[c] + rgb[c] * (255 - h))) / 255;
    }
  }
  ready = 0;
  return 0;
}

// Builds each touched canvas pixel from the old pixmap and the stroke's accumulated coverage, not
// from what earlier dabs left in the bottom, so overlapping dabs do not blend twice. With add,
// coverage sums up to a cap; without it, the larger value wins. The stroke, mask and old pixmap
// are read at bottom positions, the paint arrays at top positions.
template <bool add>
static void DrawBlended(TPixmapsWrite& w, const char* op, const TPixmapRef& stroke,
                        const TPixmapRef& old, TStrokeMixArray* arrays[3], double opacity,
                        double opacityMax, int32_t color, double paintAmount,
                        double backgroundAmount, const TPixmapRef& mask,
                        int32_t lockedTransparency) {
  if (!StrokeAlphaCurve) RuntimeError(std::string(op) + " StrokeAlphaCurve=null");
  const int32_t cap = OpacityByte(opacityMax);
  // A cap of 0 lets nothing be deposited, so this returns before the pixmaps are checked and
  // before any paint is mixed, yet still uses up the overlap.
  if (add && cap == 0) {
    w.ready = 0;
    return;
  }
  CheckDabPixmaps(op, w, stroke, old, mask);
  const TStrokeMixArray* check[3] = {arrays[0], arrays[1], arrays[2]};
  CheckMixArrays(op, w, check);
  const int32_t* curve = StrokeAlphaCurve;
  const uint32_t o = uint32_t(OpacityByte(opacity));
  const uint32_t rgb[3] = {uint32_t(color) & 255, (uint32_t(color) >> 8) & 255,
                           (uint32_t(color) >> 16) & 255};
  const bool lock = lockedTransparency != 0;
  for (int32_t row = 0; row < w.heightOverlayed; row++) {
    const int32_t by = w.yInsideBottomArea + row, ty = w.yInsideTopArea + row;
    const uint8_t* t = PixelAt(*w.TopPixmap, w.xInsideTopArea, ty, 1);
    uint8_t* s = PixelAt(*stroke, w.xInsideBottomArea, by, 1);
    const uint8_t* m = mask ? PixelAt(*mask, w.xInsideBottomArea, by, 1) : nullptr;
    const uint8_t* ob = PixelAt(*old, w.xInsideBottomArea, by, 4);
    uint8_t* b = PixelAt(*w.BottomPixmap, w.xInsideBottomArea, by, 4);
    float* paint[3] = {(*arrays[0])[ty] + w.xInsideTopArea, (*arrays[1])[ty] + w.xInsideTopArea,
                       (*arrays[2])[ty] + w.xInsideTopArea};
    for (int32_t col = 0; col < w.widthOverlayed; col++, ob += 4, b += 4) {
      // The paint mixes under every dab pixel, deposited or not.
      const double f = backgroundAmount * ob[3] / 255;
      for (int c = 0; c < 3; c++) {
        float mix = paint[c][col];
        // The pull toward the brush comes first and the pull toward the canvas second, and the
        // order matters. Paint 0, a brush channel of 255, an opaque black canvas and both amounts
        // at 0.5 give 0.5 and then 0.25; the other way round would end at 0.5.
        mix = float(mix + (rgb[c] / 255.0 - mix) * paintAmount);
        mix = float(mix + (ob[c] / 255.0 - mix) * f);
        paint[c][col] = mix;
      }
      const uint32_t scaled = Div255(o * uint32_t(curve[t[col]]));
      const uint32_t v = m ? Div255(scaled * m[col]) : scaled;
      uint32_t k;
      if (add) {
        // Skipping v = 0 here, and v <= s below, also means k is at least 1 at the deposit, so the
        // divisor a cannot be 0.
        if (v == 0) continue;
        // Stroke 100 plus 60 under a cap of 128 gives 128.
        k = std::min<uint32_t>(uint32_t(cap), s[col] + v);
      } else {
        if (v <= s[col]) continue;
        k = v;
      }
      s[col] = uint8_t(k);
      const uint32_t a0 = ob[3];
      const uint32_t a = 255 - Div255((255 - k) * (255 - a0));
      for (int c = 0; c < 3; c++) {
        const uint32_t y = uint32_t(int32_t(paint[c][col] * 255.0f));
        // The paint counts by k and the old colour by its alpha times what k leaves. With k = 51,
        // paint 255 and an opaque black old pixel this is 13005 / 255 = 51.
        b[c] = uint8_t((k * y + Div255(a0 * ob[c]) * (255 - k)) / a);
      }
      // With the lock the bottom keeps its alpha, though the colour above was still divided by the
      // unlocked result a.
      if (!lock) b[3] = uint8_t(a);
    }
  }
  w.ready = 0;
}

// Passes 0 for opacityMax, which has no effect without add: the stroke value can rise up to the
// strongest single dab. Any non-zero lockedTransparency locks.
int32_t TPixmapsWriteOptimized::DrawBlendedStroke_AlphaMax(
    const TPixmapRef& StrokePixmap, const TPixmapRef& OldBottomPixmap, TStrokeMixArray& red,
    TStrokeMixArray& green, TStrokeMixArray& blue, double opacity, int32_t color,
    double paintAmount, double backgroundAmount, const TPixmapRef& SelectionMask,
    int32_t lockedTransparency) {
  if (!ready) return 0;
  TStrokeMixArray* arrays[3] = {&red, &green, &blue};
  DrawBlended<false>(*this, "TPixmapsWriteOptimized/DrawBlendedStroke_AlphaMax", StrokePixmap,
                     OldBottomPixmap, arrays, opacity, 0, color, paintAmount, backgroundAmount,
                     SelectionMask, lockedTransparency);
  return 0;
}

int32_t TPixmapsWriteOptimized::DrawBlendedStroke_AlphaAdd(
    const TPixmapRef& StrokePixmap, const TPixmapRef& OldBottomPixmap, TStrokeMixArray& red,
    TStrokeMixArray& green, TStrokeMixArray& blue, double opacity, double opacityMax, int32_t color,
    double paintAmount, double backgroundAmount, const TPixmapRef& SelectionMask,
    int32_t lockedTransparency) {
  // The formats are checked before ready, so a wrong pixmap raises even when there is no overlap
  // to draw. A null pixmap counts as a wrong format, which makes the selection mask mandatory
  // here.
  const std::string op = "TPixmapsWriteOptimized/DrawBlendedStroke_AlphaAdd";
  auto formatIs = [](const TPixmapRef& p, int32_t f) { return p && p->format == f; };
  if (!formatIs(StrokePixmap, PF_A8)) RuntimeError(op + " StrokePixmap.format<>PF_A8!");
  if (!formatIs(BottomPixmap, PF_RGBA8888)) RuntimeError(op + " BottomPixmap.format<>PF_RGBA8888!");
  if (!formatIs(OldBottomPixmap, PF_RGBA8888))
    RuntimeError(op + " OldBottomPixmap.format<>PF_RGBA8888!");
  if (!formatIs(TopPixmap, PF_A8)) RuntimeError(op + " TopPixmap.format<>PF_A8!");
  if (!formatIs(SelectionMask, PF_A8)) RuntimeError(op + " SelectionMask.format<>PF_A8!");
  if (!ready) return 0;
  TStrokeMixArray* arrays[3] = {&red, &green, &blue};
  DrawBlended<true>(*this, op.c_str(), StrokePixmap, OldBottomPixmap, arrays, opacity, opacityMax,
                    color, paintAmount, backgroundAmount, SelectionMask, lockedTransparency);
  return 0;
}
