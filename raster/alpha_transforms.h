// A8 transforms (coverage, masks, brush dabs, paper texture) and brush-dab
// scaling. Scale and rotate-scale run in 16.16 fixed point: a real v becomes
// trunc(v x 65536), a source coordinate is the accumulator >> 16 and bilinear
// weights use the complement 65535 - fraction, so four 255s blend to 254.
// Samplers read 0 <= x < W, 0 <= y < H and the bilinear kernels clamp their
// neighbour at the last row and column. Shears run in double precision.
// Degenerate sizes give a new cleared 2 x 2 A8 pixmap.
#pragma once

#include <cstdint>
#include <memory>

#include "raster/pixmap_transforms.h"

class TPixmapTransform_Alpha : public TPixmapTransform {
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
  TPixmapRef FastShear(const TPixmapRef& src, double shearX, double shearY,
                       TPixmapRef dst) override;
  TPixmapRef BilinearShear(const TPixmapRef& src, double shearX, double shearY,
                           TPixmapRef dst) override;
  TPixmapRef XFlip(const TPixmapRef& src, TPixmapRef dst) override;
  TPixmapRef YFlip(const TPixmapRef& src, TPixmapRef dst) override;

  // Output size of a brush dab: each side (side - 2) x scale, kept when whole
  // (within rounding noise), else rounded up, plus 2.
  void PrepareBrushScale(int32_t w, int32_t h, double scale);
  void PrepareBrushRotateScale(int32_t w, int32_t h, double angle, double scale) {
    PrepareRotateScale(w, h, angle, scale);
  }
  virtual TPixmapRef ScaleBrushPixmap(const TPixmapRef&, double, TPixmapRef) { return nullptr; }
  virtual TPixmapRef RotateScaleBrushPixmap(const TPixmapRef&, double, double, TPixmapRef) {
    return nullptr;
  }

 protected:
  const char* ClassName() const override { return "TPixmapTransform_Alpha"; }

 private:
  TPixmapRef Shear(const TPixmapRef& src, double shearX, double shearY, TPixmapRef dst,
                   bool bilinear, const char* op);
};

// The program's A8 transform: fixed-point kernels below.
class TcPixmapTransform_Alpha_FP : public TPixmapTransform_Alpha {
 public:
  TPixmapRef FastRotateScale(const TPixmapRef& src, double angle, double scale,
                             TPixmapRef dst) override;
  TPixmapRef BilinearRotateScale(const TPixmapRef& src, double angle, double scale,
                                 TPixmapRef dst) override;
  TPixmapRef FastScale(const TPixmapRef& src, double scaleX, double scaleY,
                       TPixmapRef dst) override;
  TPixmapRef BilinearScale(const TPixmapRef& src, double scaleX, double scaleY,
                           TPixmapRef dst) override;
  TPixmapRef ScaleBrushPixmap(const TPixmapRef& src, double scale, TPixmapRef dst) override;
  TPixmapRef RotateScaleBrushPixmap(const TPixmapRef& src, double angle, double scale,
                                    TPixmapRef dst) override;

 protected:
  const char* ClassName() const override { return "TcPixmapTransform_Alpha_FP"; }

 private:
  TPixmapRef Scale(const TPixmapRef& src, double scaleX, double scaleY, TPixmapRef dst,
                   bool bilinear, const char* op);
  TPixmapRef RotateScale(const TPixmapRef& src, double angle, double scale, TPixmapRef dst,
                         bool bilinear, const char* op);
};

extern std::shared_ptr<TPixmapTransform_Alpha> AlphaTransform;

// An A8 image as the kernels see it.
struct TA8View {
  const uint8_t* pixels;
  int32_t width, height, pitch;
};
struct TA8Target {
  uint8_t* pixels;
  int32_t width, height, pitch;
};

// The kernels; the destination is already cleared. They return 1, or 0 for
// factors the callers never pass (below 0.01, not finite).
int32_t NearestScaleA8(const TA8View& src, const TA8Target& dst, double scaleX, double scaleY);
int32_t BilinearScaleA8(const TA8View& src, const TA8Target& dst, double scaleX, double scaleY);

struct TRotateScaleGeometry {
  int32_t xCenterOut, yCenterOut;
  double sinAngle, cosAngle, scale;
};
int32_t NearestRotateScaleA8(const TA8View& src, const TA8Target& dst,
                             const TRotateScaleGeometry& g);
int32_t BilinearRotateScaleA8(const TA8View& src, const TA8Target& dst,
                              const TRotateScaleGeometry& g);
