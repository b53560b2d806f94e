#include "panels/elements/elements_window.h"

#include <string>
#include <utility>

#include "widgets/base/commands.h"
#include "widgets/base/event_routing.h"
#include "widgets/controls/image_button.h"

std::shared_ptr<TGGtreeView> GGtreeView;
int32_t SaveDeletedElementData = 1;

std::shared_ptr<TGGtreeView> TGGtreeView::Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                               TGadget* parent) {
  return MakeFillingGroup<TGGtreeView>(x, y, width, height, parent);
}

int32_t TGGtreeView::Init() {
  return 0;
}

int32_t TGGtreeView::UpdateTree(int32_t) {
  return 0;
}

int32_t TGGtreeView::MoveNode(TElementNode*, TElementNode*, int32_t) {
  return 0;
}

int32_t TGGtreeView::RemoveNode(TElementNode*, int32_t) {
  return 0;
}

int32_t TGGtreeView::RefreshTree() {
  return 0;
}

int32_t TGGtreeView::TreeNodesMouseOverLogic() {
  return 0;
}

namespace {

// A button of the window that is neither pressed nor disabled.
bool ButtonNormal(const TGadgetRef& button) {
  if (!button) return false;
  if (auto* image = dynamic_cast<TImageButton*>(button.get()))
    return image->state == TImageButton::NORMAL;
  return !button->Disabled();
}

// A button of the window; a press carries the window's group and happens
// only while the button takes presses.
TCommand ButtonCommand(std::string name, TGadgetRef TGGtreeView::*button) {
  TCommand command;
  command.name = std::move(name);
  command.enabled = [button] { return GGtreeView && ButtonNormal(GGtreeView.get()->*button); };
  command.run = [button] {
    if (GGtreeView && ButtonNormal(GGtreeView.get()->*button))
      PressControl(GGtreeView.get()->*button, GGtreeView);
  };
  command.gadget = [button]() -> TGadgetRef {
    return GGtreeView ? GGtreeView.get()->*button : nullptr;
  };
  return command;
}

}  // namespace

void RegisterElementsCommands() {
  RegisterCommand(ButtonCommand("elements.copy", &TGGtreeView::BCopyElement));
  RegisterCommand(ButtonCommand("elements.cut", &TGGtreeView::BCutElement));
  RegisterCommand(ButtonCommand("elements.paste", &TGGtreeView::BPasteElement));
  RegisterCommand(ButtonCommand("elements.merge", &TGGtreeView::BMergeElement));
}
