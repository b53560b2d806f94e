// The "Settings" dialog: the start-up limits, the temporary folder and the
// graphics driver, taken over at the next start.
// Made by the application object as the content of its window; the
// window-state manager opens it.
#pragma once

#include <cstdint>
#include <memory>

#include "widgets/base/gadgets_group.h"

class TGGsettings : public TGadgetsGroup {
 public:
  TGadgetRef Bok;

  static std::shared_ptr<TGGsettings> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                           TGadget* parent);
};

extern std::shared_ptr<TGGsettings> GGsettings;
