/*
 * Draws several images as one picture that moves and scales smoothly between steps. Capture stores
 * the current position and scale, so it has to run before a step changes them; Draw then works
 * from the difference and RenderTween.
 */
#include "foundation/composed_image.h"

double RenderTween = 0.0;

std::shared_ptr<TImagePart> TImagePart::Create(const TImageRef& image, const std::string& name,
                                               int32_t kind, int32_t x, int32_t y) {
  auto part = std::make_shared<TImagePart>();
  part->image = image;
  part->name = name;
  part->kind = kind;
  part->x = static_cast<float>(x);
  part->y = static_cast<float>(y);
  return part;
}

void TComposedImage::AddImagePart(const TImageRef& image, int32_t x, int32_t y) {
  ImagePart.push_back(TImagePart::Create(image, "", 0, x, y));
}

void TComposedImage::Capture() {
  xo = x;
  yo = y;
  scaleXo = scaleX;
  scaleYo = scaleY;
}

void TComposedImage::Draw() {
  const double t = RenderTween;
  // Runs ahead of the current value instead of between the two: xo 8, x 10 and t 0.5 give 11.
  const float px = static_cast<float>(x + (x - xo) * t);
  const float py = static_cast<float>(y + (y - yo) * t);
  const float sx = static_cast<float>(scaleX + (scaleX - scaleXo) * t);
  const float sy = static_cast<float>(scaleY + (scaleY - scaleYo) * t);
  const float oldAlpha = GetDrawAlpha();
  float oldX = 1, oldY = 1;
  GetDrawScale(oldX, oldY);
  SetDrawAlpha(alpha);
  SetDrawScale(sx, sy);
  for (const auto& part : ImagePart) {
    if (!part || !part->image) continue;
    // Offsets grow with the scale so that the parts stay joined.
    DrawImage(part->image, px + part->x * sx, py + part->y * sy, 0);
  }
  SetDrawScale(oldX, oldY);
  SetDrawAlpha(oldAlpha);
}

// The object's own position, scale and alpha play no part; the painter's current scale and alpha
// stay in force.
void TComposedImage::DrawFixed(float atX, float atY) {
  for (const auto& part : ImagePart) {
    if (!part || !part->image) continue;
    DrawImage(part->image, atX + part->x, atY + part->y, 0);
  }
}
