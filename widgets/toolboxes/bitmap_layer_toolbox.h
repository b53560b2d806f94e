// TGGbitmapLayer: the toolbox of bitmap layers and masks: the tool buttons
// and, under them, the options of the chosen tool. Keys, a dropped image and
// Layer > Import Image press its buttons through their commands
// (toolboxes_module.h). For now the buttons are plain ones; the brush and
// eraser options show under them while their tool is chosen. A press
// chooses the tool and its engine for the selected layer.
#pragma once

#include <cstdint>
#include <memory>

#include "widgets/base/gadgets_group.h"
#include "widgets/toolboxes/brush_options.h"
#include "widgets/toolboxes/element_toolboxes.h"

// The bitmap transform options: the transform buttons first.
class TGGtransform : public TGadgetsGroup {
 public:
  std::shared_ptr<TGGtransformTools> TransformTools = std::make_shared<TGGtransformTools>();
};

class TGGbitmapLayer : public TGadgetsGroup {
 public:
  TGadgetRef IBbrush, IBeraser, IBbucket, IBgradient, IBeyeDropper, IBlasso, IBmagicWand,
      IBtransform;
  // The chosen tool's button and option group.
  TGadgetRef IBactiveTool;
  std::shared_ptr<TGGbrush> GGbrush = std::make_shared<TGGbrush>();
  std::shared_ptr<TGGbrush> GGeraser = std::make_shared<TGGbrush>();
  std::shared_ptr<TGGtransform> GGtransform = std::make_shared<TGGtransform>();
  std::shared_ptr<TGadgetsGroup> GGactiveTool;

  // Hidden, the brush button chosen.
  static std::shared_ptr<TGGbitmapLayer> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                              TGadget* parent);
  // A tool button's press: unless it is chosen already, its tool becomes
  // ActiveTool and its engine ActiveToolEngine, set to the selected layer.
  int32_t ManageEvent(const TEventRef& event) override;
  // Refreshes the shown option group from its tool.
  int32_t UpdateGadgets() override;
};

extern std::shared_ptr<TGGbitmapLayer> GGbitmapLayer;
