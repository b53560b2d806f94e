// "shortcuts.txt": the letters of the configurable shortcuts.
#include "app/settings/shortcuts_file.h"
#include "fuzz_support.h"
#include "panels/dialogs/shortcuts_dialog.h"
#include "widgets/base/shortcut_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InitFuzzModules();
  MakeShortcutTable();
  TMemoryStream stream(data, static_cast<int64_t>(size));
  LoadShortcutsFrom(stream);
  // Every key read is a letter.
  for (const TShortcutFileEntry& entry : ShortcutFileEntries())
    if (KeyCodeToLetter((*entry.shortcut)->keyCode).empty()) __builtin_trap();
  // After a load no two shortcuts that can be active together meet.
  if (!EditableShortcutsConsistent()) __builtin_trap();
  return 0;
}
