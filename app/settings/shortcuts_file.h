// "shortcuts.txt" in the user data folder: the letters the user chose for
// the configurable shortcuts (widgets/base/shortcut_table.h). A header line,
// 29 dashes, then "file key:LETTER" lines.
#pragma once

#include <cstdint>

#include "platform/stream.h"

// Reads the file into the shortcuts of the table's 21 file keys; a missing
// file, one with another first line or one whose letters clash changes
// nothing. Returns 0.
int32_t LoadShortcuts();
// The same from an open stream (tests and fuzzing).
void LoadShortcutsFrom(TStream& stream);
// Writes the file (atomically; a failed write keeps the old one). Returns 0.
int32_t SaveShortcuts();
// The file's lines, CR LF each.
bool WriteShortcuts(TStream& stream);
