/*
 * Moves the configurable shortcut keys between the shortcut table and a text file. Loading applies
 * each line to the live shortcuts at once, checks the whole set afterwards and rolls back on a
 * clash. Saving writes one line per table entry through an atomic file replacement.
 */
#include "app/settings/shortcuts_file.h"

#include <string>
#include <vector>

#include "foundation/preset_text.h"
#include "foundation/user_folders.h"
#include "panels/dialogs/shortcuts_dialog.h"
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
  const std::vector<TShortcutFileEntry>& entries = ShortcutFileEntries();
  // Parallel to entries by index, with 0 standing in for a null shortcut, so the rollback at the
  // end can restore by position.
  std::vector<int32_t> before;
  for (const TShortcutFileEntry& entry : entries)
    before.push_back(*entry.shortcut ? (*entry.shortcut)->keyCode : 0);
  while (!stream.Eof()) {
    std::string key, value;
    SplitPresetLine(stream.ReadLine(), key, value);
    const int32_t code = LetterToKeyCode(value);
    // A value that yields no key code leaves its shortcut alone. When a key is repeated, its last
    // usable line wins.
    if (code == -1) continue;
    for (const TShortcutFileEntry& entry : entries)
      if (key == entry.key && *entry.shortcut) (*entry.shortcut)->Set(code);
  }
  // Letters that clash would make one key do two things; such a file was
  // not written by the program, so the keys stay as they were.
  if (EditableShortcutsConsistent()) return;
  for (size_t i = 0; i < entries.size(); ++i)
    if (*entries[i].shortcut) (*entries[i].shortcut)->Set(before[i]);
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
    // WriteLine stands before ok so that it still runs after an earlier failure; one failed line
    // makes the result false.
    ok = stream.WriteLine(std::string(entry.key) + ":" + KeyCodeToLetter(code)) && ok;
  }
  return ok;
}

int32_t SaveShortcuts() {
  const std::string path = ShortcutsPath();
  if (!path.empty()) SaveFileAtomically(path, WriteShortcuts);
  return 0;
}
