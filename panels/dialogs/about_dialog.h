// The "About" dialog: the program's name, version and web page.
// Made by the application object as the content of its window; the
// window-state manager opens it.
#pragma once

#include <cstdint>
#include <memory>

#include "widgets/base/gadgets_group.h"

class TGGabout : public TGadgetsGroup {
 public:
  TGadgetRef Bok;

  static std::shared_ptr<TGGabout> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                        TGadget* parent);
};

extern std::shared_ptr<TGGabout> GGabout;
