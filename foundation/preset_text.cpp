/*
 * Reads and writes presets as lines of text. For reading, OpenPresetFile checks the kind word and
 * ReadPresetEntries splits what follows. For writing, TPresetWriter collects lines in order and
 * sends them out in one go.
 */
#include "foundation/preset_text.h"

#include "platform/files.h"

void SplitPresetLine(const std::string& line, std::string& key, std::string& value) {
  size_t colon = line.find(':');
  if (colon == std::string::npos) {
    key.clear();
    value = line;
    return;
  }
  // Later colons stay in the value: "a:b:c" gives "a" and "b:c".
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

int32_t TPresetWriter::Save(TStream* stream, const std::string& path) const {
  if (!stream) return SaveFile(path) ? 1 : -1;
  bool ok = WriteTo(*stream);
  // Close comes first in the expression so that it runs even after a failed write.
  ok = stream->Close() && ok;
  return ok ? 1 : -1;
}

int32_t PresetReal(double value) {
  // The cast cuts off the rest: 0.299 gives 29.
  return static_cast<int32_t>(100.0 * value + 1e-9);
}

TStreamRef OpenPresetFile(const std::string& path, const std::string& kindWord) {
  TStreamRef stream = OpenReadStream(path);
  if (!stream) return nullptr;
  // On a match the stream stands just after the kind word, ready for ReadPresetEntries.
  if (stream->ReadLine() != kindWord) {
    stream->Close();
    return nullptr;
  }
  return stream;
}

std::string SafeFileName(const std::string& name) {
  std::string safe;
  // As unsigned char, the bytes of UTF-8 letters lie above 127 and are kept.
  for (unsigned char c : name) {
    if (c == '/' || c == '\\' || c < 32) continue;
    safe += static_cast<char>(c);
  }
  // Dots are removed after the separators, since dropping one can join them: "./.a" becomes "..a",
  // then "a".
  size_t dots;
  while ((dots = safe.find("..")) != std::string::npos) safe.erase(dots, 2);
  while (!safe.empty() && (safe.front() == ' ' || safe.front() == '.')) safe.erase(0, 1);
  if (safe.empty()) safe = "noName";
  return safe;
}
