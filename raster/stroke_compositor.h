// The overlap compositor: writes a small top image (a dab, a pasted pixmap, a
// mask) onto the part of a larger bottom pixmap it overlaps. Every brush and
// eraser dab reaches a layer tile through the one instance, PixmapsWriter, and
// so do pastes, colorizations and clears. Protocol: SetPixmapOnPixmap places
// both images in world coordinates, computes the overlap and sets `ready`;
// exactly one operation then runs over the overlap, and only when `ready` is
// set; every operation clears it.
//
// Arithmetic: straight alpha; q(x) = Div255(x) on unsigned values; reals are
// truncated toward zero; the opacity byte is Int(opacity x 255). Dab
// operations: StrokePixmap (A8 coverage reached by the stroke), OldBottomPixmap
// (the bottom before the stroke; results are always recomputed from it) and
// SelectionMask (A8, 255 lets paint through) have the bottom's size and are
// read at the bottom pixel's position. Row steps use each pixmap's own pitch.
// The dab operations are in stroke_compositor.cpp, the colour-mixing ones in
// color_mixing_stroke.cpp, pastes, colorizations and clears in
// compositor_pastes.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/pixmap.h"

// Carried paint of a colour-mixing stroke: one float 0..1 per dab pixel,
// indexed [y][x] in the dab's coordinates. Its block comes as zero pages the
// system maps in when first written, so a large array costs memory only
// where dabs have been.
class TStrokeMixArray {
 public:
  TStrokeMixArray() = default;
  // rows x columns of the value; zero pages when the value is 0.
  TStrokeMixArray(int32_t rows, int32_t columns, float value = 0.0f);
  TStrokeMixArray(const TStrokeMixArray& other);
  TStrokeMixArray& operator=(const TStrokeMixArray& other);
  ~TStrokeMixArray();

  // rows x columns of zeros, the old values dropped; empty when the block
  // cannot be had.
  void Resize(int32_t rows, int32_t columns);
  size_t Rows() const { return rows; }
  size_t Columns() const { return columns; }
  float* operator[](size_t row) { return values + row * columns; }
  const float* operator[](size_t row) const { return values + row * columns; }
  // Same shape and the same value everywhere.
  bool operator==(const TStrokeMixArray& other) const;

 private:
  void Release();
  float* values = nullptr;
  size_t rows = 0, columns = 0;
};

class TPixmapsWrite {
 public:
  TPixmapRef BottomPixmap;
  int32_t xWorldBottomArea = 0, yWorldBottomArea = 0;
  int32_t widthBottomArea = 0, heightBottomArea = 0;
  TPixmapRef TopPixmap;
  int32_t xWorldTopArea = 0, yWorldTopArea = 0;
  int32_t widthTopArea = 0, heightTopArea = 0;
  int32_t xInsideBottomArea = 0, yInsideBottomArea = 0;
  int32_t xInsideTopArea = 0, yInsideTopArea = 0;
  int32_t widthOverlayed = 0, heightOverlayed = 0;
  // The last mask copy's result: -1 every byte full, -2 none full, else the
  // count of full bytes.
  int32_t extraFlag = 0;
  int32_t ready = 0;

  virtual ~TPixmapsWrite() = default;

  // Places both pixmaps and computes their overlap; returns `ready`.
  virtual int32_t SetPixmapOnPixmap(const TPixmapRef& bottom, int32_t xBottom, int32_t yBottom,
                                    const TPixmapRef& top, int32_t xTop, int32_t yTop);
  // Computes the overlap from the stored areas; sets `ready` when non-empty.
  virtual void SetDimensions();

  // ---- dab strokes ----
  // Spline surfaces: A8 bottom and top, no selection mask. A bottom that was
  // clear before the stroke is its own coverage: StrokePixmap is the bottom
  // and OldBottomPixmap null, and each pixel keeps the larger of itself and
  // the dab (what the general form gives over a cleared pixel).
  virtual int32_t DrawStrokeGreyscaleSplines_AlphaMax(const TPixmapRef& StrokePixmap,
                                                      const TPixmapRef& OldBottomPixmap,
                                                      double opacity);
  virtual int32_t DrawStroke_AlphaMax(const TPixmapRef& StrokePixmap,
                                      const TPixmapRef& OldBottomPixmap, double opacity,
                                      int32_t color, const TPixmapRef& SelectionMask,
                                      int32_t lockedTransparency) = 0;
  virtual int32_t DrawStrokeGreyscale_AlphaMax(const TPixmapRef& StrokePixmap,
                                               const TPixmapRef& OldBottomPixmap, double opacity,
                                               const TPixmapRef& SelectionMask) = 0;
  virtual int32_t DrawStroke_AlphaAdd(const TPixmapRef& StrokePixmap,
                                      const TPixmapRef& OldBottomPixmap, double opacity,
                                      double opacityMax, int32_t color,
                                      const TPixmapRef& SelectionMask,
                                      int32_t lockedTransparency) = 0;
  virtual int32_t DrawStrokeGreyscale_AlphaAdd(const TPixmapRef& StrokePixmap,
                                               const TPixmapRef& OldBottomPixmap, double opacity,
                                               double opacityMax,
                                               const TPixmapRef& SelectionMask) = 0;
  virtual int32_t EraseStroke_AlphaMax(const TPixmapRef& StrokePixmap,
                                       const TPixmapRef& OldBottomPixmap, double opacity,
                                       const TPixmapRef& SelectionMask,
                                       int32_t lockedTransparency) = 0;
  virtual int32_t EraseStrokeGreyscale_AlphaMax(const TPixmapRef& StrokePixmap,
                                                const TPixmapRef& OldBottomPixmap, double opacity,
                                                const TPixmapRef& SelectionMask);
  virtual int32_t EraseStroke_AlphaAdd(const TPixmapRef& StrokePixmap,
                                       const TPixmapRef& OldBottomPixmap, double opacity,
                                       double opacityMax, const TPixmapRef& SelectionMask,
                                       int32_t lockedTransparency) = 0;
  virtual int32_t EraseStrokeGreyscale_AlphaAdd(const TPixmapRef& StrokePixmap,
                                                const TPixmapRef& OldBottomPixmap, double opacity,
                                                double opacityMax, const TPixmapRef& SelectionMask);

  // ---- colour-mixing strokes ----
  virtual int32_t SetDabColors(TStrokeMixArray& red, TStrokeMixArray& green, TStrokeMixArray& blue,
                               int32_t color, double backgroundAdd) = 0;
  virtual int32_t DrawBlendedStroke_AlphaMax(const TPixmapRef& StrokePixmap,
                                             const TPixmapRef& OldBottomPixmap,
                                             TStrokeMixArray& red, TStrokeMixArray& green,
                                             TStrokeMixArray& blue, double opacity, int32_t color,
                                             double paintAmount, double backgroundAmount,
                                             const TPixmapRef& SelectionMask,
                                             int32_t lockedTransparency) = 0;
  virtual int32_t DrawBlendedStroke_AlphaAdd(
      const TPixmapRef& StrokePixmap, const TPixmapRef& OldBottomPixmap, TStrokeMixArray& red,
      TStrokeMixArray& green, TStrokeMixArray& blue, double opacity, double opacityMax,
      int32_t color, double paintAmount, double backgroundAmount, const TPixmapRef& SelectionMask,
      int32_t lockedTransparency) = 0;

  // ---- pastes, colorizations and clears ----
  virtual int32_t CoverPasteForSelection();
  virtual int32_t AlphaPaste() = 0;
  virtual int32_t AlphaPasteB(double opacity, const TPixmapRef& mask,
                              int32_t lockedTransparency) = 0;
  virtual int32_t AlphaPasteAPixmap(double opacity, int32_t color, const TPixmapRef& mask,
                                    int32_t lockedTransparency) = 0;
  virtual int32_t CoverPaste();
  virtual int32_t ClearBottomPixmapByTopPixmap();
  virtual int32_t ColorizeBottomPixmapByTopPixmap(int32_t color) = 0;
  virtual int32_t PasteMaskedPixmap(const TPixmapRef& PastedPixmapSelectionMask, int32_t cut) = 0;
  virtual int32_t ColorizeOutsideSelection(const TPixmapRef& pixmap, int32_t color,
                                           const TPixmapRef& SelectionMask) = 0;
};

// The forms the program runs for the operations it overrides.
class TPixmapsWriteOptimized : public TPixmapsWrite {
 public:
  int32_t DrawStroke_AlphaMax(const TPixmapRef& StrokePixmap, const TPixmapRef& OldBottomPixmap,
                              double opacity, int32_t color, const TPixmapRef& SelectionMask,
                              int32_t lockedTransparency) override;
  int32_t DrawStrokeGreyscale_AlphaMax(const TPixmapRef& StrokePixmap,
                                       const TPixmapRef& OldBottomPixmap, double opacity,
                                       const TPixmapRef& SelectionMask) override;
  int32_t DrawStroke_AlphaAdd(const TPixmapRef& StrokePixmap, const TPixmapRef& OldBottomPixmap,
                              double opacity, double opacityMax, int32_t color,
                              const TPixmapRef& SelectionMask, int32_t lockedTransparency) override;
  int32_t DrawStrokeGreyscale_AlphaAdd(const TPixmapRef& StrokePixmap,
                                       const TPixmapRef& OldBottomPixmap, double opacity,
                                       double opacityMax, const TPixmapRef& SelectionMask) override;
  int32_t EraseStroke_AlphaMax(const TPixmapRef& StrokePixmap, const TPixmapRef& OldBottomPixmap,
                               double opacity, const TPixmapRef& SelectionMask,
                               int32_t lockedTransparency) override;
  int32_t EraseStroke_AlphaAdd(const TPixmapRef& StrokePixmap, const TPixmapRef& OldBottomPixmap,
                               double opacity, double opacityMax, const TPixmapRef& SelectionMask,
                               int32_t lockedTransparency) override;

  int32_t SetDabColors(TStrokeMixArray& red, TStrokeMixArray& green, TStrokeMixArray& blue,
                       int32_t color, double backgroundAdd) override;
  int32_t DrawBlendedStroke_AlphaMax(const TPixmapRef& StrokePixmap,
                                     const TPixmapRef& OldBottomPixmap, TStrokeMixArray& red,
                                     TStrokeMixArray& green, TStrokeMixArray& blue, double opacity,
                                     int32_t color, double paintAmount, double backgroundAmount,
                                     const TPixmapRef& SelectionMask,
                                     int32_t lockedTransparency) override;
  int32_t DrawBlendedStroke_AlphaAdd(const TPixmapRef& StrokePixmap,
                                     const TPixmapRef& OldBottomPixmap, TStrokeMixArray& red,
                                     TStrokeMixArray& green, TStrokeMixArray& blue, double opacity,
                                     double opacityMax, int32_t color, double paintAmount,
                                     double backgroundAmount, const TPixmapRef& SelectionMask,
                                     int32_t lockedTransparency) override;

  int32_t AlphaPaste() override;
  int32_t AlphaPasteB(double opacity, const TPixmapRef& mask, int32_t lockedTransparency) override;
  int32_t AlphaPasteAPixmap(double opacity, int32_t color, const TPixmapRef& mask,
                            int32_t lockedTransparency) override;
  int32_t ColorizeBottomPixmapByTopPixmap(int32_t color) override;
  int32_t PasteMaskedPixmap(const TPixmapRef& PastedPixmapSelectionMask, int32_t cut) override;
  int32_t ColorizeOutsideSelection(const TPixmapRef& pixmap, int32_t color,
                                   const TPixmapRef& SelectionMask) override;
};

// The one overlap compositor; made by start-up (InitRasterCompositing).
extern std::shared_ptr<TPixmapsWriteOptimized> PixmapsWriter;

// Shared by the three compositor files.

// The pixel at (x, y) of a pixmap with `bytes` per pixel.
inline uint8_t* PixelAt(const TPixmap& p, int32_t x, int32_t y, int bytes) {
  return p.pixels + static_cast<int64_t>(y) * p.pitch + static_cast<int64_t>(x) * bytes;
}

// Raises "<op> <role> size<BottomPixmap!" (or <TopPixmap) unless the pixmap
// exists and spans at least width x height.
void CheckPixmapCovers(const char* op, const char* role, const TPixmapRef& pixmap, int32_t width,
                       int32_t height, const char* what);

// The fault-proofing every dab operation shares: the buffers read at bottom
// positions must span the bottom, the top must exist.
void CheckDabPixmaps(const char* op, const TPixmapsWrite& w, const TPixmapRef& stroke,
                     const TPixmapRef& old, const TPixmapRef& mask);
