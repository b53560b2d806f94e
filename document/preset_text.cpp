/*
 * Turns preset text into key and value entries and back, with the number and file name rules that
 * go with it. Reading splits each line of a stream and keeps the value as text, which
 * PresetTextToInt can turn into a number. Writing sends the gathered lines to a stream in order,
 * or to a file through the atomic save.
 */
#include "document/preset_text.h"

#include <limits>

#include "platform/files.h"

// Parsing stops at the first character that is no digit of the base, and text without digits gives
// 0. Decimal values clamp to the int32 range, while "$" and "%" values wrap at 32 bits, so
// "$FFFFFFFF" gives -1.
int32_t PresetTextToInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) i++;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    i++;
  } else if (i < text.size() && text[i] == '%') {
    base = 2;
    i++;
  }
  uint32_t wrapped = 0;
  int64_t decimal = 0;
  for (; i < text.size(); i++) {
    char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      break;
    }
    if (digit >= base) break;
    if (base == 10) {
      // Saturate instead of overflowing; the sign is applied at the end.
      decimal = std::min<int64_t>(decimal * 10 + digit, int64_t{1} << 32);
    } else {
      wrapped = wrapped * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
    }
  }
  if (base != 10) {
    uint32_t value = negative ? 0u - wrapped : wrapped;
    return static_cast<int32_t>(value);
  }
  int64_t value = negative ? -decimal : decimal;
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

void SplitPresetLine(const std::string& line, std::string& key, std::string& value) {
  size_t colon = line.find(':');
  // Only the first colon splits, so a value may hold more of them; a line without one becomes a
  // value with an empty key.
  if (colon == std::string::npos) {
    key.clear();
    value = line;
    return;
  }
  key = line.substr(0, colon);
  value = line.substr(colon + 1);
}

std::vector<TPresetEntry> ReadPresetEntries(TStream& stream) {
  std::vector<TPresetEntry> entries;
  while (!stream.Eof() && !stream.Failed()) {
    TPresetEntry entry;
    SplitPresetLine(stream.ReadLine(), entry.key, entry.value);
    entries.push_back(std::move(entry));
  }
  return entries;
}

void TPresetWriter::ListOrder(int32_t order) {
  Line(PresetDashes);
  Key("list order", order);
}

bool TPresetWriter::WriteTo(TStream& stream) const {
  for (const auto& line : lines)
    if (!stream.WriteLine(line)) return false;
  return true;
}

bool TPresetWriter::SaveFile(const std::string& path) const {
  return SaveFileAtomically(path, [this](TStream& stream) { return WriteTo(stream); });
}

std::string SafeFileName(const std::string& name) {
  std::string safe;
  for (unsigned char c : name) {
    if (c == '/' || c == '\\' || c < 32) continue;
    safe += static_cast<char>(c);
  }
  // Runs after the separators are dropped, because "./." only becomes ".." at that point.
  size_t dots;
  while ((dots = safe.find("..")) != std::string::npos) safe.erase(dots, 2);
  while (!safe.empty() && (safe.front() == ' ' || safe.front() == '.')) safe.erase(0, 1);
  if (safe.empty()) safe = "noName";
  return safe;
}
