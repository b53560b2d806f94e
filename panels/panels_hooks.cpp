/*
 * Defines the panels' hook variables with named defaults, and lists and resets them through one
 * shared visitor.
 */
#include "panels/panels_hooks.h"

std::function<void()> CloseActiveBoardHook = TDefaultHook<void>{"CloseActiveBoardHook", false};
std::function<void()> OpenActiveBoardHook = TDefaultHook<void>{"OpenActiveBoardHook", false};
std::function<void()> UpdateBySelectedElementHook =
    TDefaultHook<void>{"UpdateBySelectedElementHook", false};

namespace {

// A hook left out here would be missing from both the table and the reset.
const auto ForEachPanelsHook = [](auto visit) {
  visit(CloseActiveBoardHook, "CloseActiveBoardHook");
  visit(OpenActiveBoardHook, "OpenActiveBoardHook");
  visit(UpdateBySelectedElementHook, "UpdateBySelectedElementHook");
};

}  // namespace

std::vector<THookState> PanelsHooks() {
  return HookTable(ForEachPanelsHook);
}

void ResetPanelsHooks() {
  ResetHooks(ForEachPanelsHook, false);
}
