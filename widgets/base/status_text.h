// The main window's three-part status text: left (progress and results of
// file operations; kept by the foundation, foundation_hooks.h, so code below
// the interface can set it), centre (the help line of the current tool or
// mode) and right (board size and memory). The main window's status bar
// shows the parts tab-separated.
#pragma once

#include <string>

extern std::string StatusTextCenter;
extern std::string StatusTextRight;

void SetStatusTextCenter(const std::string& text);
void SetStatusTextRight(const std::string& text);
// Sets left, tab, centre, tab, right as the main window's status text, only
// when it differs from what the window shows now.
void UpdateStatusText();
// Makes the foundation's left part go through UpdateStatusText.
void InstallStatusTextHook();
