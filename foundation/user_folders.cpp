/*
 * Builds the user's folder paths as strings first, then makes sure that each folder exists on
 * disk. GameCustom holds the paths for other code, while UserDataPath repeats the base path for
 * readers that do not go through the object. A failure is passed to FatalErrorReport instead of
 * being returned.
 */
#include "foundation/user_folders.h"

#include "foundation/fatal_error.h"
#include "foundation/paths.h"
#include "platform/files.h"
#include "platform/system.h"

std::shared_ptr<TGameCustom> GameCustom;
std::string UserDataPath;

namespace {

bool FolderExists(const std::string& path) {
  return FileType(path) == FILETYPE_FOLDER;
}

}  // namespace

int32_t TGameCustom::SetPaths(const std::string& appFolderIn) {
  SetProgressMarker("TGame/Init 10");
  std::string appFolder = appFolderIn;
  // An empty appFolder stays empty, which makes subPath the per-user data folder itself.
  if (!appFolder.empty()) appFolder = EnsureTrailingSlash(appFolder);
  if (UseCorrectPath == 1) {
    subPath = EnsureTrailingSlash(PerUserDataFolder()) + appFolder;
    pathPoses = subPath + "poses/";
    pathBrushImages = subPath + "brush_images/";
    pathPresets = subPath + "presets/";
    pathPresetsTools = pathPresets + "tools/";
    pathFonts = subPath + "fonts/";
    pathPresetsSwatches = pathPresets + "swatches/";
    pathPresetsBoards = pathPresets + "boards/";
    pathTemporaryFiles = subPath + "tmp/";
    pathBoardTextures = subPath + "board_textures/";
  } else {
    subPath.clear();
  }
  // Copied before any folder is created, so UserDataPath already names the new base when one of
  // the reports below is made.
  UserDataPath = subPath;
  SetProgressMarker("TGame/Init 20");
  if (UseCorrectPath != 0 && !FolderExists(subPath)) {
    // The folder is looked up again after creation, so a reported success without a folder on disk
    // is fatal too.
    if (!CreateFolderWithParents(subPath) || !FolderExists(subPath)) {
      FatalErrorReport("Cannot create shared data folder " + subPath, 1);
    }
  }
  // Parents before children: "presets/" comes before its three sub-folders.
  for (const std::string* path :
       {&pathPoses, &pathBrushImages, &pathPresets, &pathPresetsTools, &pathFonts,
        &pathPresetsSwatches, &pathPresetsBoards, &pathTemporaryFiles, &pathBoardTextures}) {
    EnsureFolderExists(*path);
  }
  SetProgressMarker("TGame/Init 30");
  return 0;
}

void EnsureFolderExists(const std::string& path) {
  if (FolderExists(path)) return;
  if (CreateFolder(path) && FolderExists(path)) return;
  FatalErrorReport("Cannot create shared profiles folder " + path, 1);
}
