// Choosing the graphics driver at start-up from the "gfxDriver" setting. The
// platform has one painter, which all three driver names stand for; whether
// a driver can be opened is asked of GraphicsDriverAvailable, which tests
// replace to walk the fallbacks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Whether the named driver ("DX7", "DX9", "OPENGL") can be opened. Default:
// every one of them can.
extern std::function<bool(const std::string& driver)> GraphicsDriverAvailable;

// Tries the driver GfxDriverSetting names (the name compared exactly), then
// its fallback; after a fallback the setting names the driver in use. 1 when
// a driver is open, 0 when none could be (the caller ends the program).
int32_t ChooseGraphicsDriver();
