// Keys the canvas modes ask about.
#pragma once

#include "foundation/input_state.h"

// Either Ctrl key held.
inline bool ControlKeyHeld() {
  return KeyDownBuffered(162) == 1 || KeyDownBuffered(163) == 1;
}
