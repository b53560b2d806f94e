/*
 * Cuts a ruler handle's two images out of marker strips and uses them for both hit testing and
 * drawing. Make must run first, as the image width sets the size of the hit box, and DigitazerOver
 * leaves in mouseOver which of the two images Draw shows.
 */
#include "tools/ruler_marker.h"

#include <string>

#include "document/view_state.h"
#include "foundation/paths.h"
#include "foundation/resources.h"
#include "platform/runtime_error.h"

namespace {

// The two marker strips, loaded once.
TPixmapRef Strip(bool second) {
  static TPixmapRef strips[2];
  TPixmapRef& strip = strips[second ? 1 : 0];
  if (!strip) {
    TPixmapRef image = LoadPixmapResource(
        GraphicsPath + (second ? "i_rulers_markersB.png" : "i_rulers_markers.png"));
    strip = image->format == PF_RGBA8888 ? image : image->Convert(PF_RGBA8888);
  }
  return strip;
}

TImageRef Cell(bool second, int32_t x, int32_t side) {
  TPixmapRef strip = Strip(second);
  return TImage::Create(strip->Window(x, 0, side, side)->Copy(), IMAGE_DEFAULT_FLAGS);
}

}  // namespace

TRulerMarker* TRulerMarker::Make(int32_t kind) {
  if (kind < EMPTY || kind > HIDE)
    RuntimeError("TRulerMarker/Make wong kind:" + std::to_string(kind));
  if (kind == EMPTY) {
    Image = Cell(false, 0, 11);
    ImageMouseOver = Cell(false, 55, 11);
  } else {
    // Five cells 15 wide come first and their hover versions start at 75, so ROTATE (3) is cut at
    // 30 and 105.
    Image = Cell(true, 15 * (kind - 1), 15);
    ImageMouseOver = Cell(true, 75 + 15 * (kind - 1), 15);
  }
  return this;
}

int32_t TRulerMarker::DigitazerOver(double px, double py, double scale) {
  // At scale 2 a 15 pixel image gives size 7 and h 3, so the box reaches 4 layer pixels each way.
  const int32_t size = Image && scale != 0 ? int32_t(Image->width / scale) : 0;
  const int32_t h = size / 2;
  mouseOver = x - h - 1 <= px && px <= x + h + 1 && y - h - 1 <= py && py <= y + h + 1 ? 1 : 0;
  return mouseOver;
}

void TRulerMarker::Draw(double px, double py) const {
  const TImageRef& image = mouseOver ? ImageMouseOver : Image;
  if (!image) return;
  const int32_t w = image->width;
  const double x = ViewFlippedHorizontally == 1 ? px + w / 2 : px - w / 2;
  MirroredDrawImage(image, float(int32_t(x)), float(int32_t(py - w / 2)), 0);
}
