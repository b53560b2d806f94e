// A fresh folder under /tmp for one test, deleted with everything in it.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/files.h"

class TTempFolder {
 public:
  TTempFolder() {
    char pattern[] = "/tmp/quillora-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    path = made ? made : "";
  }
  ~TTempFolder() {
    if (!path.empty()) DeleteFolder(path, true);
  }
  std::string operator/(const std::string& name) const { return path + "/" + name; }
  std::string path;
};
