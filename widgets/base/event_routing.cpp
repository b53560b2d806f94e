/*
 * Takes a GUI event to the code that owns its source. Pointer moves and leaves reach the whole
 * pointer list, while an action or select goes to one group, or to action routes until one accepts
 * it. Both lists are shared state of this module and are walked in the order of registration.
 * PressControl and MousePressControl only emit events and handle nothing themselves.
 */
#include "widgets/base/event_routing.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "tools/tool_engine.h"
#include "widgets/base/gadgets_group.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/widgets_hooks.h"

namespace {

std::vector<TGadgetRoute> ActionRoutes, PointerRoutes;

void AddRoute(std::vector<TGadgetRoute>& routes, TGadgetRoute route) {
  if (route && std::find(routes.begin(), routes.end(), route) == routes.end())
    routes.push_back(route);
}

}  // namespace

void AddGadgetActionRoute(TGadgetRoute route) {
  AddRoute(ActionRoutes, route);
}

void AddPointerRoute(TGadgetRoute route) {
  AddRoute(PointerRoutes, route);
}

void ActivateActiveParentGroup(TGadget* gadget) {
  TGadget* g = gadget ? gadget->Target() : nullptr;
  // Stops at the ancestor whose parent is the window. A window passed in directly has no such
  // ancestor, so unless it sits inside another window nothing is activated.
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
    for (TGadgetRoute route : PointerRoutes) route(event, source);
    return;
  }
  if (event->id != EVENT_GADGET_ACTION && event->id != EVENT_GADGET_SELECT) return;
  // Null for a missing source, an empty extra or an extra of another class; the last two fall
  // through to the action routes.
  auto group = source ? std::dynamic_pointer_cast<TGadgetsGroup>(source->extra) : nullptr;
  if (ActiveToolEngine && ActiveToolEngine->ready == 0) {
    if (group) group->UpdateGadgets();
    return;
  }
  // Runs ahead of the source check, so the filter also sees actions that have no gadget as source.
  FilterGuiEvent(event);
  if (!source) return;
  if (group) {
    group->ManageEvent(event);
  } else {
    for (TGadgetRoute route : ActionRoutes)
      if (route(event, source)) break;
  }
  // The state is read after the handlers have run: one that has just switched to a dialog's state
  // keeps the focus from jumping back to the source's window.
  if (WindowsManagerState.state == TWindowsManagerState::NORMAL)
    ActivateActiveParentGroup(source.get());
}

void PressControl(const TGadgetRef& control, const TObjectRef& group) {
  if (control) EmitEvent(TEvent::Make(EVENT_GADGET_ACTION, control, 0, 0, 0, 0, group));
}

void MousePressControl(const TGadgetRef& control) {
  if (control) EmitEvent(TEvent::Make(EVENT_MOUSE_DOWN, control, 1));
}
