#include "panels/dialogs/hsl_dialog.h"

std::shared_ptr<TGGchangeHSL> GGchangeHSL;

std::shared_ptr<TGGchangeHSL> TGGchangeHSL::Make(int32_t x, int32_t y, int32_t width,
                                                 int32_t height, TGadget* parent) {
  return MakeFillingGroup<TGGchangeHSL>(x, y, width, height, parent);
}

int32_t TGGchangeHSL::Logic() {
  return 0;
}

int32_t TGGchangeHSL::Cancel() {
  return 0;
}
