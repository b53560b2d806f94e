// The start-up loaders of the user's content (tool presets, fonts, swatch
// sets, board templates; the brush-image sets are loaded by
// LoadBrushDataSets) and the installation of the default content from the
// program's "stored/" folders into the user folders.
#pragma once

#include <cstdint>

int32_t LoadToolPresets();
int32_t LoadFonts();
int32_t LoadSwatchesSets();
int32_t LoadBoardTemplates();

// Copies each category of default content into its user folder when that
// lists no entries (into all of them when SettingsOutdated is 1). Brush-image
// sets are copied folder by folder, keeping a user's "listorder.txt".
int32_t InstallDefaultContent();
