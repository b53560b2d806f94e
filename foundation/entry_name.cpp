/*
 * Checks names byte by byte to decide whether one can be a file name unchanged; EntryFileName
 * hands the rejected ones to SafeFileName.
 */
#include "foundation/entry_name.h"

#include <algorithm>

#include "foundation/preset_text.h"

bool PlainEntryName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The unsigned char parameter keeps bytes from 128 up, as in UTF-8 names, from comparing as
  // negative control characters.
  return std::none_of(name.begin(), name.end(),
                      [](unsigned char c) { return c == '/' || c == '\\' || c < 32; });
}

std::string EntryFileName(const std::string& name) {
  return PlainEntryName(name) ? name : SafeFileName(name);
}

bool ValidEntryName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  if (name.front() == '.' || name.front() == ' ' || name.back() == ' ') return false;
  return std::all_of(name.begin(), name.end(),
                     [](unsigned char c) { return c >= 32 && c <= 126 && c != '/' && c != '\\'; });
}
