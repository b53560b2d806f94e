#include "widgets/toolboxes/splines_toolboxes.h"

#include "brushes/spline_brush_tool.h"
#include "document/active_elements.h"
#include "tools/tool_engine.h"
#include "vector/engines/modify_splines_engine.h"
#include "vector/engines/transform_splines_engine.h"
#include "vector/splines/border_spline_layer.h"
#include "widgets/base/status_text.h"
#include "widgets/toolboxes/element_toolboxes.h"

std::shared_ptr<TGGsplinesLayer> GGsplinesLayer;
std::shared_ptr<TGGborderSpline> GGborderSpline;

namespace {

template <class Toolbox>
std::shared_ptr<Toolbox> MakeHiddenToolbox(int32_t x, int32_t y, int32_t width, int32_t height,
                                           TGadget* parent) {
  auto toolbox = MakeFillingGroup<Toolbox>(x, y, width, height, parent);
  if (toolbox->Group) toolbox->Group->Hide();
  return toolbox;
}

}  // namespace

std::shared_ptr<TGGsplinesLayer> TGGsplinesLayer::Make(int32_t x, int32_t y, int32_t width,
                                                       int32_t height, TGadget* parent) {
  return MakeHiddenToolbox<TGGsplinesLayer>(x, y, width, height, parent);
}

int32_t TGGsplinesLayer::UpdateGadgets() {
  SplineBrushTool = SplinesLayerBrushTool;
  auto layer = std::dynamic_pointer_cast<TSplinesLayer>(ActiveSplinesLayer);
  if (ModifySplinesEngine) {
    ActiveSplinesEngine = ModifySplinesEngine;
    ModifySplinesEngine->Init(layer);
    ModifySplinesEngine->editMode = 0;
  }
  // The mirror commands act on the selected layer whatever the tool.
  if (TransformSplinesEngine) TransformSplinesEngine->Init(layer);
  return _SetStatusTextCenter();
}

int32_t TGGsplinesLayer::_SetStatusTextCenter() {
  SetStatusTextCenter("Make a new spline.");
  return 0;
}

std::shared_ptr<TGGborderSpline> TGGborderSpline::Make(int32_t x, int32_t y, int32_t width,
                                                       int32_t height, TGadget* parent) {
  return MakeHiddenToolbox<TGGborderSpline>(x, y, width, height, parent);
}

int32_t TGGborderSpline::UpdateGadgets() {
  auto frame = std::dynamic_pointer_cast<TBorderSplineLayer>(ActiveBorderSplineLayer);
  // The frame's point editing is the pressed tool: its engine is chosen at
  // every refresh, so a frame is never drawn on in the splines layers' make
  // mode. Init comes first: it ends the old layer's action in its own mode.
  if (ModifySplinesEngine) {
    ActiveSplinesEngine = ModifySplinesEngine;
    ModifySplinesEngine->Init(frame);
    ModifySplinesEngine->editMode = 1;
    ModifySplinesEngine->SetTask(TModifySplinesEngine::POINT_COMMON_EDIT);
  }
  if (TransformSplinesEngine) TransformSplinesEngine->Init(frame);
  if (frame && BorderSplineBrushTool) BorderSplineBrushTool->sizeDefault = frame->lineWidth;
  SplineBrushTool = BorderSplineBrushTool;
  return _SetStatusTextCenter();
}

int32_t TGGborderSpline::_SetStatusTextCenter() {
  SetStatusTextCenter(
      "Move points, add points, delete(key D) points, set the corner status(key Control).");
  return 0;
}
