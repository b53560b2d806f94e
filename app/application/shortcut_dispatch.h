// The keyboard shortcuts acted on in each logic step
// (TApplication::Logic_ShortCuts, in shortcut_dispatch.cpp) and the time
// gate they share with the menu commands that zoom and hide the selection
// line.
#pragma once

#include <cstdint>

// Millisecond time of the last zoom or selection-line toggle, by key or
// menu; 0 at start. A press within 100 ms of it is consumed without effect.
extern int32_t LastShortcutTime;

// Which engine slot the quick eye dropper (left Alt) holds while it is on,
// so that releasing Alt gives back that slot whatever is selected then.
enum TEyedropperSlot : int32_t {
  EYEDROPPER_SLOT_NONE = 0,
  EYEDROPPER_SLOT_BITMAP = 1,   // ActiveToolEngine
  EYEDROPPER_SLOT_SPLINES = 2,  // ActiveSplinesEngine
};
extern int32_t EyedropperBorrowedSlot;

// The commands only keys run ("select.toggle-line", "select.reset",
// "select.copy-as-layer", "select.cut-as-layer", "select.paste-as-layer",
// "select.quick-wand", "colors.swap-for-layer"); called by the
// application's initialiser.
void RegisterShortcutCommands();
