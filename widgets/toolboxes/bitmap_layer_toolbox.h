// TGGbitmapLayer: the toolbox of bitmap layers and masks: eight tool buttons,
// the presets combo of the brush or eraser, the reset button and, in a
// scrolling titled frame below, the options of the chosen tool. Choosing a
// tool sets ActiveTool and ActiveToolEngine, which the bitmap-layer mode
// runs. Keys, a dropped image and Layer > Import Image press its buttons
// through their commands (toolboxes_module.h).
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "brushes/tool_settings.h"
#include "widgets/base/gadgets_group.h"
#include "widgets/toolboxes/brush_options.h"
#include "widgets/toolboxes/fill_selection_options.h"
#include "widgets/toolboxes/transform_tools.h"

// The bitmap transform options: the transform row, whose modes go to the
// bitmap transform tool's operation and whose mirrors flip the pixels being
// transformed.
class TGGtransform : public TGadgetsGroup {
 public:
  std::shared_ptr<TGGtransformTools> TransformTools = std::make_shared<TGGtransformTools>();

  static std::shared_ptr<TGGtransform> Make(int32_t x, int32_t y, TGadget* parent);
  int32_t ManageEvent(const TEventRef& event) override;
  int32_t UpdateGadgets() override;
};

class TGGbitmapLayer : public TGadgetsGroup {
 public:
  // The framed area titled after the tool, its scroll panel, and the
  // scroll panel's client that holds every option group.
  TGadgetRef PanelGroup, ScrollPanel, ScrGroup;
  TGadgetRef IBbrush, IBeraser, IBbucket, IBgradient, IBeyeDropper, IBlasso, IBmagicWand,
      IBtransform;
  // The chosen tool's button.
  TGadgetRef IBactiveTool;
  TGadgetRef CBToolsPresets, IBResetTool;
  std::shared_ptr<TGGbrush> GGbrush, GGeraser;
  std::shared_ptr<TGGbucket> GGbucket;
  std::shared_ptr<TGGgradient> GGgradient;
  std::shared_ptr<TGGeyeDropper> GGeyeDropper;
  std::shared_ptr<TGGlasso> GGlasso;
  std::shared_ptr<TGGmagicWand> GGmagicWand;
  std::shared_ptr<TGGtransform> GGtransform = std::make_shared<TGGtransform>();
  // The option group shown, or null.
  std::shared_ptr<TGadgetsGroup> GGactiveTool;

  // Hidden, filling the window, the brush chosen (ActiveTool must be set).
  static std::shared_ptr<TGGbitmapLayer> Make(TGadget* window);
  // Shows the option group of ActiveTool's class and titles the frame; an
  // unknown class keeps the group shown. Unless optionsOnly, the toolbar's
  // brush section and the Presets window follow: shown for the brush and
  // the eraser (the window as the toolbar's switch says), hidden otherwise.
  void SetGGActiveTool(int32_t optionsOnly);
  // A mask has no eye dropper or transform: both are disabled, and while
  // one of them was chosen the brush takes over.
  void ModifyGadgetsGroup();
  // Re-targets the active engine to the selected element, refills the
  // presets combo and refreshes the shown option group.
  int32_t UpdateGadgets() override;
  // Tool buttons (pressing the chosen one does nothing), the presets combo
  // and the reset button; each is followed by UpdateGadgets.
  int32_t ManageEvent(const TEventRef& event) override;

 private:
  void ChooseTool(const TGadgetRef& button);
  void ChoosePreset();
  void ResetTool();
};

// A list item's extra naming a preset (tool settings are no toolkit
// objects): the toolbox's presets combo and the Presets window's rows.
class TPresetItem : public TObject {
 public:
  explicit TPresetItem(TSuperBrushToolRef p) : preset(std::move(p)) {}
  TSuperBrushToolRef preset;
};

// Makes a brush or eraser preset the current tool of its kind and the
// active tool, set to the selected layer: the old current tool's dabs are
// freed unless another tool still draws with its shape. Other tools are
// ignored. The caller refreshes the toolbox and the Presets window.
void MakePresetCurrent(const TSuperBrushToolRef& preset);

extern std::shared_ptr<TGGbitmapLayer> GGbitmapLayer;
