#include "panels/dialogs/settings_dialog.h"

std::shared_ptr<TGGsettings> GGsettings;

std::shared_ptr<TGGsettings> TGGsettings::Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                               TGadget* parent) {
  return MakeFillingGroup<TGGsettings>(x, y, width, height, parent);
}
