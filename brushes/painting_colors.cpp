/*
 * Holds the shared painting colours and gives those still unset their starting values.
 */
#include "brushes/painting_colors.h"

TColorRef PrimaryColor;
TColorRef SecondaryColor;
TColorRef SplinesFillColor;
TColorRef TextColor;
int32_t EventColorChanged = 0;

namespace {

void MakeOnce(TColorRef& color, int32_t r, int32_t g, int32_t b) {
  // An existing colour object is kept, so references to it still see later edits.
  if (!color) color = std::make_shared<TColor>(TColor::Create(r, g, b, 1.0f));
}

}  // namespace

void InitPaintingColors() {
  MakeOnce(PrimaryColor, 0, 0, 0);
  MakeOnce(SecondaryColor, 255, 255, 255);
  MakeOnce(SplinesFillColor, 255, 255, 200);
  MakeOnce(TextColor, 0, 0, 0);
}
