// The "Resize Board" dialog: the new size, which the application applies as a
// deferred operation (ResizeBoardPending).
// Made by the application object as the content of its window; the
// window-state manager opens it.
#pragma once

#include <cstdint>
#include <memory>

#include "widgets/base/gadgets_group.h"

class TGGresizeBoard : public TGadgetsGroup {
 public:
  TGadgetRef Bok;
  int32_t widthNew = 0, heightNew = 0;

  static std::shared_ptr<TGGresizeBoard> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                              TGadget* parent);
};

extern std::shared_ptr<TGGresizeBoard> GGresizeBoard;
