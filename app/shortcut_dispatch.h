// The keyboard shortcuts acted on in each logic step
// (TApplication::Logic_ShortCuts) and the time gate they share with the
// menu commands that zoom and hide the selection line.
#pragma once

#include <cstdint>

// Millisecond time of the last zoom or selection-line toggle, by key or
// menu; 0 at start. A press within 100 ms of it is consumed without effect.
extern int32_t LastShortcutTime;
