// The foundation's hooks, for every folder above it: what model and brush
// code announces to the interface. Both have harmless defaults, so code that
// runs before the main window exists (start-up, tests) goes on without them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/hook.h"

// The left part of the main window's status bar. Long operations (loading a
// board, brush-set problems) write short texts there; the text is kept here
// too, so tests and start-up code can read it before the window exists.
extern std::string StatusTextLeft;
// Installed by the main window: shows the text.
extern std::function<void(const std::string& text)> StatusTextLeftHook;
void SetStatusTextLeft(const std::string& text);
// Millisecond time at which a transient left status text was set, -1 when
// none is showing: the application's logic step empties the text a second
// later.
extern int64_t StatusTextTime;

// How the model asks the canvas for a pointer shape (0 default, 3 busy)
// around long operations. Installed by the main loop.
extern std::function<void(int32_t shape)> PointerShapeCallback;

// This folder's hook table (registered by InitFoundationModule).
std::vector<THookState> FoundationHooks();
// Every hook of the table back to its default.
void ResetFoundationHooks();
