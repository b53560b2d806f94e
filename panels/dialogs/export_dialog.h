// The "Export Image" dialog: the size and format of a flattened export,
// which the application writes as a deferred operation.
// Made by the application object as the content of its window; the
// window-state manager opens it.
#pragma once

#include <cstdint>
#include <memory>

#include "widgets/base/gadgets_group.h"

class TGGexportBoard : public TGadgetsGroup {
 public:
  TGadgetRef Bsave;
  int32_t widthNew = 0, heightNew = 0;
  TGadgetRef BpngTransparentBackground;
  TGadgetRef BjpgLevelSpinner;

  static std::shared_ptr<TGGexportBoard> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                              TGadget* parent);
};

extern std::shared_ptr<TGGexportBoard> GGexportBoard;
