// The program's identity as every layer may show it: the version text, the
// product's web page and the graphics driver the settings name. The start-up
// and "settings.txt" write them; the splash, About and Settings windows read
// them.
#pragma once

#include <string>

// "1.081"; also what "settings.txt" compares its "version" key with.
extern std::string ApplicationVersion;
// The product's web page; empty unless the build names one (then the Help
// menu and the About window offer it).
extern std::string ProductWebUrl;
// The graphics driver wanted: "DX7", "DX9" or "OPENGL" (key "gfxDriver").
extern std::string GfxDriverSetting;
