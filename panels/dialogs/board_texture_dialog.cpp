#include "panels/dialogs/board_texture_dialog.h"

std::shared_ptr<TGGboardTexture> GGboardTexture;

std::shared_ptr<TGGboardTexture> TGGboardTexture::Make(int32_t x, int32_t y, int32_t width,
                                                       int32_t height, TGadget* parent) {
  return MakeFillingGroup<TGGboardTexture>(x, y, width, height, parent);
}

int32_t TGGboardTexture::Logic() {
  return 0;
}
