#include "panels/dialogs/text_dialog.h"

std::shared_ptr<TGGenterText> GGenterText;

std::shared_ptr<TGGenterText> TGGenterText::Make(int32_t x, int32_t y, int32_t width,
                                                 int32_t height, TGadget* parent) {
  return MakeFillingGroup<TGGenterText>(x, y, width, height, parent);
}

int32_t TGGenterText::Ok() {
  return 0;
}
