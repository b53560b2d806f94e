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

// The text's: a row with the one "pointer" button.
class TGGtext : public TGGtransformToolbox {
 public:
  static std::shared_ptr<TGGtext> Make(TGadget* window);
};

class TSpinner;

// Built for completeness: nothing makes a perspective guide yet.
class TGGperspective : public TGGtransformToolbox {
 public:
  TGadgetRef BlockedToPanelFrame, IBMoveFrame, IBScaleFrame, Bpersp1point, Bpersp2point,
      Bpersp3point;
  std::shared_ptr<TSpinner> SpinnerFOV;

  static std::shared_ptr<TGGperspective> Make(TGadget* window);
  int32_t ManageEvent(const TEventRef& event) override;
  int32_t UpdateGadgets() override;

 private:
  // The row's mode back to its first button after a frame mode ended.
  void LeaveFrameMode();
};

// The groups' toolboxes: no tool, only a note saying so.
class TGGelementsGroup : public TGadgetsGroup {
 public:
  int32_t UpdateGadgets() override;
};
class TGGlayersGroup : public TGGelementsGroup {};
class TGGtextsGroup : public TGGelementsGroup {};
class TGGperspectivesGroup : public TGGelementsGroup {};
class TGGposesGroup : public TGGelementsGroup {};

// The toolbox now shown; null while none is.
extern std::shared_ptr<TGadgetsGroup> ActiveToolbox;
extern std::shared_ptr<TGGpanel> GGpicturePanel;
extern std::shared_ptr<TGGpose> GGpose;
extern std::shared_ptr<TGGperspective> GGperspective;
extern std::shared_ptr<TGGtext> GGtext;
extern std::shared_ptr<TGGlayersGroup> GGlayersGroup;
extern std::shared_ptr<TGGtextsGroup> GGtextsGroup;
extern std::shared_ptr<TGGperspectivesGroup> GGperspectivesGroup;
extern std::shared_ptr<TGGposesGroup> GGposesGroup;

// Builds the eleven toolboxes into the Tools window, each hidden.
int32_t MakeElementToolboxes();

// Shows the toolbox of the selected element's kind (a mask of any layer
// gets the bitmap layer's) in place of ActiveToolbox and refreshes it; with
// nothing selected none is shown and TransformMode becomes "none".
int32_t ShowElementToolbox();
