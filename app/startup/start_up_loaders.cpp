#include "app/startup/start_up_loaders.h"

#include <string>
#include <vector>

#include "app/settings/user_configuration.h"
#include "brushes/swatches_set.h"
#include "brushes/tool_settings.h"
#include "document/board_parameters.h"
#include "document/element_base.h"
#include "foundation/list_item.h"
#include "foundation/user_folders.h"
#include "platform/files.h"
#include "platform/runtime_error.h"
#include "vector/text/font_lists.h"

namespace {

// The entries of a user folder; a folder that cannot be read ends the
// start-up with "failed to read:" and the folder.
std::vector<std::string> ListUserFolder(const std::string& folder) {
  bool ok = false;
  std::vector<std::string> names = ListFolder(folder, &ok);
  if (!ok) RuntimeError("failed to read:" + folder);
  return names;
}

// A regular file opened and read past its first line, the preset's kind
// word, which comes back in kind; null when it cannot be read.
TStreamRef OpenPreset(const std::string& path, std::string& kind) {
  if (FileType(path) != FILETYPE_FILE) return nullptr;
  TStreamRef stream = OpenReadStream(path);
  if (stream) kind = stream->ReadLine();
  return stream;
}

// The same, only for files of the kind.
TStreamRef OpenKind(const std::string& path, const std::string& wanted) {
  std::string kind;
  TStreamRef stream = OpenPreset(path, kind);
  if (stream && kind == wanted) return stream;
  if (stream) stream->Close();
  return nullptr;
}

// Reads the rest of the preset into a new object named after the file and
// appends it to the list.
template <class Preset, class List>
void LoadPresetInto(List& list, const std::string& path, TStream& stream) {
  auto preset = std::make_shared<Preset>();
  preset->name = StripExtension(StripFolder(path));
  preset->LoadParameters(&stream);
  list.push_back(preset);
}

}  // namespace

int32_t LoadToolPresets() {
  const std::string folder = GameCustom->pathPresetsTools;
  for (const std::string& name : ListUserFolder(folder)) {
    const std::string path = folder + name;
    std::string kind;
    TStreamRef stream = OpenPreset(path, kind);
    if (!stream) continue;
    if (kind == "brush")
      LoadPresetInto<TBrushTool>(BrushPresets, path, *stream);
    else if (kind == "eraser")
      LoadPresetInto<TEraserTool>(EraserPresets, path, *stream);
    else
      stream->Close();
  }
  SortByListOrder(BrushPresets);
  SortByListOrder(EraserPresets);
  return 0;
}

int32_t LoadFonts() {
  return LoadAvailableFonts();
}

int32_t LoadSwatchesSets() {
  const std::string folder = GameCustom->pathPresetsSwatches;
  for (const std::string& name : ListUserFolder(folder)) {
    if (name == "dynamic.txt") continue;
    if (TStreamRef stream = OpenKind(folder + name, "swatches"))
      LoadPresetInto<TSwatchesSet>(SwatchesSets, folder + name, *stream);
  }
  SortByListOrder(SwatchesSets);
  return 0;
}

int32_t LoadBoardTemplates() {
  const std::string folder = GameCustom->pathPresetsBoards;
  for (const std::string& name : ListUserFolder(folder)) {
    TStreamRef stream = OpenKind(folder + name, "board parameters");
    if (!stream) continue;
    auto parameters = std::make_shared<TBoardParameters>();
    parameters->name = StripExtension(name);
    parameters->LoadParameters(stream.get());
    // Only a page the program can make is offered.
    if (parameters->VerifyValues() == 1) BoardTemplates->push_back(parameters);
  }
  SortByListOrder(*BoardTemplates);
  return 0;
}

namespace {

const std::string StoredFolder = "stored/";

bool Installs(const std::string& userFolder) {
  return SettingsOutdated == 1 || ListFolder(userFolder).empty();
}

// Every entry of the source folder (or those with the extension) copied over.
void CopyEntries(const std::string& source, const std::string& user,
                 const std::string& extension = {}) {
  for (const std::string& name : ListFolder(source)) {
    if (!extension.empty() && ExtractExtension(name) != extension) continue;
    const std::string from = source + name;
    if (FileType(from) == FILETYPE_FOLDER) {
      DeleteFolder(user + name, true);
      CopyFolder(from, user + name);
    } else {
      CopyFile(from, user + name);
    }
  }
}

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
