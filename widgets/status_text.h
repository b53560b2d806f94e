// The left part of the main window's status bar. Long operations (loading a
// board, brush-set problems) write short texts there. Until the window exists
// the text is only kept, so tests and start-up code can read it.
#pragma once

#include <functional>
#include <string>

extern std::string StatusTextLeft;
// Installed by the main window: shows the text.
extern std::function<void(const std::string& text)> StatusTextLeftHook;

void SetStatusTextLeft(const std::string& text);
