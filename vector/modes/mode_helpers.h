// What the canvas modes share: the Ctrl key, and the undo records stored at
// the end of a drag.
#pragma once

#include "document/records/undo_manager.h"
#include "foundation/shortcuts.h"

// Ctrl held (the shell's Ctrl shortcut object).
inline bool ControlKeyHeld() {
  return ControlKeyShortcut && ControlKeyShortcut->IsDown() == 1;
}

// The end of a drag that changed something: the record taken when it began
// (dropped when the newest record already is one of the same object; an
// empty history keeps it, so the first drag can be undone) and the record of
// now. Null records never reach the history.
inline void StoreDragRecords(const TUndoStateRef& start, const TUndoStateRef& after) {
  if (start) {
    const TUndoStateRef& last = UndoManager->LastState;
    if (!last || last->Different(start.get()) == 1)
      UndoManager->AddStoredState(start);
    else
      start->DeleteData();
  }
  if (after) UndoManager->AddStoredState(after);
}
