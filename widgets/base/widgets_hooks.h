// The widgets folder's hooks: what the routing of GUI events and the dialogs
// must ask of the shell and the panels above them. The shell installs them at
// start-up; every default is harmless, so widgets work on their own in tests.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/hook.h"
#include "platform/events.h"

// Runs before a gadget event reaches its group (the shell completes a pending
// bitmap transform there). Default: nothing, the event goes on.
extern std::function<void(const TEventRef& event)> FilterGuiEvent;
// The window-state manager's return to the state of whichever dialog is still
// shown (NORMAL when none is). Default: nothing.
extern std::function<void()> AutomaticSetStateHook;
// The window-state manager's switch to a state (a dialog's Ok or Cancel
// returns to NORMAL; a colour button opens COLOR_PICKER). Default: nothing.
extern std::function<void(int32_t state)> SetWindowStateHook;
// The Elements window shows the pose presets (a pose's parameters offer
// them): it refreshes after the presets manager changed them. Default:
// nothing.
extern std::function<void()> RefreshPosePresetsHook;

// This folder's hook table (registered by InitGuiBaseModule).
std::vector<THookState> WidgetsHooks();
// Every hook back to its default.
void ResetWidgetsHooks();
