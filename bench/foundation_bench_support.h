// What the benchmarks of the model share (it needs only the foundation,
// hence its name): the user folders with a temporary folder of their own for
// undo and temporary files, deleted when the benchmark ends.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/user_folders.h"
#include "platform/files.h"

inline void MakeBenchUserFolders() {
  GameCustom = std::make_shared<TGameCustom>();
  char pattern[] = "/tmp/quillora-bench-XXXXXX";
  const char* folder = mkdtemp(pattern);
  GameCustom->pathTemporaryFiles = folder ? std::string(folder) + "/" : "";
  static std::string made = GameCustom->pathTemporaryFiles;
  std::atexit([] { DeleteFolder(made, true); });
}
