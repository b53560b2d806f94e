/*
 * Creates the shared interface colours once and numbers the registered ones by their place in
 * UiColors. The order of the calls in InitUiColors fixes the ids, so a colour inserted between
 * them would shift all the later ones.
 */
#include "widgets/base/ui_colors.h"

#include <memory>

std::vector<TColorRef> UiColors;
TColorRef ColorGray, ColorGridDefault, ColorGreen, ColorWhite, ColorBlack, ColorDarkRed,
    ColorMediumRed;
TColorRef ColorTransparent, ColorLightGray;

TColorRef RegisterUiColor(int32_t r, int32_t g, int32_t b, float alpha) {
  auto color = std::make_shared<TColor>(TColor::Create(r, g, b, alpha));
  color->id = static_cast<int32_t>(UiColors.size()) + 1;
  UiColors.push_back(color);
  return color;
}

void InitUiColors() {
  // A list that is not empty counts as done, so no colour may be registered before this first
  // call.
  if (!UiColors.empty()) return;
  ColorGray = RegisterUiColor(128, 128, 128, 1);
  ColorGridDefault = RegisterUiColor(0, 0, 128, 0.3f);
  ColorGreen = RegisterUiColor(0, 128, 0, 1);
  ColorWhite = RegisterUiColor(255, 255, 255, 1);
  ColorBlack = RegisterUiColor(0, 0, 0, 1);
  ColorDarkRed = RegisterUiColor(96, 0, 0, 1);
  RegisterUiColor(128, 128, 128, 1);  // a second grey nothing reads
  ColorDarkGray = RegisterUiColor(69, 69, 69, 1);
  ColorRed = RegisterUiColor(195, 0, 0, 1);
  ColorMediumRed = RegisterUiColor(160, 0, 0, 1);
  // Eight more that nothing reads keep the ids of the colours list.
  while (UiColors.size() < 18) RegisterUiColor(128, 128, 128, 1);
  // These three stay out of UiColors and get no id here.
  ColorTransparent = std::make_shared<TColor>(TColor::Create(0, 0, 0, 0));
  ColorLightGray = std::make_shared<TColor>(TColor::Create(210, 210, 210, 1));
  WorkspaceBackgroundColor = std::make_shared<TColor>(TColor::Create(128, 128, 128, 1));
}
