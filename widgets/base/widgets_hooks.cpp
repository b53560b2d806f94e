/*
 * Gives each hook a default that does nothing and names them all in one visitor, which both the
 * state table and the reset walk. A hook left out of that visitor would be neither listed nor
 * reset.
 */
#include "widgets/base/widgets_hooks.h"

std::function<void(const TEventRef&)> FilterGuiEvent = TDefaultHook<void>{"FilterGuiEvent", false};
std::function<void()> AutomaticSetStateHook = TDefaultHook<void>{"AutomaticSetStateHook", false};
std::function<void(int32_t)> SetWindowStateHook = TDefaultHook<void>{"SetWindowStateHook", false};
std::function<void()> RefreshPosePresetsHook = TDefaultHook<void>{"RefreshPosePresetsHook", false};

namespace {

const auto ForEachWidgetsHook = [](auto visit) {
  visit(FilterGuiEvent, "FilterGuiEvent");
  visit(AutomaticSetStateHook, "AutomaticSetStateHook");
  visit(SetWindowStateHook, "SetWindowStateHook");
  visit(RefreshPosePresetsHook, "RefreshPosePresetsHook");
};

}  // namespace

std::vector<THookState> WidgetsHooks() {
  return HookTable(ForEachWidgetsHook);
}

void ResetWidgetsHooks() {
  ResetHooks(ForEachWidgetsHook, false);
}
