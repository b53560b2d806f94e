// TUndoManager: the one undo history. It stores records after the current
// position (cutting the redo branch), keeps the history to nUndoStates + 1
// records, and walks it for Undo and Redo. One snapshot may be kept outside
// the list (SpecialOneStateUndo) for the panel-shape change.
#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include "document/element_base.h"
#include "document/records/undo_state.h"

class TUndoManager {
 public:
  int32_t nUndoStates = 10;
  std::list<TUndoStateRef> StoredStates;
  TUndoStateRef LastState;
  TUndoStateRef SpecialOneStateUndo;
  int64_t memoryUsage = 0;

  virtual ~TUndoManager() = default;

  virtual void Reset();
  virtual void RemoveLastState();
  // undoRecord (UNDO_ACTION) and redoRecord (REDO_ACTION) become twins and are
  // stored in that order.
  virtual void AddActionStates(const TUndoStateRef& undoRecord, const TUndoStateRef& redoRecord);
  virtual void AddStoredState(const TUndoStateRef& state);
  virtual void DbgPrintHistory();
  virtual int32_t Undo();
  virtual int32_t Redo();
  virtual int64_t GetMemoryUsage();

 private:
  bool InList(const TUndoState* state) const;
  void RemoveRecord(const TUndoState* state);
  // DeleteData then removal, and the same for its twin when still listed;
  // the record being stored is never dropped (a tiny limit could pick it).
  void DropWithTwin(const TUndoStateRef& state, const TUndoState* keep);
};

extern std::shared_ptr<TUndoManager> UndoManager;
extern int32_t NextUndoStateId;
extern int32_t UndoBlocked;
extern TUndoStateRef LastSeenUndoState;
// 1 when the board has changes not saved: set by the logic step when the
// history moved past LastSeenUndoState, and by every change that bypasses
// the history (a board resize, page setup edits).
extern int32_t BoardModified;
extern TUndoStateRef LastParameterUndoState;

// Run-once: element templates first, then the history.
void InitUndoGlobals();

// Records that the element was just added to the list (an empty list when
// null): the removal undoes it, the insertion after its neighbour redoes it.
void SetUndoAddElement(const TLayerElementRef& element, const TElementListRef& list);
