#include "widgets/brushes/brush_images_manager.h"

std::shared_ptr<TGGbrushManager> GGbrushManager;
std::shared_ptr<TGGsetName> GGsetName;

std::shared_ptr<TGGbrushManager> TGGbrushManager::Make(int32_t x, int32_t y, int32_t width,
                                                       int32_t height, TGadget* parent) {
  return MakeFillingGroup<TGGbrushManager>(x, y, width, height, parent);
}

std::shared_ptr<TGGsetName> TGGsetName::Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                             TGadget* parent) {
  return MakeFillingGroup<TGGsetName>(x, y, width, height, parent);
}

int32_t TGGsetName::Cancel() {
  return 0;
}
