#include "app/settings/shortcuts_file.h"

#include <string>

#include "foundation/preset_text.h"
#include "foundation/user_folders.h"
#include "platform/files.h"
#include "widgets/base/shortcut_table.h"

namespace {

constexpr const char* ShortcutsHeader = "quillora configuration file";

std::string ShortcutsPath() {
  return GameCustom ? GameCustom->subPath + "shortcuts.txt" : std::string();
}

}  // namespace

void LoadShortcutsFrom(TStream& stream) {
  if (stream.ReadLine() != ShortcutsHeader) return;
  while (!stream.Eof()) {
    std::string key, value;
    SplitPresetLine(stream.ReadLine(), key, value);
    const int32_t code = LetterToKeyCode(value);
    if (code == -1) continue;
    for (const TShortcutFileEntry& entry : ShortcutFileEntries())
      if (key == entry.key && *entry.shortcut) (*entry.shortcut)->Set(code);
  }
}

int32_t LoadShortcuts() {
  const std::string path = ShortcutsPath();
  if (path.empty()) return 0;
  if (TStreamRef stream = OpenReadStream(path)) {
    LoadShortcutsFrom(*stream);
    stream->Close();
  }
  return 0;
}

bool WriteShortcuts(TStream& stream) {
  bool ok = stream.WriteLine(ShortcutsHeader);
  ok = stream.WriteLine(PresetDashes) && ok;
  for (const TShortcutFileEntry& entry : ShortcutFileEntries()) {
    const int32_t code = *entry.shortcut ? (*entry.shortcut)->keyCode : 0;
    ok = stream.WriteLine(std::string(entry.key) + ":" + KeyCodeToLetter(code)) && ok;
  }
  return ok;
}

int32_t SaveShortcuts() {
  const std::string path = ShortcutsPath();
  if (!path.empty()) SaveFileAtomically(path, WriteShortcuts);
  return 0;
}
