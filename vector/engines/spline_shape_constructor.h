// Spline shape constructors: a centre and a size turned into the control
// points of a closed spline, a super-ellipse (from an ellipse to a rounded
// rectangle as its exponent grows) or a rectangle of four corner points.
// The spline editing engine calls Construct each step while a shape is
// sized between two clicks.
#pragma once

#include <cstdint>
#include <memory>

#include "vector/splines/control_point.h"

class TSplineShapeConstructor {
 public:
  TControlPointArray Points;
  int32_t xCenter = 0, yCenter = 0;
  int32_t a = 0, b = 0;  // half width and half height of the last shape

  virtual ~TSplineShapeConstructor() = default;
  // (x, y) the centre, w and h the full size (either may be negative).
  virtual int32_t Construct(int32_t x, int32_t y, int32_t w, int32_t h) = 0;
};

class TSuperElipseConstructor : public TSplineShapeConstructor {
 public:
  double n = 2.0;  // the exponent: 2 an ellipse, larger flatter sides
  int32_t Construct(int32_t x, int32_t y, int32_t w, int32_t h) override;
};

class TRectangleConstructor : public TSplineShapeConstructor {
 public:
  int32_t Construct(int32_t x, int32_t y, int32_t w, int32_t h) override;
};

extern std::shared_ptr<TSuperElipseConstructor> SuperElipseConstructor;
extern std::shared_ptr<TRectangleConstructor> RectangleConstructor;
