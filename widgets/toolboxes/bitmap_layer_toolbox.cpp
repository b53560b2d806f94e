#include "widgets/toolboxes/bitmap_layer_toolbox.h"

#include "brushes/other_tool_settings.h"
#include "brushes/tool_settings.h"
#include "document/base_bitmap_layer.h"
#include "document/element_base.h"
#include "tools/bitmap_transform_engine.h"
#include "tools/brush_engine.h"
#include "tools/bucket_engine.h"
#include "tools/eye_dropper_engine.h"
#include "tools/gradient_engine.h"
#include "tools/lasso_engine.h"
#include "tools/magic_wand_engine.h"
#include "tools/tool_engine.h"

std::shared_ptr<TGGbitmapLayer> GGbitmapLayer;

namespace {

struct TToolButton {
  TGadgetRef TGGbitmapLayer::*field;
  const char* tooltip;
  int32_t fromRight;  // 0: at x, else that far from the right edge
  int32_t x;
};

const TToolButton ToolButtons[] = {
    {&TGGbitmapLayer::IBbrush, "Brush Tool", 0, 0},
    {&TGGbitmapLayer::IBeraser, "Eraser Tool", 0, 24},
    {&TGGbitmapLayer::IBbucket, "Bucket Tool", 0, 48},
    {&TGGbitmapLayer::IBgradient, "Gradient Fill Tool", 0, 72},
    {&TGGbitmapLayer::IBeyeDropper, "Eyedropper Tool", 0, 96},
    {&TGGbitmapLayer::IBlasso, "Lasso Tool", 80, 0},
    {&TGGbitmapLayer::IBmagicWand, "Magic Wand Tool", 56, 0},
    {&TGGbitmapLayer::IBtransform, "Transform Tool", 32, 0},
};

// The selected element as the layer a tool works on, or null.
std::shared_ptr<TBaseBitmapLayer> SelectedLayer() {
  return std::dynamic_pointer_cast<TBaseBitmapLayer>(SelectedElement);
}

// Makes the tool of the button the active one, set to the layer.
void ChooseTool(const TGGbitmapLayer& toolbox, const TGadget* button) {
  const std::shared_ptr<TBaseBitmapLayer> layer = SelectedLayer();
  auto brush = [&](const TSuperBrushToolRef& tool) {
    ActiveTool = tool;
    if (tool) tool->LoadBrushDataDabs();
    ActiveToolEngine = BrushEngine;
    if (BrushEngine && tool) BrushEngine->Init(tool, layer);
  };
  auto other = [&](const auto& settings, const auto& engine) {
    ActiveTool = settings;
    ActiveToolEngine = engine;
    if (engine && settings) engine->Init(settings, layer);
  };
  if (button == toolbox.IBbrush.get()) {
    brush(CurrentBrushTool);
  } else if (button == toolbox.IBeraser.get()) {
    brush(CurrentEraserTool);
  } else if (button == toolbox.IBbucket.get()) {
    other(BucketToolSettings, BucketEngine);
  } else if (button == toolbox.IBgradient.get()) {
    other(GradientToolSettings, GradientEngine);
  } else if (button == toolbox.IBeyeDropper.get()) {
    other(EyeDropperToolSettings, EyeDropperEngine);
  } else if (button == toolbox.IBlasso.get()) {
    other(LassoToolSettings, LassoEngine);
  } else if (button == toolbox.IBtransform.get()) {
    other(BitmapTransformToolSettings, BitmapTransformEngine);
  } else if (button == toolbox.IBmagicWand.get()) {
    ActiveTool = MagicWandToolSettings;
    ActiveToolEngine = MagicWandEngine;
    if (MagicWandEngine && MagicWandToolSettings)
      MagicWandEngine->Init(MagicWandToolSettings, layer, 1);
  }
}

}  // namespace

std::shared_ptr<TGGbitmapLayer> TGGbitmapLayer::Make(int32_t x, int32_t y, int32_t width,
                                                     int32_t height, TGadget* parent) {
  auto toolbox = MakeFillingGroup<TGGbitmapLayer>(x, y, width, height, parent);
  TGadget* panel = toolbox->Group.get();
  for (const TToolButton& button : ToolButtons) {
    const int32_t bx = button.fromRight ? width - button.fromRight : button.x;
    TGadgetRef made = CreateButton(button.tooltip, bx, 6, 24, 24, panel);
    made->SetTooltip(button.tooltip);
    made->extra = toolbox;
    toolbox.get()->*button.field = made;
  }
  toolbox->IBactiveTool = toolbox->IBbrush;
  toolbox->GGbrush = TGGbrush::Make(0, 73, panel, &CurrentBrushTool);
  toolbox->GGeraser = TGGbrush::Make(0, 73, panel, &CurrentEraserTool);
  toolbox->GGeraser->Group->Hide();
  toolbox->GGactiveTool = toolbox->GGbrush;
  toolbox->GGtransform->MakeFillingPanel(0, 73, width, 48, panel);
  toolbox->GGtransform->TransformTools = TGGtransformTools::Make(
      10, toolbox->GGtransform->Group.get(), {"move", "scale", "rotate", "shearX", "shearY"});
  toolbox->GGtransform->Group->Hide();
  toolbox->Group->Hide();
  return toolbox;
}

int32_t TGGbitmapLayer::ManageEvent(const TEventRef& event) {
  auto source = std::dynamic_pointer_cast<TGadget>(event ? event->source : nullptr);
  if (!source || source == IBactiveTool) return 0;
  for (const TToolButton& button : ToolButtons)
    if (this->*button.field == source) {
      IBactiveTool = source;
      GGbrush->Group->Hide();
      GGeraser->Group->Hide();
      if (source == IBbrush || source == IBeraser) {
        const std::shared_ptr<TGGbrush> shown = source == IBbrush ? GGbrush : GGeraser;
        shown->Group->Show();
        GGactiveTool = shown;
      } else {
        GGactiveTool =
            source == IBtransform ? std::shared_ptr<TGadgetsGroup>(GGtransform) : nullptr;
      }
      ChooseTool(*this, source.get());
      if (GGactiveTool && GGactiveTool != GGtransform) GGactiveTool->UpdateGadgets();
      break;
    }
  return 0;
}

int32_t TGGbitmapLayer::UpdateGadgets() {
  return GGactiveTool ? GGactiveTool->UpdateGadgets() : 0;
}
