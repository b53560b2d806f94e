#include "app/shortcut_dispatch.h"

int32_t LastShortcutTime = 0;
