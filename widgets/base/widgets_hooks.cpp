#include "widgets/base/widgets_hooks.h"

std::function<void(const TEventRef&)> FilterGuiEvent = TDefaultHook<void>{"FilterGuiEvent", false};
std::function<void()> AutomaticSetStateHook = TDefaultHook<void>{"AutomaticSetStateHook", false};

namespace {

const auto ForEachWidgetsHook = [](auto visit) {
  visit(FilterGuiEvent, "FilterGuiEvent");
  visit(AutomaticSetStateHook, "AutomaticSetStateHook");
};

}  // namespace

std::vector<THookState> WidgetsHooks() {
  return HookTable(ForEachWidgetsHook);
}

void ResetWidgetsHooks() {
  ResetHooks(ForEachWidgetsHook, false);
}
