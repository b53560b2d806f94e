// The panels folder's hooks: what the Elements window and the dialogs ask of
// the application above them. The shell installs them at start-up; the
// defaults do nothing, so the panels work on their own in tests.
#pragma once

#include <functional>
#include <vector>

#include "foundation/hook.h"

// Every path that stops or starts editing a board goes through these two
// (the Board Setup dialog's Ok for a new board).
extern std::function<void()> CloseActiveBoardHook;
extern std::function<void()> OpenActiveBoardHook;
// The menus follow the selected element (the Layer menu's items); the
// Elements window calls it whenever it shows a new selection.
extern std::function<void()> UpdateBySelectedElementHook;

// This folder's hook table (registered by InitPanelsModule).
std::vector<THookState> PanelsHooks();
void ResetPanelsHooks();
