#include "widgets/base/event_routing.h"

#include <memory>

#include "tools/tool_engine.h"
#include "widgets/base/gadgets_group.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/widgets_hooks.h"
#include "widgets/color/main_color_picker.h"
#include "widgets/controls/gadgets_tree.h"

namespace {

// The tree whose hover row the last pointer move set.
std::weak_ptr<TGadgetsTree> HoveredTree;

void TrackTreeHover(const TEventRef& event, const TGadgetRef& source) {
  auto rowEvent = source ? std::dynamic_pointer_cast<TgtEvent>(source->extra) : nullptr;
  TgtNodeRef node = rowEvent ? rowEvent->Node.lock() : nullptr;
  std::shared_ptr<TGadgetsTree> tree = rowEvent ? rowEvent->GadgetsTree.lock() : nullptr;
  if (event->id == EVENT_MOUSE_MOVE) {
    if (node && tree) {
      tree->MouseOverNode = node;
      tree->selectingNodeBefore = event->y <= source->Height() / 2 ? 1 : 0;
      HoveredTree = tree;
    } else if (auto last = HoveredTree.lock()) {
      last->MouseOverNode = nullptr;
    }
  } else if (node && tree) {
    tree->MouseOverNode = nullptr;
  }
}

}  // namespace

void ActivateActiveParentGroup(TGadget* gadget) {
  TGadget* g = gadget ? gadget->Target() : nullptr;
  for (; g && g->parent; g = g->parent) {
    if (g->parent->kind == GADGET_WINDOW) {
      g->Activate();
      return;
    }
  }
}

void RouteGadgetEvent(const TEventRef& event) {
  if (!event) return;
  auto source = std::dynamic_pointer_cast<TGadget>(event->source);
  if (event->id == EVENT_MOUSE_MOVE || event->id == EVENT_MOUSE_LEAVE) {
    TrackTreeHover(event, source);
    return;
  }
  if (event->id != EVENT_GADGET_ACTION && event->id != EVENT_GADGET_SELECT) return;
  auto group = source ? std::dynamic_pointer_cast<TGadgetsGroup>(source->extra) : nullptr;
  if (ActiveToolEngine && ActiveToolEngine->ready == 0) {
    if (group) group->UpdateGadgets();
    return;
  }
  FilterGuiEvent(event);
  if (!source) return;
  if (group) {
    group->ManageEvent(event);
  } else if (auto rowEvent = std::dynamic_pointer_cast<TgtEvent>(event->extra)) {
    if (auto tree = rowEvent->GadgetsTree.lock()) tree->ManageEvent(event);
  } else if (MainColorPicker && source == MainColorPicker) {
    WindowsManagerState.AutomaticSetState();
  }
  if (WindowsManagerState.state == TWindowsManagerState::NORMAL)
    ActivateActiveParentGroup(source.get());
}

void PressControl(const TGadgetRef& control, const TObjectRef& group) {
  if (control) EmitEvent(TEvent::Make(EVENT_GADGET_ACTION, control, 0, 0, 0, 0, group));
}

void MousePressControl(const TGadgetRef& control) {
  if (control) EmitEvent(TEvent::Make(EVENT_MOUSE_DOWN, control, 1));
}
