// Whole-pixmap transforms: scale, rotate about the centre with a scale, shear
// and mirror, each as a nearest ("Fast") and a bilinear form. One class per
// format and arithmetic, one shared instance per format:
//   RGBATransform   - RGBA, double precision (straight alpha; an edge next to
//                     transparent pixels keeps its colour and blends alpha only)
//   RGBATransformFP - RGBA, 16.16 fixed point; only its FastScale is used
//                     (the panel content transform)
//   AlphaTransform  - A8, 16.16 fixed point kernels (alpha_transforms.h)
// Positions map output pixel (i, j) straight to a source position without
// pixel centres. Every sampler reads positions 0 <= x < W, 0 <= y < H and the
// bilinear forms clamp their right and lower neighbour at the last column and
// row, so no source pixel is lost at the edges.
// A result never shares memory with its source; a too small result is a new
// cleared 2 x 2 pixmap of the source's format.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/pixmap.h"

class TPixmapTransform {
 public:
  double rWidth = 0;   // half the output width before rounding
  double rHeight = 0;  // half the output height before rounding
  int32_t xCenterOut = 0;
  int32_t yCenterOut = 0;
  int32_t widthOut = 0;
  int32_t heightOut = 0;
  double sinAngle = 0;  // of the negated angle
  double cosAngle = 0;
  int32_t midx = 0;  // source centre for shears
  int32_t midy = 0;

  virtual ~TPixmapTransform() = default;

  virtual TPixmapRef FastRotateScale(const TPixmapRef& src, double angle, double scale,
                                     TPixmapRef dst) = 0;
  virtual TPixmapRef BilinearRotateScale(const TPixmapRef& src, double angle, double scale,
                                         TPixmapRef dst) = 0;
  virtual TPixmapRef FastScale(const TPixmapRef& src, double scaleX, double scaleY,
                               TPixmapRef dst) = 0;
  virtual TPixmapRef BilinearScale(const TPixmapRef& src, double scaleX, double scaleY,
                                   TPixmapRef dst) = 0;
  virtual TPixmapRef FastShear(const TPixmapRef& src, double shearX, double shearY,
                               TPixmapRef dst) = 0;
  virtual TPixmapRef BilinearShear(const TPixmapRef& src, double shearX, double shearY,
                                   TPixmapRef dst) = 0;
  virtual TPixmapRef XFlip(const TPixmapRef& src, TPixmapRef dst) = 0;
  virtual TPixmapRef YFlip(const TPixmapRef& src, TPixmapRef dst) = 0;

  // widthOut = ceil(w x scaleX), heightOut = ceil(h x scaleY).
  void PrepareScale(int32_t w, int32_t h, double scaleX, double scaleY);
  // Bounding box of the rotated, scaled source, even-sized with a margin.
  void PrepareRotateScale(int32_t w, int32_t h, double angle, double scale);
  void PrepareShear(int32_t w, int32_t h, double shearX, double shearY);

 protected:
  // Raises "<className>/<op> Pixmap.format<>PF_...!" unless src has the format.
  void CheckSource(const TPixmapRef& src, int32_t format, const char* op) const;
  // The destination of an operation: a new width x height pixmap when dst is
  // null, else dst after checking format, size and that it does not overlap
  // the source. Cleared to 0 (outside width x height only when the caller
  // writes every pixel within). Null pixels when a new one cannot be had.
  TPixmapRef Destination(const TPixmap& src, TPixmapRef dst, int32_t width, int32_t height,
                         const char* op, bool clearWithin = true) const;
  // The result of a degenerate operation: a new cleared 2 x 2 pixmap.
  static TPixmapRef ClearedTwoByTwo(int32_t format);
  virtual const char* ClassName() const = 0;
  TPixmapRef Flip(const TPixmapRef& src, TPixmapRef dst, bool horizontal, int32_t format,
                  const char* op);
};

// RGBA: flips only; the other transforms give the null pixmap.
class TPixmapTransform_RGBA : public TPixmapTransform {
 public:
  TPixmapRef FastRotateScale(const TPixmapRef&, double, double, TPixmapRef) override {
    return nullptr;
  }
  TPixmapRef BilinearRotateScale(const TPixmapRef&, double, double, TPixmapRef) override {
    return nullptr;
  }
  TPixmapRef FastScale(const TPixmapRef&, double, double, TPixmapRef) override { return nullptr; }
  TPixmapRef BilinearScale(const TPixmapRef&, double, double, TPixmapRef) override {
    return nullptr;
  }
  TPixmapRef FastShear(const TPixmapRef&, double, double, TPixmapRef) override { return nullptr; }
  TPixmapRef BilinearShear(const TPixmapRef&, double, double, TPixmapRef) override {
    return nullptr;
  }
  TPixmapRef XFlip(const TPixmapRef& src, TPixmapRef dst) override;
  TPixmapRef YFlip(const TPixmapRef& src, TPixmapRef dst) override;

 protected:
  const char* ClassName() const override { return "TPixmapTransform_RGBA"; }
};

// RGBA in double precision: every RGBA operation of the program.
class TPixmapTransform_RGBA_normal : public TPixmapTransform_RGBA {
 public:
  TPixmapRef FastRotateScale(const TPixmapRef& src, double angle, double scale,
                             TPixmapRef dst) override;
  TPixmapRef BilinearRotateScale(const TPixmapRef& src, double angle, double scale,
                                 TPixmapRef dst) override;
  TPixmapRef FastScale(const TPixmapRef& src, double scaleX, double scaleY,
                       TPixmapRef dst) override;
  TPixmapRef BilinearScale(const TPixmapRef& src, double scaleX, double scaleY,
                           TPixmapRef dst) override;
  TPixmapRef FastShear(const TPixmapRef& src, double shearX, double shearY,
                       TPixmapRef dst) override;
  TPixmapRef BilinearShear(const TPixmapRef& src, double shearX, double shearY,
                           TPixmapRef dst) override;

 protected:
  const char* ClassName() const override { return "TPixmapTransform_RGBA_normal"; }

 private:
  TPixmapRef RotateScale(const TPixmapRef& src, double angle, double scale, TPixmapRef dst,
                         bool bilinear, const char* op);
  TPixmapRef Scale(const TPixmapRef& src, double scaleX, double scaleY, TPixmapRef dst,
                   bool bilinear, const char* op);
  TPixmapRef Shear(const TPixmapRef& src, double shearX, double shearY, TPixmapRef dst,
                   bool bilinear, const char* op);
};

// RGBA in 16.16 fixed point: the panel's nearest content scale.
class TPixmapTransform_RGBA_FP : public TPixmapTransform_RGBA {
 public:
  TPixmapRef FastScale(const TPixmapRef& src, double scaleX, double scaleY,
                       TPixmapRef dst) override;

 protected:
  const char* ClassName() const override { return "TPixmapTransform_RGBA_FP"; }
};

extern std::shared_ptr<TPixmapTransform_RGBA> RGBATransform;
extern std::shared_ptr<TPixmapTransform_RGBA> RGBATransformFP;

// Pick RGBATransform for RGBA sources and AlphaTransform for A8 sources; any
// other format gives the null pixmap.
TPixmapRef FastRotateScalePixmap(const TPixmapRef& src, double angle, double scale, TPixmapRef dst);
class TPixmapBuffer;
// What PadPixmapToPowerOfTwo makes of FastRotateScalePixmap's result (BGRA,
// centred in a power-of-two pixmap from the arena, the margin clear), turned
// straight into place for RGBA sources. Leaves RGBATransform's geometry set.
// premultiplied, when given, tells whether every pixel was seen to be opaque
// or clear with no colour (false when not looked at).
TPixmapRef FastRotateScalePaddedPixmap(const TPixmapRef& src, double angle, double scale,
                                       TPixmapBuffer& buffer, bool* premultiplied = nullptr);
TPixmapRef BilinearRotateScalePixmap(const TPixmapRef& src, double angle, double scale,
                                     TPixmapRef dst);
TPixmapRef FastScalePixmap(const TPixmapRef& src, double scaleX, double scaleY, TPixmapRef dst);
TPixmapRef BilinearScalePixmap(const TPixmapRef& src, double scaleX, double scaleY, TPixmapRef dst);
TPixmapRef FastShearPixmap(const TPixmapRef& src, double shearX, double shearY, TPixmapRef dst);
TPixmapRef BilinearShearPixmap(const TPixmapRef& src, double shearX, double shearY, TPixmapRef dst);
TPixmapRef XFlipPixmap(const TPixmapRef& src, TPixmapRef dst);
TPixmapRef YFlipPixmap(const TPixmapRef& src, TPixmapRef dst);

// The scale that makes a side of `side` pixels exactly `sideOut` pixels in
// PrepareScale (both at least 1): sideOut / side, or the double just below it
// where the product rounds past sideOut.
double ScaleToSide(int32_t side, int32_t sideOut);

// BilinearScalePixmap of the source's 2 x 2 box halving (HalveRGBAPixmapFunc),
// the same bytes, in one pass: each halved row is made when the scale first
// reads it and kept while it is read, so the half is never stored. RGBA. dst
// may start on the source's first pixel with a pitch no wider than the
// source's when scaleY is at most 1 (in place: no output row overtakes the
// source rows still to be read). Leaves RGBATransform's geometry set.
TPixmapRef HalveBilinearScalePixmap(const TPixmapRef& src, double scaleX, double scaleY,
                                    TPixmapRef dst);
