// The option groups of the bucket fill, gradient fill, magic wand, eye
// dropper and lasso: the bitmap-layer toolbox shows the one of the chosen
// tool under its buttons. Each edits the single settings object of its tool
// (other_tool_settings.h) at once and keeps no copy; UpdateGadgets shows the
// settings again after they were reloaded. A control writes only the value
// the user changed, so a setting the controls cannot show exactly (a
// tolerance of 0.295, a source they have no radio for) survives a refresh.
#pragma once

#include <cstdint>
#include <memory>

#include "widgets/base/gadgets_group.h"
#include "widgets/controls/spinner.h"

class TGGbucket : public TGadgetsGroup {
 public:
  TSpinnerRef ColorToleranceSpinner, ExpandAreaInPixelsSpinner, OpacitySpinner;
  TGadgetRef Bantialiasing, Bcontigous;
  TGadgetRef BdetectionSource_AllGroups, BdetectionSource_WorkingLayer,
      BdetectionSource_SourceLayer;

  static std::shared_ptr<TGGbucket> Make(int32_t x, int32_t y, TGadget* parent);
  int32_t ManageEvent(const TEventRef& event) override;
  int32_t UpdateGadgets() override;
};

class TGGgradient : public TGadgetsGroup {
 public:
  TSpinnerRef OpacitySpinner;
  TGadgetRef Bmode_Linear, Bmode_Radial, Bcolor_PrimaryToTransparent, Bcolor_PrimaryToSecondary;

  static std::shared_ptr<TGGgradient> Make(int32_t x, int32_t y, TGadget* parent);
  int32_t ManageEvent(const TEventRef& event) override;
  int32_t UpdateGadgets() override;
};

class TGGmagicWand : public TGadgetsGroup {
 public:
  TSpinnerRef ColorToleranceSpinner, ExpandAreaInPixelsSpinner;
  TGadgetRef Bantialiasing, Bcontigous;
  TGadgetRef BdetectionSource_AllGroups, BdetectionSource_WorkingLayer,
      BdetectionSource_SourceLayer;

  static std::shared_ptr<TGGmagicWand> Make(int32_t x, int32_t y, TGadget* parent);
  int32_t ManageEvent(const TEventRef& event) override;
  int32_t UpdateGadgets() override;
};

// Made by the bitmap-layer toolbox and by the splines-layer toolbox; both
// edit the same settings.
class TGGeyeDropper : public TGadgetsGroup {
 public:
  TGadgetRef BdetectionSource_WholeBoard, BdetectionSource_WorkingLayer;

  static std::shared_ptr<TGGeyeDropper> Make(int32_t x, int32_t y, TGadget* parent);
  int32_t ManageEvent(const TEventRef& event) override;
  int32_t UpdateGadgets() override;
};

class TGGlasso : public TGadgetsGroup {
 public:
  TGadgetRef Bmode_FreeHand, Bmode_PointToPoint, Bmode_Rectangle;
  TGadgetRef Bantialiasing;

  static std::shared_ptr<TGGlasso> Make(int32_t x, int32_t y, TGadget* parent);
  int32_t ManageEvent(const TEventRef& event) override;
  int32_t UpdateGadgets() override;
};
