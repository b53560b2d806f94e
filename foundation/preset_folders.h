// Where each kind of preset lives: the user data folders of GameCustom, each
// path ending in "/". Empty while the folders are not set up (start-up makes
// them before anything is loaded or saved).
#pragma once

#include <string>

std::string BoardPresetsFolder();
std::string ToolPresetsFolder();
std::string SwatchPresetsFolder();
std::string BrushImagesFolder();
std::string BoardTexturesFolder();
std::string TemporaryFilesFolder();
