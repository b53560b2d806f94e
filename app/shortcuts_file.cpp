/*
 * Each call here returns 0 at once and changes nothing.
 */
#include "app/shortcuts_file.h"

int32_t MakeShortcutTable() {
  return 0;
}

int32_t LoadShortcuts() {
  return 0;
}

int32_t SaveShortcuts() {
  return 0;
}
