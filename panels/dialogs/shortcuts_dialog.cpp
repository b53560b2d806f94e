#include "panels/dialogs/shortcuts_dialog.h"

std::shared_ptr<TGGshortcuts> GGshortcuts;

std::shared_ptr<TGGshortcuts> TGGshortcuts::Make(int32_t x, int32_t y, int32_t width,
                                                 int32_t height, TGadget* parent) {
  return MakeFillingGroup<TGGshortcuts>(x, y, width, height, parent);
}
