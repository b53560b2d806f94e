// Ini files merged into a list of settings, as the game object's are.
#include <cstddef>
#include <cstdint>

#include "foundation/framework/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TIniFile ini;
  ini.Add("Full Screen", "1", 0);
  ini.Add("Force Graphic Driver", "-1", 0);
  ini.Add("", "", 1);
  ini.Add("* comment", "", 1);
  TMemoryStream stream(data, static_cast<int64_t>(size));
  ini.Merge(stream);
  ini.Get("FULL SCREEN");
  return 0;
}
