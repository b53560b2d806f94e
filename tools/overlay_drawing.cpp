/*
 * Passes lines, ovals, points and images on to the canvas painter after reflecting each flipped
 * axis.
 */
#include "tools/overlay_drawing.h"

#include "document/view_state.h"

namespace {

float MirrorX(double x) {
  // With the centre at 400, x = 100 becomes 700.
  return float(ViewFlippedHorizontally == 1 ? 2.0 * ViewCenterX - x : x);
}
float MirrorY(double y) {
  return float(ViewFlippedVertically == 1 ? 2.0 * ViewCenterY - y : y);
}

}  // namespace

void OverlayLine(double x1, double y1, double x2, double y2) {
  DrawLine(MirrorX(x1), MirrorY(y1), MirrorX(x2), MirrorY(y2), true);
}

void OverlayOval(double x, double y, double w, double h) {
  // The mirrored corner is the far one, so the size is taken off: 100 to 150 becomes 650 to 700.
  DrawOval(MirrorX(x) - (ViewFlippedHorizontally == 1 ? float(w) : 0),
           MirrorY(y) - (ViewFlippedVertically == 1 ? float(h) : 0), float(w), float(h));
}

void OverlayPlot(double x, double y) {
  DrawPlot(MirrorX(x), MirrorY(y));
}

void OverlayImage(const TImageRef& image, double x, double y, int frame) {
  DrawImage(image, MirrorX(x), MirrorY(y), frame);
}
