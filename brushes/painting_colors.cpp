#include "brushes/painting_colors.h"

TColorRef PrimaryColor;
TColorRef SecondaryColor;

void InitPaintingColors() {
  if (!PrimaryColor) PrimaryColor = std::make_shared<TColor>(TColor::Create(0, 0, 0, 1.0f));
  if (!SecondaryColor)
    SecondaryColor = std::make_shared<TColor>(TColor::Create(255, 255, 255, 1.0f));
}
