// A whole file as text, for tests that check what the program wrote;
// "<missing>" when it cannot be opened.
#pragma once

#include <string>

#include "platform/stream.h"

inline std::string ReadAll(const std::string& path) {
  TStreamRef s = OpenReadStream(path);
  if (!s) return "<missing>";
  std::string text(static_cast<size_t>(s->Size()), '\0');
  s->ReadBytes(text.data(), s->Size());
  return text;
}
