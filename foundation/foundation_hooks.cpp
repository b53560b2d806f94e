/*
 * Holds the hook variables and lists them in one generic visitor, which both the state table and
 * the reset walk, so a hook left out of it is neither reported nor reset.
 */
#include "foundation/foundation_hooks.h"

std::string StatusTextLeft;
int64_t StatusTextTime = -1;
// Harmless from the start: status texts may come before any initialiser ran.
std::function<void(const std::string&)> StatusTextLeftHook =
    TDefaultHook<void>{"StatusTextLeftHook", false};
std::function<void(int32_t)> PointerShapeCallback =
    TDefaultHook<void>{"PointerShapeCallback", false};

namespace {

const auto ForEachFoundationHook = [](auto visit) {
  visit(StatusTextLeftHook, "StatusTextLeftHook");
  visit(PointerShapeCallback, "PointerShapeCallback");
};

}  // namespace

void SetStatusTextLeft(const std::string& text) {
  // Stored before the call, so a hook that reads StatusTextLeft finds the new text.
  StatusTextLeft = text;
  StatusTextLeftHook(text);
}

std::vector<THookState> FoundationHooks() {
  return HookTable(ForEachFoundationHook);
}

void ResetFoundationHooks() {
  ResetHooks(ForEachFoundationHook, false);
}
