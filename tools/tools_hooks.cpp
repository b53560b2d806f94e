/*
 * Defines the hook with its named default; ToolsHooks and ResetToolsHooks share one visitor, so a
 * hook left out of it is neither listed nor reset.
 */
#include "tools/tools_hooks.h"

std::function<std::vector<TPerspectiveDirections>(TSuperPanel*)> PanelPerspectivesHook =
    TDefaultHook<std::vector<TPerspectiveDirections>>{"PanelPerspectivesHook", false};

namespace {

const auto ForEachToolsHook = [](auto visit) {
  visit(PanelPerspectivesHook, "PanelPerspectivesHook");
};

}  // namespace

std::vector<THookState> ToolsHooks() {
  return HookTable(ForEachToolsHook);
}

void ResetToolsHooks() {
  ResetHooks(ForEachToolsHook, false);
}
