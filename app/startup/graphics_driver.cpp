/*
 * Looks the setting up in a table of three drivers and tries the named one, then its fallback.
 */
#include "app/startup/graphics_driver.h"

#include "app/startup/start_up_defaults.h"

std::function<bool(const std::string&)> GraphicsDriverAvailable = [](const std::string&) {
  return true;
};

int32_t ChooseGraphicsDriver() {
  struct TChoice {
    const char* setting;
    const char* first;
    const char* fallback;
  };
  static const TChoice choices[] = {
      {"DX7", "DX7", "OPENGL"},
      {"DX9", "DX9", "OPENGL"},
      {"OPENGL", "OPENGL", "DX7"},
  };
  // With "DX9" set and only "OPENGL" available, the setting becomes "OPENGL" and the result is 1;
  // an unlisted name falls through to 0.
  for (const TChoice& choice : choices) {
    if (GfxDriverSetting != choice.setting) continue;
    if (GraphicsDriverAvailable(choice.first)) return 1;
    if (!GraphicsDriverAvailable(choice.fallback)) return 0;
    GfxDriverSetting = choice.fallback;
    return 1;
  }
  return 0;
}
