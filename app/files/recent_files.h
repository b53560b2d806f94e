// TRecentFiles: the board files used last, newest last, kept in
// "recent_files.txt" in the user data folder, and their File > Open Recent
// items (command RecentItemTag + index, the newest first in the menu).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gadgets.h"
#include "platform/stream.h"

inline constexpr int32_t RecentItemTag = 10000;

class TRecentFiles {
 public:
  std::vector<std::string> paths;
  std::vector<TGadgetRef> MenuGadgets;  // entry i shows paths[i]
  int32_t nMax = 12;

  // Reads the list (paths of files that no longer exist are left out) and
  // makes the menu items.
  static std::shared_ptr<TRecentFiles> MakeAndLoad(int32_t maxPaths);
  virtual ~TRecentFiles() = default;
  // The path becomes the newest (an equal entry, compared exactly, moves);
  // the oldest beyond nMax are dropped.
  virtual int32_t AddPath(const std::string& path);
  // Takes a path out (it no longer opens).
  virtual int32_t RemovePath(const std::string& path);
  virtual int32_t UpdateMenuGadgets();
  // The list file's lines after its header, existing files only, the
  // newest nMax kept; nothing when the header is another.
  void Read(TStream& stream);
  // Writes the list; a file that cannot be written is left as it was.
  virtual int32_t Save();

 private:
  void KeepNewest();
};

extern std::shared_ptr<TRecentFiles> RecentFiles;
