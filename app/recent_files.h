// TRecentFiles: the board files used last, newest last, and their File >
// Open Recent items (command 10000 + index).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TRecentFiles {
 public:
  std::vector<std::string> paths;
  int32_t nMax = 12;

  static std::shared_ptr<TRecentFiles> MakeAndLoad(int32_t maxPaths);
  virtual ~TRecentFiles() = default;
  // The path becomes the newest; the oldest beyond nMax are dropped.
  virtual int32_t AddPath(const std::string& path);
  virtual int32_t UpdateMenuGadgets();
  virtual int32_t Save();
};

extern std::shared_ptr<TRecentFiles> RecentFiles;
