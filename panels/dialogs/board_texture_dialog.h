// The "Board Texture" dialog: the paper texture, its scale and intensity,
// previewed on the board while it is open (Logic, each step).
// Made by the application object as the content of its window; the
// window-state manager opens it.
#pragma once

#include <cstdint>
#include <memory>

#include "widgets/base/gadgets_group.h"

class TGGboardTexture : public TGadgetsGroup {
 public:
  TGadgetRef Bok;

  static std::shared_ptr<TGGboardTexture> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                               TGadget* parent);
  virtual int32_t Logic();
};

extern std::shared_ptr<TGGboardTexture> GGboardTexture;
