/*
 * Brings dab images to 8-bit alpha, whether handed in or read from path, so a dab's Pixmap can be
 * read as one coverage byte per pixel.
 */
#include "brushes/brush_dab.h"

#include "platform/image_codecs.h"

TBrushDab* TBrushDab::MakeTemplateDab(const TPixmapRef& pixmap, double dabSize) {
  Pixmap = pixmap && pixmap->format != PF_A8 ? pixmap->Convert(PF_A8) : pixmap;
  if (Pixmap && !Pixmap->pixels) Pixmap = nullptr;
  size = dabSize;
  return this;
}

// Path, angle, mirroring and jitter stay at their defaults in the copy, and without flag 1 it has
// no image.
TBrushDabRef TBrushDab::Copy(int32_t flag) const {
  auto copy = std::make_shared<TBrushDab>();
  copy->size = size;
  copy->opacity = opacity;
  copy->xOffset = xOffset;
  copy->yOffset = yOffset;
  if (flag == 1 && Pixmap) copy->Pixmap = Pixmap->Copy();
  return copy;
}

bool TBrushDab::LoadData() {
  TPixmapRef image = LoadPixmap(path);
  if (!image || !image->pixels) {
    Pixmap = nullptr;
    return false;
  }
  Pixmap = image->format == PF_A8 ? image : image->Convert(PF_A8);
  return Pixmap && Pixmap->pixels;
}

void TBrushDab::DeleteData() {
  Pixmap = nullptr;
}
