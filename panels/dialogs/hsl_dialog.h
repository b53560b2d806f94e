// The "Hue and Saturation" dialog: hue, saturation and lightness of the
// selected colour layer, previewed on the layer and applied with undo.
// Made by the application object as the content of its window; the
// window-state manager opens it (CHANGE_HSL) and runs Logic every step.
#pragma once

#include <cstdint>
#include <memory>

#include "panels/dialogs/color_adjustment_dialog.h"

class TGGchangeHSL : public TGGcolorAdjustment {
 public:
  TGadgetRef HueSlider, SaturationSlider, LightnessSlider;
  TSpinnerRef HueSpinner, SaturationSpinner, LightnessSpinner;
  double dHue = 0, dSaturation = 0, dLightness = 0;  // degrees, percent, percent
  int32_t updateChangeHSL = 0;

  static std::shared_ptr<TGGchangeHSL> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                            TGadget* parent);
  // A percentage of saturation or lightness as the layer takes it: -255..255,
  // cut toward zero.
  static int32_t LayerAmount(double percent);

 protected:
  int32_t& PreviewDue() override { return updateChangeHSL; }
  void StoreValue(size_t row, double value) override;
  void ResetValues() override;
  void Adjust(TBitmapLayer& layer, int32_t mode) override;
};

extern std::shared_ptr<TGGchangeHSL> GGchangeHSL;
