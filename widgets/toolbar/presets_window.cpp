#include "widgets/toolbar/presets_window.h"

std::shared_ptr<TBrushPresetsList> GGbrushPresetsList;

std::shared_ptr<TBrushPresetsList> TBrushPresetsList::Make(int32_t x, int32_t y, int32_t width,
                                                           int32_t height, TGadget* parent) {
  return MakeFillingGroup<TBrushPresetsList>(x, y, width, height, parent);
}

int32_t TBrushPresetsList::Init() {
  return 0;
}
