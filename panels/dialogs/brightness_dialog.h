// The "Brightness and Contrast" dialog: previews the adjustment on the
// selected layer each step (Logic) and restores the layer on Cancel.
// Made by the application object as the content of its window; the
// window-state manager opens it.
#pragma once

#include <cstdint>
#include <memory>

#include "widgets/base/gadgets_group.h"

class TGGchangeBrightness : public TGadgetsGroup {
 public:
  TGadgetRef Bok;

  static std::shared_ptr<TGGchangeBrightness> Make(int32_t x, int32_t y, int32_t width,
                                                   int32_t height, TGadget* parent);
  virtual int32_t Logic();
  virtual int32_t Cancel();
};

extern std::shared_ptr<TGGchangeBrightness> GGchangeBrightness;
