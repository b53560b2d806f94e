#include "foundation/entry_name.h"

#include <algorithm>

#include "foundation/preset_text.h"

bool PlainEntryName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(),
                      [](unsigned char c) { return c == '/' || c == '\\' || c < 32; });
}

std::string EntryFileName(const std::string& name) {
  return PlainEntryName(name) ? name : SafeFileName(name);
}
