// TGGPoseConstructor: the content of the "Pose Constructor" dialog, where a
// pose preset's skeleton is built on the dialog's own canvas. While the
// dialog is open the main loop feeds the pointer state from PECanvas, runs
// Logic every step, paints PECanvas white and calls Draw; "Ok" and "Cancel"
// return to the NORMAL window state.
#pragma once

#include <cstdint>
#include <memory>

#include "widgets/base/gadgets_group.h"

class TGGPoseConstructor : public TGadgetsGroup {
 public:
  TGadgetRef PECanvas;  // 800 x 780
  TGadgetRef Bok, Bcancel;

  static std::shared_ptr<TGGPoseConstructor> Make(int32_t x, int32_t y, int32_t width,
                                                  int32_t height, TGadget* parent);
  virtual int32_t Init();
  virtual int32_t Logic();
  virtual int32_t Draw();
};

extern std::shared_ptr<TGGPoseConstructor> GGPoseConstructor;
