/*
 * Holds the recent paths as a list in which an added path stands once, at the end.
 */
#include "app/recent_files.h"

#include <algorithm>

std::shared_ptr<TRecentFiles> RecentFiles;

std::shared_ptr<TRecentFiles> TRecentFiles::MakeAndLoad(int32_t maxPaths) {
  auto recent = std::make_shared<TRecentFiles>();
  recent->nMax = maxPaths;
  recent->UpdateMenuGadgets();
  return recent;
}

int32_t TRecentFiles::AddPath(const std::string& path) {
  paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
  paths.push_back(path);
  // With nMax 12 and 13 paths, end - 12 is begin + 1, so the first path goes.
  if (static_cast<int32_t>(paths.size()) > nMax) paths.erase(paths.begin(), paths.end() - nMax);
  return UpdateMenuGadgets();
}

int32_t TRecentFiles::UpdateMenuGadgets() {
  return 0;
}

int32_t TRecentFiles::Save() {
  return 0;
}
