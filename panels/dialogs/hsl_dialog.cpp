/*
 * Supplies the hue, saturation and lightness specifics of the shared colour adjustment dialog:
 * three rows of controls, the fields their values go to, and the layer call that uses them.
 */
#include "panels/dialogs/hsl_dialog.h"

#include "document/bitmap_layer.h"

std::shared_ptr<TGGchangeHSL> GGchangeHSL;

std::shared_ptr<TGGchangeHSL> TGGchangeHSL::Make(int32_t x, int32_t y, int32_t width,
                                                 int32_t height, TGadget* parent) {
  auto dialog = MakeFillingGroup<TGGchangeHSL>(x, y, width, height, parent);
  // Row order is fixed: the lines below and StoreValue both take 0 as hue, 1 as saturation and 2
  // as lightness.
  dialog->MakeRows({{"Hue:", -180, 180}, {"Saturation:", -100, 100}, {"Lightness:", -100, 100}},
                   dialog->Group->ClientWidth());
  dialog->HueSlider = dialog->rows_[0].slider;
  dialog->HueSpinner = dialog->rows_[0].spinner;
  dialog->SaturationSlider = dialog->rows_[1].slider;
  dialog->SaturationSpinner = dialog->rows_[1].spinner;
  dialog->LightnessSlider = dialog->rows_[2].slider;
  dialog->LightnessSpinner = dialog->rows_[2].spinner;
  return dialog;
}

int32_t TGGchangeHSL::LayerAmount(double percent) {
  // For example, 50 gives 127.5 and so 127, while -50 gives -127.
  return static_cast<int32_t>(percent * 255 / 100);
}

void TGGchangeHSL::StoreValue(size_t row, double value) {
  double* fields[] = {&dHue, &dSaturation, &dLightness};
  // Row numbers past the three fields are ignored.
  if (row < 3) *fields[row] = value;
}

void TGGchangeHSL::ResetValues() {
  dHue = dSaturation = dLightness = 0;
}

void TGGchangeHSL::Adjust(TBitmapLayer& layer, int32_t mode) {
  // Hue goes through in degrees; only the two percentages are rescaled.
  layer.AdjustColor_HueSaturation(dHue, LayerAmount(dSaturation), LayerAmount(dLightness), mode);
}
