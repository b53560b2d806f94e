// The "Keyboard Shortcuts" dialog: the letters of the configurable shortcuts.
// Made by the application object as the content of its window; the
// window-state manager opens it.
#pragma once

#include <cstdint>
#include <memory>

#include "widgets/base/gadgets_group.h"

class TGGshortcuts : public TGadgetsGroup {
 public:
  TGadgetRef Bok;

  static std::shared_ptr<TGGshortcuts> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                            TGadget* parent);
};

extern std::shared_ptr<TGGshortcuts> GGshortcuts;
