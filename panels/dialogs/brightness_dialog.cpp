/*
 * Supplies the two rows, the stored values and the layer call for the brightness and contrast
 * adjustment; the base class runs events, preview timing, Ok and Cancel.
 */
#include "panels/dialogs/brightness_dialog.h"

#include "document/bitmap_layer.h"

std::shared_ptr<TGGchangeBrightness> GGchangeBrightness;

namespace {

// The contrast factor at +100; its inverse at -100.
constexpr double kContrastRange = 2.0;

}  // namespace

std::shared_ptr<TGGchangeBrightness> TGGchangeBrightness::Make(int32_t x, int32_t y, int32_t width,
                                                               int32_t height, TGadget* parent) {
  auto dialog = MakeFillingGroup<TGGchangeBrightness>(x, y, width, height, parent);
  // The order here sets the row numbers that StoreValue tests: 0 is brightness, 1 is contrast.
  dialog->MakeRows({{"Brightness:", -100, 100}, {"Contrast:", -100, 100}},
                   dialog->Group->ClientWidth());
  dialog->BrightnessSlider = dialog->rows_[0].slider;
  dialog->BrightnessSpinner = dialog->rows_[0].spinner;
  dialog->ContrastSlider = dialog->rows_[1].slider;
  dialog->ContrastSpinner = dialog->rows_[1].spinner;
  return dialog;
}

double TGGchangeBrightness::ContrastFactor(int32_t contrast) {
  const double v = contrast / 100.0;
  if (v > 0) return 1 + v * (kContrastRange - 1);
  return 1 / kContrastRange + (1 + v) * (1 - 1 / kContrastRange);
}

void TGGchangeBrightness::StoreValue(size_t row, double value) {
  // Whole numbers, cut toward zero.
  const int32_t whole = static_cast<int32_t>(value);
  if (row == 0) dBrightness = whole;
  if (row == 1) dContrast = whole;
}

void TGGchangeBrightness::ResetValues() {
  dBrightness = dContrast = 0;
}

void TGGchangeBrightness::Adjust(TBitmapLayer& layer, int32_t mode) {
  layer.AdjustColor_BrightnessContrast(dBrightness, ContrastFactor(dContrast), mode);
}
