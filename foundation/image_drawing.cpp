/*
 * Turns simple shapes, text and image parts into canvas painter calls, and wraps the pixmap colour
 * operations so that they take and return images. The drawing routines keep no state here and pass
 * their coordinates straight on after small adjustments. The colour routines take the pixmap of
 * frame 0, run the matching pixmap helper and build a new image from the result, so further frames
 * are not carried over.
 */
#include "foundation/image_drawing.h"

#include <algorithm>
#include <cmath>

#include "foundation/image_helpers.h"
#include "foundation/numbers.h"
#include "foundation/text_drawing.h"
#include "platform/runtime_error.h"

void DrawDoubleRectOutline(int32_t x, int32_t y, int32_t w, int32_t h) {
  DrawRectOutline(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                  static_cast<float>(h));
  DrawRectOutline(static_cast<float>(x + 1), static_cast<float>(y + 1), static_cast<float>(w - 2),
                  static_cast<float>(h - 2));
}

void DrawBoxWithCross(float x, float y, float size, int32_t mode) {
  if (mode == 0) {
    // Moves a centre to the top-left corner, so both modes share the drawing below: centre 50 with
    // size 20 starts at 40.
    x -= size / 2;
    y -= size / 2;
  } else if (mode != 1) {
    return;
  }
  DrawRectOutline(x, y, size, size);
  DrawLine(x, y, x + size, y + size);
  DrawLine(x + size, y, x, y + size);
}

void DrawCornerMarks(int32_t x, int32_t y, int32_t w, int32_t h, int32_t t) {
  // The arm length comes from the width alone, for the vertical arms too: w = 24 gives 6, w = 100
  // gives 10.
  const int32_t f = std::min(w / 4, 10);
  // The two bars of a corner meet without overlapping, so a translucent colour is not laid down
  // twice there. With x = y = 0, t = 2 and f = 10 the upright covers 0..2 across and the other bar
  // starts at 2 and is 8 long.
  const int32_t rects[8][4] = {{x, y, t, f},
                               {x + t, y, f - t, t},
                               {x + w - f, y, f, t},
                               {x + w - t, y + t, t, f - t},
                               {x + w - t, y + h - f, t, f - t},
                               {x + w - f, y + h - t, f, t},
                               {x, y + h - f, t, f},
                               {x + t, y + h - t, f - t, t}};
  for (const auto& r : rects) {
    DrawRect(static_cast<float>(r[0]), static_cast<float>(r[1]), static_cast<float>(r[2]),
             static_cast<float>(r[3]));
  }
}

void DrawTextAt(const std::string& text, float x, float y, int32_t shadowed, int32_t snap) {
  if (snap != 0) {
    // Halves round upwards, also below zero: 2.5 becomes 3 and -2.5 becomes -2.
    x = std::floor(x + 0.5f);
    y = std::floor(y + 0.5f);
  }
  if (shadowed != 0) {
    DrawTextShadowed(x, y, text, 0);
  } else {
    DrawText(text, x, y);
  }
}

void DrawImagePart(const TImageRef& image, float x, float y, float sourceX, float sourceY, float w,
                   float h, int32_t frame) {
  DrawSubImageRect(image, TDrawRect{x, y, w, h}, TDrawRect{sourceX, sourceY, w, h}, frame);
}

void ClearScreen(int32_t r, int32_t g, int32_t b) {
  SetClearColor(r, g, b);
  ClearGraphics();
}

void ClearScreenAndFlip(int32_t r, int32_t g, int32_t b) {
  ClearScreen(r, g, b);
  FlipGraphics();
}

void SetImageAlignment(int32_t code, const TImageRef& image) {
  if (!image) return;
  // Starts from the current handle because code -1 leaves hx and hy untouched; SetHandle then
  // writes the same values back.
  float hx = image->xHandle, hy = image->yHandle;
  ImageAlignmentHandle(code, image->width, image->height, hx, hy);
  image->SetHandle(hx, hy);
}

void PreloadImageFrames(const TImageRef& image) {
  if (!image) return;
  for (int frame = 0; frame < image->FrameCount(); ++frame) image->PrepareFrame(frame);
}

namespace {

TPixmapRef FirstFrame(const TImageRef& image) {
  return image ? image->FramePixmap(0) : nullptr;
}

}  // namespace

TImageRef TintImageFast(const TImageRef& image, int32_t r, int32_t g, int32_t b, int32_t flags) {
  TPixmapRef pixmap = FirstFrame(image);
  if (!pixmap) return nullptr;
  // The fast tint reads 4-byte pixels; a frame loaded without alpha is
  // widened first.
  if (BytesPerPixel(pixmap->format) != 4) pixmap = pixmap->Convert(PF_RGBA8888);
  return TImage::Create(TintPixmapFast(*pixmap, r, g, b), flags);
}

TImageRef TintImage(const TImageRef& image, int32_t r, int32_t g, int32_t b, int32_t flags) {
  TPixmapRef pixmap = FirstFrame(image);
  if (!pixmap) return nullptr;
  // No widening is needed here, since TintPixmap reads and writes through the pixel's own format.
  return TImage::Create(TintPixmap(*pixmap, r, g, b), flags);
}

TImageRef ShiftHueSaturationImage(const TImageRef& image, int32_t hue, int32_t saturation) {
  TPixmapRef pixmap = FirstFrame(image);
  if (!pixmap) return nullptr;
  return TImage::Create(
      ShiftHueSaturation(*pixmap, static_cast<float>(hue), static_cast<float>(saturation)));
}

TImageRef MergeImages(const std::vector<TImageRef>& images) {
  std::vector<TImageRef> present;
  for (const auto& image : images) {
    if (image) present.push_back(image);
  }
  if (present.empty()) return nullptr;
  // A single image comes back as the caller's own reference, not as a flattened new one.
  if (present.size() == 1) return present.front();
  return FlattenImages(present);
}

TImageRef FlattenImages(const std::vector<TImageRef>& images) {
  if (images.empty()) RuntimeError("null!");
  std::vector<TPixmapRef> pixmaps;
  // Null images stay in the list as null pixmaps: FlattenPixmaps raises "null!" for a null first
  // one and skips later ones.
  for (const auto& image : images) pixmaps.push_back(FirstFrame(image));
  return TImage::Create(FlattenPixmaps(pixmaps));
}
