// The test programs' main. A developer's desktop tells every program it
// starts its font resolution, scale, theme and desktop, and the toolkit reads
// them, with the user's own settings files, as the program starts; the
// tests are to find the same windows on any machine. So, before any test
// runs, those are cleared and the settings folder is one of the run's own.
// (scripts/plain_desktop.sh clears the same for the benchmarks and the GUI
// smoke test.) The checks of the windows under other desktops and scales set what they
// need with arguments --desktop=NAME=VALUE, after.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr const char* DesktopVariables[] = {
    "QT_SCALE_FACTOR",
    "QT_SCREEN_SCALE_FACTORS",
    "QT_FONT_DPI",
    "QT_ENABLE_HIGHDPI_SCALING",
    "QT_SCALE_FACTOR_ROUNDING_POLICY",
    "QT_USE_PHYSICAL_DPI",
    "QT_AUTO_SCREEN_SCALE_FACTOR",
    "QT_DEVICE_PIXEL_RATIO",
    "QT_QPA_PLATFORMTHEME",
    "QT_STYLE_OVERRIDE",
    "XDG_CURRENT_DESKTOP",
    "XDG_SESSION_DESKTOP",
    "DESKTOP_SESSION",
    "KDE_FULL_SESSION",
    "KDE_SESSION_VERSION",
    "KDEHOME",
    "KDEDIRS",
    "GNOME_DESKTOP_SESSION_ID",
    "GTK_THEME",
};

// The run's own settings folder, gone with the run.
std::string settingsFolder;

void PinDesktop() {
  for (const char* name : DesktopVariables) unsetenv(name);
  std::string pattern =
      (std::filesystem::temp_directory_path() / "quillora-test-config-XXXXXX").string();
  if (mkdtemp(pattern.data())) {
    settingsFolder = pattern;
    setenv("XDG_CONFIG_HOME", settingsFolder.c_str(), 1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  PinDesktop();
  const std::string given = "--desktop=";
  for (int i = 1; i < argc; i++)
    if (std::string(argv[i]).rfind(given, 0) == 0) putenv(argv[i] + given.size());
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  if (!settingsFolder.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(settingsFolder, ignored);
  }
  return result;
}
