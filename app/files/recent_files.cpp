/*
 * Keeps a bounded list of paths in memory, oldest at the front, and mirrors it in menu items.
 * MakeAndLoad fills the list from disk; AddPath and RemovePath change it and rebuild the items
 * through UpdateMenuGadgets. None of them writes the file: a change lasts beyond the run only once
 * Save is called.
 */
#include "app/files/recent_files.h"

#include <algorithm>

#include "app/windows/gui_menus.h"
#include "foundation/user_folders.h"
#include "platform/files.h"
#include "platform/menus.h"
#include "widgets/base/interface_windows.h"

std::shared_ptr<TRecentFiles> RecentFiles;

namespace {

constexpr const char* RecentFilesHeader = "<recent files>";

std::string RecentFilesPath() {
  // Without GameCustom the path is empty, which MakeAndLoad and Save take as no file to read or
  // write.
  return GameCustom ? GameCustom->subPath + "recent_files.txt" : std::string();
}

}  // namespace

std::shared_ptr<TRecentFiles> TRecentFiles::MakeAndLoad(int32_t maxPaths) {
  auto recent = std::make_shared<TRecentFiles>();
  recent->nMax = maxPaths;
  const std::string file = RecentFilesPath();
  if (TStreamRef stream = file.empty() ? nullptr : OpenReadStream(file)) {
    recent->Read(*stream);
    stream->Close();
  }
  recent->UpdateMenuGadgets();
  return recent;
}

void TRecentFiles::Read(TStream& stream) {
  if (stream.ReadLine() != RecentFilesHeader) return;
  while (!stream.Eof()) {
    const std::string path = stream.ReadLine();
    if (!path.empty() && FileType(path) == FILETYPE_FILE) paths.push_back(path);
  }
  // Trimming comes after the filter, so paths of missing files take no places from existing ones.
  KeepNewest();
}

int32_t TRecentFiles::RemovePath(const std::string& path) {
  paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
  return UpdateMenuGadgets();
}

void TRecentFiles::KeepNewest() {
  // The oldest stand at the front: with 14 paths and nMax 12, the first two go.
  if (static_cast<int32_t>(paths.size()) > nMax) paths.erase(paths.begin(), paths.end() - nMax);
}

int32_t TRecentFiles::AddPath(const std::string& path) {
  paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
  paths.push_back(path);
  KeepNewest();
  return UpdateMenuGadgets();
}

int32_t TRecentFiles::UpdateMenuGadgets() {
  // A row for every entry the list may hold; a row past the list does
  // nothing.
  RegisterOpenRecentCommands(std::max(paths.size(), static_cast<size_t>(std::max(nMax, 0))));
  // The old items go before the array is refilled; entries are null when no menu existed at the
  // last rebuild.
  for (const TGadgetRef& item : MenuGadgets)
    if (item) item->Free();
  MenuGadgets.assign(paths.size(), nullptr);
  if (!GuiMenus || !GuiMenus->MopenRecent) return 0;
  // Counting down creates the newest item first, while the tag keeps the index in paths: three
  // paths give 10002, 10001, 10000.
  for (size_t i = paths.size(); i-- > 0;)
    MenuGadgets[i] =
        CreateMenu(paths[i], RecentItemTag + static_cast<int32_t>(i), GuiMenus->MopenRecent.get());
  if (MainWindow) UpdateWindowMenu(MainWindow.get());
  return 0;
}

int32_t TRecentFiles::Save() {
  const std::string file = RecentFilesPath();
  if (file.empty()) return 0;
  SaveFileAtomically(file, [&](TStream& stream) {
    bool ok = stream.WriteLine(RecentFilesHeader);
    // The write stands before "&& ok", so an earlier failure skips no line yet still makes the
    // result false.
    for (const std::string& path : paths) ok = stream.WriteLine(path) && ok;
    return ok;
  });
  return 0;
}
