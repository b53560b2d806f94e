// The user's configuration files in the user data folder: "settings.txt"
// (the start-up limits, the temporary folder, the graphics driver),
// "current.txt" (the last-used values) and "windows_shapes.txt" (where the
// tool windows were).
#pragma once

#include <cstdint>
#include <memory>

class TWindowShape;

// 1 when "settings.txt" was missing or named another version: the default
// content is installed again.
extern int32_t SettingsOutdated;

int32_t LoadSettings();
int32_t SaveSettings();
int32_t LoadCurrentValues();
int32_t SaveCurrentValues();

// The shapes of the four tool windows, made with the windows.
extern std::shared_ptr<TWindowShape> ColorsWindowShape, PresetsWindowShape, TreeViewWindowShape,
    ToolsWindowShape;
// Takes each tool window's place and size into its shape and writes them
// all; 0, or -1 when the file could not be written (the old one stays).
int32_t SaveWindowsShapes();
