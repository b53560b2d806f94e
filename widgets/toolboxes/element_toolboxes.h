// The element toolboxes of the Tools window: one per element kind, shown one
// at a time as the selection changes (ActiveToolbox). MakeElementToolboxes
// builds them once, after the Tools window exists and the brush is the
// active tool.
#pragma once

#include <cstdint>
#include <memory>

#include "widgets/base/gadgets_group.h"

// The row of transform buttons shared by the panel, pose, text and
// perspective toolboxes and the bitmap transform options.
class TGGtransformTools : public TGadgetsGroup {
 public:
  TGadgetRef IBmove, IBscale, IBrotate, IBpointer, IBshearX, IBshearY, IBtoolActive;
};

// The toolbox now shown; null while none is.
extern std::shared_ptr<TGadgetsGroup> ActiveToolbox;

int32_t MakeElementToolboxes();
