/*
 * Draws overlays so that they follow a flipped view, by reflecting coordinates about the view's
 * centre before the plain drawing calls.
 */
#include "widgets/base/mirrored_drawing.h"

#include "document/view_state.h"

namespace {

float MirrorX(float x) {
  // With the centre at 100, x = 30 lands on 170.
  return ViewFlippedHorizontally == 1 ? 2.0f * ViewCenterX - x : x;
}
float MirrorY(float y) {
  return ViewFlippedVertically == 1 ? 2.0f * ViewCenterY - y : y;
}

}  // namespace

void MirroredDrawLine(float x1, float y1, float x2, float y2) {
  DrawLine(MirrorX(x1), MirrorY(y1), MirrorX(x2), MirrorY(y2), true);
}

void MirroredPlot(float x, float y) {
  DrawPlot(MirrorX(x), MirrorY(y));
}

void MirroredDrawOval(float x, float y, float w, float h) {
  // Reflection turns the left edge into the right one, so the width comes off: x = 30, w = 20
  // covers 30 to 50 and becomes 150 to 170.
  DrawOval(MirrorX(x) - (ViewFlippedHorizontally == 1 ? w : 0),
           MirrorY(y) - (ViewFlippedVertically == 1 ? h : 0), w, h);
}

void MirroredDrawRect(float x, float y, float w, float h) {
  DrawRect(MirrorX(x) - (ViewFlippedHorizontally == 1 ? w : 0),
           MirrorY(y) - (ViewFlippedVertically == 1 ? h : 0), w, h, true);
}

void MirroredDrawImage(const TImageRef& image, float x, float y, int frame) {
  // Only the position is reflected; no size or flip is passed on.
  DrawImage(image, MirrorX(x), MirrorY(y), frame);
}

void MirroredDrawRectOutline(float x, float y, float w, float h) {
  MirroredDrawLine(x, y, x + w, y);
  MirroredDrawLine(x + w, y, x + w, y + h);
  MirroredDrawLine(x + w, y + h, x, y + h);
  MirroredDrawLine(x, y + h, x, y);
}
