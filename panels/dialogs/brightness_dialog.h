// The "Brightness and Contrast" dialog: brightness and contrast of the
// selected colour layer, previewed on the layer and applied with undo.
// Made by the application object as the content of its window; the
// window-state manager opens it (CHANGE_BRIGHTNESS) and runs Logic every
// step.
#pragma once

#include <cstdint>
#include <memory>

#include "panels/dialogs/color_adjustment_dialog.h"

class TGGchangeBrightness : public TGGcolorAdjustment {
 public:
  TGadgetRef BrightnessSlider, ContrastSlider;
  TSpinnerRef BrightnessSpinner, ContrastSpinner;
  int32_t dBrightness = 0, dContrast = 0;  // -100..100 each
  int32_t updateChangeBrightness = 0;

  static std::shared_ptr<TGGchangeBrightness> Make(int32_t x, int32_t y, int32_t width,
                                                   int32_t height, TGadget* parent);
  // The factor the layer scales contrast by: 0.5 at -100, 1 at 0, 2 at 100,
  // linear on each side.
  static double ContrastFactor(int32_t contrast);

 protected:
  int32_t& PreviewDue() override { return updateChangeBrightness; }
  void StoreValue(size_t row, double value) override;
  void ResetValues() override;
  void Adjust(TBitmapLayer& layer, int32_t mode) override;
};

extern std::shared_ptr<TGGchangeBrightness> GGchangeBrightness;
