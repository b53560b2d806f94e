// The toolboxes of splines layers (TGGsplinesLayer) and panel frames
// (TGGborderSpline): tool buttons that choose the spline engine the
// splines mode runs (ActiveSplinesEngine) and, under them in a framed
// scrolling area, the options of the chosen tool. Each refresh points the
// engines at the selected layer or frame and makes the right spline pen
// current; keys press the buttons through the commands registered by
// RegisterSplinesToolboxCommands.
#pragma once

#include <cstdint>
#include <memory>

#include "widgets/base/gadgets_group.h"
#include "widgets/toolboxes/fill_selection_options.h"
#include "widgets/toolboxes/spline_edit_options.h"
#include "widgets/toolboxes/spline_make_options.h"

class TGGsplinesLayer : public TGadgetsGroup {
 public:
  TGadgetRef PanelGroup, ScrGroup;
  TGadgetRef IBmakeSpline, IBeyeDropper, IBpointer, IBmove, IBscale, IBrotate, IBmirrorVertically,
      IBmirrorHorizontally;
  TGadgetRef IBactiveTool;
  std::shared_ptr<TGGmakeSpline> GGmakeSpline;
  std::shared_ptr<TGGeyeDropper> GGeyeDropper;
  std::shared_ptr<TGGmodifySpline> GGmodifySpline;
  std::shared_ptr<TGGtransformSpline> GGtransformSpline;
  std::shared_ptr<TGadgetsGroup> GGactiveTool;
  // The vertical scroll panel whose client is ScrGroup.
  TGadgetRef Scroll;

  // Fills the parent (the Tools window), hidden, "Create spline" pressed.
  static std::shared_ptr<TGGsplinesLayer> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                               TGadget* parent);
  // The engine of the pressed button again, set to ActiveSplinesLayer; the
  // transform engine always holds the layer, for the mirrors.
  int32_t UpdateGadgets() override;
  int32_t ManageEvent(const TEventRef& event) override;
  // Shows the option group of the pressed button under its title.
  virtual int32_t SetGGActiveTool();
  virtual int32_t _SetStatusTextCenter();
};

class TGGborderSpline : public TGadgetsGroup {
 public:
  TGadgetRef PanelGroup, ScrGroup;
  TGadgetRef IBpointer, IBmove, IBscale, IBrotate, IBmirrorVertically, IBmirrorHorizontally;
  TGadgetRef IBactiveTool;
  std::shared_ptr<TGGmodifyBorderSpline> GGmodifyBorderSpline;
  std::shared_ptr<TGGtransformSpline> GGtransformSpline;
  std::shared_ptr<TGadgetsGroup> GGactiveTool;
  TGadgetRef Scroll;

  // Fills the parent, hidden, "Modify the frame spline" pressed.
  static std::shared_ptr<TGGborderSpline> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                               TGadget* parent);
  // Both engines on ActiveBorderSplineLayer, the frame pen at the frame's
  // line width, and the engine of the pressed button chosen: a frame
  // selected after another tool never runs that tool on the frame.
  int32_t UpdateGadgets() override;
  int32_t ManageEvent(const TEventRef& event) override;
  virtual int32_t SetGGActiveTool();
  virtual int32_t _SetStatusTextCenter();
};

// The option group of the splines layer's chosen tool whose size keys and
// edit keys act: 1 "Create spline", 2 "Modify spline", 0 another tool or
// no toolbox.
int32_t ChosenSplineOptions();

// The commands of the two toolboxes' buttons, the spline size arrows and
// the modify tool's "Edit Points" and "Move" tasks.
void RegisterSplinesToolboxCommands();

extern std::shared_ptr<TGGsplinesLayer> GGsplinesLayer;
extern std::shared_ptr<TGGborderSpline> GGborderSpline;
