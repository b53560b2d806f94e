// The GUI application object behind every window, made once per process.
// Start-up and the test environment both call EnsureGuiApplication().
#pragma once

#include <string>

// Creates the toolkit's application (once). When no platform is chosen and an
// X display is there, forces X11 so windows can be placed and their shapes
// restored. Sets LC_NUMERIC back to "C" afterwards.
void EnsureGuiApplication();
bool GuiApplicationExists();
// The toolkit's window-system platform ("xcb", "wayland", "offscreen", ...).
std::string GuiPlatformName();
