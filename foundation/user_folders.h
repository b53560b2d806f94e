// The per-user data folder and its fixed sub-folders: built, created when
// missing and kept in GameCustom, whose path fields every subsystem reads to
// load or save the user's files. Every path ends with "/".
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/framework/game_common.h"

class TGameCustom : public TGameCommon {
 public:
  std::string pathPoses;
  std::string pathBrushImages;
  std::string pathPresets;
  std::string pathPresetsTools;
  std::string pathPresetsSwatches;
  std::string pathPresetsBoards;
  std::string pathFonts;
  std::string pathBoardTextures;
  std::string pathTemporaryFiles;
  // A temporary folder chosen in the settings, taken over at the next start.
  std::string pathTemporaryFilesNew;
  int32_t firstStart = 1;

  // Builds the folder paths below the per-user data folder + appFolder and
  // creates what is missing: the base folder with its parents, then each
  // sub-folder one level at a time, "presets/" before its children. A folder
  // that cannot be made is fatal (FatalErrorReport). Returns 0.
  int32_t SetPaths(const std::string& appFolder) override;

  // The framework's start without its sound step, and ini files holding only
  // "FIRST START" and the graphics drivers (game_common.cpp).
  void Init() override;
  void IniFill() override;
  void IniExtract() override;
};

extern std::shared_ptr<TGameCustom> GameCustom;
// A copy of GameCustom->subPath: the start-up, the crash report and the error
// log take their folder from it.
extern std::string UserDataPath;

// Returns when the folder exists or can be made (one level); otherwise
// reports "Cannot create shared profiles folder " + path as fatal.
void EnsureFolderExists(const std::string& path);
