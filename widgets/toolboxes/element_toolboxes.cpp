#include "widgets/toolboxes/element_toolboxes.h"

#include "brushes/other_tool_settings.h"
#include "document/bitmap_layer.h"
#include "document/element_base.h"
#include "document/view_state.h"
#include "widgets/base/interface_windows.h"
#include "widgets/toolboxes/bitmap_layer_toolbox.h"
#include "widgets/toolboxes/splines_toolboxes.h"

std::shared_ptr<TGadgetsGroup> ActiveToolbox;
std::shared_ptr<TGGtransformToolbox> GGpicturePanel, GGpose, GGperspective;

namespace {

struct TTransformButton {
  const char* id;
  TGadgetRef TGGtransformTools::*field;
  const char* tooltip;
  const char* mode;
};

const TTransformButton TransformButtons[] = {
    {"move", &TGGtransformTools::IBmove, "Move", "translate"},
    {"scale", &TGGtransformTools::IBscale, "Scale", "scale"},
    {"rotate", &TGGtransformTools::IBrotate, "Rotate", "rotate"},
    {"pointer", &TGGtransformTools::IBpointer, "Modify", "pointer"},
    {"shearX", &TGGtransformTools::IBshearX, "Shear horizontally", "shearX"},
    {"shearY", &TGGtransformTools::IBshearY, "Shear vertically", "shearY"},
};

const std::vector<std::string> PanelTransformIds = {"move", "scale", "rotate", "pointer"};
const std::vector<std::string> PerspectiveTransformIds = {"move", "rotate"};

std::shared_ptr<TGGtransformToolbox> MakeTransformToolbox(TGadget* window,
                                                          const std::vector<std::string>& ids) {
  auto toolbox = MakeFillingGroup<TGGtransformToolbox>(0, 0, window ? window->ClientWidth() : 0,
                                                       window ? window->ClientHeight() : 0, window);
  toolbox->TransformTools = TGGtransformTools::Make(6, toolbox->Group.get(), ids);
  toolbox->Group->Hide();
  return toolbox;
}

}  // namespace

std::shared_ptr<TGGtransformTools> TGGtransformTools::Make(int32_t y, TGadget* parent,
                                                           const std::vector<std::string>& ids) {
  auto row = std::make_shared<TGGtransformTools>();
  int32_t k = 0;
  for (const std::string& id : ids)
    for (const TTransformButton& button : TransformButtons) {
      if (id != button.id) continue;
      TGadgetRef made = CreateButton(button.tooltip, 24 * k++, y, 24, 24, parent);
      made->SetTooltip(button.tooltip);
      made->extra = row;
      row.get()->*button.field = made;
    }
  row->SetActiveTool();
  row->h = 24;
  return row;
}

std::string TGGtransformTools::ModeOf(const TGadget* gadget) const {
  if (!gadget) return {};
  for (const TTransformButton& button : TransformButtons)
    if ((this->*button.field).get() == gadget) return button.mode;
  return {};
}

std::string TGGtransformTools::CurrentMode() {
  if (dynamic_cast<TBitmapLayer*>(SelectedElement.get()) && BitmapTransformToolSettings)
    return BitmapTransformToolSettings->operation;
  return TransformMode;
}

void TGGtransformTools::WriteMode(const std::string& mode) {
  if (dynamic_cast<TBitmapLayer*>(SelectedElement.get()) && BitmapTransformToolSettings)
    BitmapTransformToolSettings->operation = mode;
  else
    TransformMode = mode;
}

int32_t TGGtransformTools::SetActiveTool() {
  IBtoolActive = nullptr;
  for (const TTransformButton& button : TransformButtons)
    if (const TGadgetRef& made = this->*button.field) {
      IBtoolActive = made;
      WriteMode(button.mode);
      break;
    }
  return 0;
}

int32_t TGGtransformTools::ManageEvent(const TEventRef& event) {
  auto source = std::dynamic_pointer_cast<TGadget>(event ? event->source : nullptr);
  const std::string mode = ModeOf(source.get());
  if (mode.empty() || source == IBtoolActive) return 0;
  IBtoolActive = source;
  WriteMode(mode);
  return 0;
}

int32_t TGGtransformTools::UpdateGadgets() {
  const std::string mode = CurrentMode();
  for (const TTransformButton& button : TransformButtons)
    if (mode == button.mode && IBtoolActive != this->*button.field) SetActiveTool();
  const bool frameMode = mode == "translate perspective frame" || mode == "scale perspective frame";
  if (mode == "none" || (frameMode && !dynamic_cast<TBitmapLayer*>(SelectedElement.get())))
    SetActiveTool();
  return 0;
}

int32_t TGGtransformToolbox::UpdateGadgets() {
  if (TransformTools) TransformTools->UpdateGadgets();
  return 0;
}

int32_t MakeElementToolboxes() {
  TGadget* tools = ToolsWindow.get();
  GGpicturePanel = MakeTransformToolbox(tools, PanelTransformIds);
  GGbitmapLayer = TGGbitmapLayer::Make(0, 0, tools ? tools->ClientWidth() : 0,
                                       tools ? tools->ClientHeight() : 0, tools);
  GGperspective = MakeTransformToolbox(tools, PerspectiveTransformIds);
  GGpose = MakeTransformToolbox(tools, PanelTransformIds);
  GGsplinesLayer = TGGsplinesLayer::Make(0, 0, tools ? tools->ClientWidth() : 0,
                                         tools ? tools->ClientHeight() : 0, tools);
  GGborderSpline = TGGborderSpline::Make(0, 0, tools ? tools->ClientWidth() : 0,
                                         tools ? tools->ClientHeight() : 0, tools);
  ActiveToolbox = nullptr;
  return 0;
}
