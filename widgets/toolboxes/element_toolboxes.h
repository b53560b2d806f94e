// The element toolboxes of the Tools window: one per element kind, shown one
// at a time as the selection changes (ActiveToolbox). MakeElementToolboxes
// builds them once, after the Tools window exists and the brush is the
// active tool. The panel, pose and perspective toolboxes hold a row of
// transform buttons and their own options below it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "widgets/base/gadgets_group.h"
#include "widgets/toolboxes/transform_tools.h"

// A toolbox holding a transform row at its top and, below it, a framed
// scrolling area for its options.
class TGGtransformToolbox : public TGadgetsGroup {
 public:
  std::shared_ptr<TGGtransformTools> TransformTools;
  TGadgetRef Frame, Scroll;

  int32_t UpdateGadgets() override;

 protected:
  // The framed area from y down to the bottom; returns its scroll client.
  TGadgetRef MakeOptionsArea(int32_t y);
};

// The comic panel's: what a transform moves (frame and content, or the
// content alone) and the pivot corner.
class TGGpanel : public TGGtransformToolbox {
 public:
  TGadgetRef BtransformContent, BtransformPanel, IBpivotUpLeft, IBpivotUpRight, IBpivotDownLeft,
      IBpivotDownRight, IBpivotCenter, IBpivotActive;

  static std::shared_ptr<TGGpanel> Make(TGadget* window);
  int32_t ManageEvent(const TEventRef& event) override;
  int32_t UpdateGadgets() override;
};

class TGGpose : public TGGtransformToolbox {
 public:
  TGadgetRef BshowIntermediateCircles;

  static std::shared_ptr<TGGpose> Make(TGadget* window);
  int32_t ManageEvent(const TEventRef& event) override;
  int32_t UpdateGadgets() override;
};

// Built for completeness: nothing makes a perspective guide yet.
class TGGperspective : public TGGtransformToolbox {
 public:
  static std::shared_ptr<TGGperspective> Make(TGadget* window);
  int32_t UpdateGadgets() override;
};

// The toolbox now shown; null while none is.
extern std::shared_ptr<TGadgetsGroup> ActiveToolbox;
extern std::shared_ptr<TGGpanel> GGpicturePanel;
extern std::shared_ptr<TGGpose> GGpose;
extern std::shared_ptr<TGGperspective> GGperspective;

int32_t MakeElementToolboxes();
