// The keyboard shortcut table and "shortcuts.txt", which holds the letters
// the user chose for the configurable shortcuts.
#pragma once

#include <cstdint>

int32_t MakeShortcutTable();
int32_t LoadShortcuts();
int32_t SaveShortcuts();
