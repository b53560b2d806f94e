#include "widgets/brushes/presets_manager.h"

std::shared_ptr<TGGpresetsManager> GGpresetsManager;
std::shared_ptr<TGGrename> GGrename;

std::shared_ptr<TGGpresetsManager> TGGpresetsManager::Make(int32_t x, int32_t y, int32_t width,
                                                           int32_t height, TGadget* parent) {
  return MakeFillingGroup<TGGpresetsManager>(x, y, width, height, parent);
}

std::shared_ptr<TGGrename> TGGrename::Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                           TGadget* parent) {
  return MakeFillingGroup<TGGrename>(x, y, width, height, parent);
}
