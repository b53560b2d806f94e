// A handle of a drawing ruler: a point in layer pixels with its two images
// (normal and under the pen), cut from the interface's marker strips by kind.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/geometry.h"
#include "platform/canvas_painter.h"

class TRulerMarker : public TXYFloatPosition {
 public:
  static constexpr int32_t EMPTY = 0, MOVE = 1, SCALE = 2, ROTATE = 3, CLOSE = 4, HIDE = 5;

  int32_t mouseOver = 0;
  TImageRef Image, ImageMouseOver;

  virtual ~TRulerMarker() = default;
  void Set(double px, double py) { TXYFloatPosition::Set(px, py); }
  // Raises "TRulerMarker/Make wong kind:" + kind for a kind outside 0..5.
  TRulerMarker* Make(int32_t kind);
  // 1 (and mouseOver 1) when (x, y) lies within half the image's width, in
  // layer pixels at that scale (canvas pixels per layer pixel), plus 1.
  int32_t DigitazerOver(double x, double y, double scale);
  // Centred on the canvas position.
  void Draw(double x, double y) const;
};

using TRulerMarkerRef = std::shared_ptr<TRulerMarker>;
