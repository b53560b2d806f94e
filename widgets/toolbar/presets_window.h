// TBrushPresetsList: the content of the Presets window (the brush presets
// of the active tool), made by the application object. Init rebuilds the
// list after presets were added, renamed or reordered.
#pragma once

#include <cstdint>
#include <memory>

#include "widgets/base/gadgets_group.h"

class TBrushPresetsList : public TGadgetsGroup {
 public:
  static std::shared_ptr<TBrushPresetsList> Make(int32_t x, int32_t y, int32_t width,
                                                 int32_t height, TGadget* parent);
  int32_t Init();
};

extern std::shared_ptr<TBrushPresetsList> GGbrushPresetsList;
