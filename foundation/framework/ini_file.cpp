/*
 * Keeps a list of settings and its file in step. Add must fill the list before Load, which
 * overlays the file's values through Merge and saves the result; Get then reads it. The list alone
 * decides which keys exist, so a key found only in the file is gone after the save.
 */
#include "foundation/framework/ini_file.h"

#include "foundation/fatal_error.h"
#include "foundation/text_format.h"
#include "foundation/text_lines.h"
#include "platform/files.h"
#include "platform/stream.h"

void TIniFile::Add(const std::string& name, const std::string& value, int32_t comment) {
  auto line = std::make_shared<TIniLine>();
  line->Name = UpperCaseText(name);
  line->Value = value;
  line->comment = comment;
  Lines.push_back(line);
}

void TIniFile::Save() {
  if (IsEmpty()) return;
  const std::string path = Path();
  const bool saved = !FileIsReadOnly(path) && SaveFileAtomically(path, [this](TStream& file) {
    for (const auto& line : Lines) {
      if (!file.WriteLine(line->comment != 0 ? line->Name : line->Name + "=" + line->Value)) {
        return false;
      }
    }
    return true;
  });
  if (!saved) FatalErrorReport("Failed to save file " + path, 1);
  FileAccessHook(path);
}

void TIniFile::Merge(TStream& file) {
  while (!file.Eof() && !file.Failed()) {
    const std::string text = file.ReadLine();
    const std::string key = UpperCaseText(LeftOf(text, "="));
    const std::string value = RightOf(text, "=");
    // No break at a match: every line of that name takes the value, and a later file line
    // overrides an earlier one. The text "a=1=2" sets A to "1=2".
    for (const auto& line : Lines) {
      if (line->Name == key) line->Value = value;
    }
  }
}

void TIniFile::Load() {
  if (IsEmpty()) return;
  if (TStreamRef file = OpenReadStream(Path())) {
    Merge(*file);
    file->Close();
  }
  Save();
}

std::optional<std::string> TIniFile::Get(const std::string& name) const {
  const std::string key = UpperCaseText(name);
  for (const auto& line : Lines) {
    // Comment lines are passed over, as their Name is free text that could equal a key.
    if (line->comment == 0 && line->Name == key) return line->Value;
  }
  return std::nullopt;
}
