// The user's configuration files in the user data folder: "settings.txt"
// (the start-up limits, the temporary folder, the graphics driver),
// "current.txt" with the current tool files (the last-used values) and
// "windows_shapes.txt" (where the tool windows were). Every file is written
// so that a failed write keeps the old one.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/stream.h"

class TWindowShape;

// 1 when "settings.txt" was missing or named another version: the default
// content is installed again.
extern int32_t SettingsOutdated;

int32_t LoadSettings();
int32_t SaveSettings();
// The same on open streams (tests and fuzzing); reading stops at a version
// other than the running one.
void ReadSettings(TStream& stream);
bool WriteSettings(TStream& stream);

int32_t LoadCurrentValues();
int32_t SaveCurrentValues();
// "current.txt" alone: false when its first line is not "current values"
// (nothing is applied then).
bool ReadCurrentValues(TStream& stream);
bool WriteCurrentValues(TStream& stream);
// Deletes "current.txt" and the current tool files: the next start begins
// from the defaults.
void DeleteCurrentValues();

// The shapes of the four tool windows, made with the windows.
extern std::shared_ptr<TWindowShape> ColorsWindowShape, PresetsWindowShape, TreeViewWindowShape,
    ToolsWindowShape;
// Takes each tool window's place and size into its shape and writes them
// all; 0, or -1 when the file could not be written (the old one stays).
int32_t SaveWindowsShapes();
