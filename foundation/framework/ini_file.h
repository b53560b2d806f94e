// The game framework's settings files: an ordered list of key = value lines
// and comment lines that its owner fills with defaults, merges with the file
// on disk and writes back in a canonical form (keys and comments upper-cased,
// CR LF). The game object keeps two (game_common.h); the program's own
// settings files use another format.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/stream.h"

class TIniLine {
 public:
  std::string Name;  // the key, upper-cased; for a comment the whole text
  std::string Value;
  int32_t comment = 0;  // 1: written as Name alone
};
using TIniLineRef = std::shared_ptr<TIniLine>;

class TIniFile {
 public:
  std::vector<TIniLineRef> Lines;
  std::string FileName;  // the path without ".ini"

  virtual ~TIniFile() = default;
  void Clear() { Lines.clear(); }
  bool IsEmpty() const { return Lines.empty(); }

  // Appends a line with the upper-cased name.
  virtual void Add(const std::string& name, const std::string& value, int32_t comment);
  // Writes FileName + ".ini" atomically; nothing for an empty list. A file
  // that cannot be written, or an existing one marked read-only, is fatal:
  // "Failed to save file " + path (FatalErrorReport), the file unchanged.
  virtual void Save();
  // Every line's value from the file where its upper-cased key (the text
  // before the first "=") names the line; then Save, so the file ends up
  // holding exactly the list's lines. A missing file is no error. Nothing at
  // all for an empty list.
  virtual void Load();
  // The merge step of Load: every line of the stream sets the values of the
  // list's lines its key names.
  void Merge(TStream& file);

  // The value of the first value line of that (upper-cased) name.
  std::optional<std::string> Get(const std::string& name) const;

  std::string Path() const { return FileName + ".ini"; }
};
using TIniFileRef = std::shared_ptr<TIniFile>;
