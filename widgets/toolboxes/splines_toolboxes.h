// The toolboxes of splines layers (TGGsplinesLayer) and panel frames
// (TGGborderSpline). Each refresh points the spline engines at the selected
// layer or frame and makes the right spline pen current. For now each has
// only its first tool: "Create spline" on a splines layer, "Modify the frame
// spline" on a frame; the buttons and option groups come later.
#pragma once

#include <cstdint>
#include <memory>

#include "widgets/base/gadgets_group.h"

class TGGsplinesLayer : public TGadgetsGroup {
 public:
  static std::shared_ptr<TGGsplinesLayer> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                               TGadget* parent);
  // The pen of splines layers; the editing engine makes new splines on
  // ActiveSplinesLayer, the transform engine holds the same layer.
  int32_t UpdateGadgets() override;
  virtual int32_t _SetStatusTextCenter();
};

class TGGborderSpline : public TGadgetsGroup {
 public:
  static std::shared_ptr<TGGborderSpline> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                               TGadget* parent);
  // Both engines on ActiveBorderSplineLayer, the frame pen at the frame's
  // line width; the editing engine edits the frame's points.
  int32_t UpdateGadgets() override;
  virtual int32_t _SetStatusTextCenter();
};

extern std::shared_ptr<TGGsplinesLayer> GGsplinesLayer;
extern std::shared_ptr<TGGborderSpline> GGborderSpline;
