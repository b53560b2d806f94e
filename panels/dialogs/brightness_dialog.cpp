#include "panels/dialogs/brightness_dialog.h"

std::shared_ptr<TGGchangeBrightness> GGchangeBrightness;

std::shared_ptr<TGGchangeBrightness> TGGchangeBrightness::Make(int32_t x, int32_t y, int32_t width,
                                                               int32_t height, TGadget* parent) {
  return MakeFillingGroup<TGGchangeBrightness>(x, y, width, height, parent);
}

int32_t TGGchangeBrightness::Logic() {
  return 0;
}

int32_t TGGchangeBrightness::Cancel() {
  return 0;
}
