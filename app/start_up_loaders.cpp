/*
 * Fills the user folders with the default content kept under "stored/". InstallDefaultContent
 * pairs each source folder with a user folder from GameCustom and a copy routine, and a pair is
 * copied only when Installs allows it. Once one pair has been copied, the saved current values are
 * deleted. The four loaders before it return 0 and do nothing else.
 */
#include "app/start_up_loaders.h"

#include <string>

#include "app/user_configuration.h"
#include "foundation/user_folders.h"
#include "platform/files.h"

int32_t LoadToolPresets() {
  return 0;
}

int32_t LoadFonts() {
  return 0;
}

int32_t LoadSwatchesSets() {
  return 0;
}

int32_t LoadBoardTemplates() {
  return 0;
}

namespace {

const std::string StoredFolder = "stored/";

// With SettingsOutdated at 1 a filled folder is installed over as well; otherwise a single entry
// in the user folder keeps all of it as it is.
bool Installs(const std::string& userFolder) {
  return SettingsOutdated == 1 || ListFolder(userFolder).empty();
}

// Every entry of the source folder (or those with the extension) copied over.
void CopyEntries(const std::string& source, const std::string& user,
                 const std::string& extension = {}) {
  for (const std::string& name : ListFolder(source)) {
    // Tested before the entry's type, so a given extension filters folders too.
    if (!extension.empty() && ExtractExtension(name) != extension) continue;
    const std::string from = source + name;
    if (FileType(from) == FILETYPE_FOLDER) {
      // Removed first so that the stored folder replaces the user's one of that name instead of
      // mixing with it.
      DeleteFolder(user + name, true);
      CopyFolder(from, user + name);
    } else {
      CopyFile(from, user + name);
    }
  }
}

// Works one level deeper than CopyEntries: the user's set folder stays and only folders in it with
// a stored namesake are replaced, so brushes the user added under other names are kept.
void CopyBrushImageSets(const std::string& source, const std::string& user) {
  for (const std::string& set : ListFolder(source)) {
    if (FileType(source + set) != FILETYPE_FOLDER) continue;
    const std::string userSet = user + set + "/";
    EnsureFolderExists(userSet);
    const std::string sourceSet = source + set + "/";
    for (const std::string& name : ListFolder(sourceSet)) {
      const std::string from = sourceSet + name;
      const int32_t type = FileType(from);
      if (type == FILETYPE_FOLDER) {
        DeleteFolder(userSet + name, true);
        CopyFolder(from, userSet + name);
      } else if (type == FILETYPE_FILE && ExtractExtension(name) == "png") {
        CopyFile(from, userSet + name);
      } else if (type == FILETYPE_FILE && name == "listorder.txt" &&
                 FileType(userSet + name) == FILETYPE_NONE) {
        // Copied only where the set has none, so an order list already there survives a reinstall.
        CopyFile(from, userSet + name);
      }
    }
  }
}

}  // namespace

int32_t InstallDefaultContent() {
  if (!GameCustom) return 0;
  const TGameCustom& paths = *GameCustom;
  const std::string stored = paths.dataPrefix + StoredFolder;
  bool installed = false;
  auto install = [&](const std::string& source, const std::string& user, auto copy) {
    if (!Installs(user)) return;
    copy(stored + source, user);
    installed = true;
  };
  install("poses/", paths.pathPoses,
          [](const std::string& s, const std::string& u) { CopyEntries(s, u, "pos"); });
  install("brush_images/", paths.pathBrushImages, CopyBrushImageSets);
  const auto all = [](const std::string& s, const std::string& u) { CopyEntries(s, u); };
  install("fonts/", paths.pathFonts, all);
  install("presets/tools/", paths.pathPresetsTools, all);
  install("presets/swatches/", paths.pathPresetsSwatches, all);
  install("presets/boards/", paths.pathPresetsBoards, all);
  install("board_textures/", paths.pathBoardTextures, all);
  if (installed) {
    // The last-used values may name content that was just replaced.
    DeleteCurrentValues();
  }
  return 0;
}
