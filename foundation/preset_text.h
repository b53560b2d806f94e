// The preset text convention every preset kind follows: a kind word, a line of
// 29 dashes, "key:value" lines (split at the first ':' with neither side
// trimmed), and for ordered kinds the dashes again and "list order:". Lines
// end with CR LF; readers end a line at LF, a 0 byte or the end and drop CRs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/text_format.h"
#include "platform/stream.h"

inline constexpr const char* PresetFileExtension = ".txt";
inline constexpr const char* PresetDashes = "-----------------------------";

// "key:value" split at the first ':'; a line without one gives an empty key.
void SplitPresetLine(const std::string& line, std::string& key, std::string& value);

struct TPresetEntry {
  std::string key;
  std::string value;
};

// Every remaining line of the stream, split; lines without ':' are kept with
// an empty key so that they match nothing.
std::vector<TPresetEntry> ReadPresetEntries(TStream& stream);

// A preset being written: lines collected, then written to a stream or saved
// atomically to a file.
class TPresetWriter {
 public:
  std::vector<std::string> lines;

  void Line(const std::string& text) { lines.push_back(text); }
  void Key(const std::string& key, const std::string& value) { lines.push_back(key + ":" + value); }
  void Key(const std::string& key, int64_t value) { Key(key, std::to_string(value)); }
  // The dashes and "list order:" that end ordered kinds.
  void ListOrder(int32_t order);

  // Writes the lines (CR LF each); false when a write failed.
  bool WriteTo(TStream& stream) const;
  // Writes the file so that a failure leaves the old one as it was.
  bool SaveFile(const std::string& path) const;
  // What a preset's SaveParameters does: into the stream given (closed
  // afterwards), else into the file; 1, or -1 when a write failed.
  int32_t Save(TStream* stream, const std::string& path) const;
};

// A real number as preset files store it: Int(100 x value). The 1e-9 keeps
// values such as 0.29, whose double lies just below, from becoming 28.
int32_t PresetReal(double value);

// The preset file opened for reading with its kind word read, or null when
// it cannot be opened or its first line is not the kind word.
TStreamRef OpenPresetFile(const std::string& path, const std::string& kindWord);

// A name typed by the user made safe to be a file name: separators, ".." and
// control characters removed; an empty result becomes "noName".
std::string SafeFileName(const std::string& name);
