/*
 * Holds the records in one list and moves LastState along it. New records go in right after
 * LastState, which drops whatever could have been redone, and the oldest records go when the list
 * outgrows its limit. Undo walks backward and Redo forward until they meet a record that fits
 * their direction; a record that returns -1 empties the whole history. The special record stands
 * outside the list and takes precedence over it in Undo.
 */
#include "document/records/undo_manager.h"

#include <algorithm>
#include <string>

#include "document/element_base.h"
#include "document/records/added_element_record.h"
#include "document/records/removed_element_record.h"
#include "foundation/foundation_hooks.h"
#include "foundation/function_trace.h"
#include "foundation/run_log.h"
#include "platform/runtime_error.h"

std::shared_ptr<TUndoManager> UndoManager;
int32_t NextUndoStateId = 0;
int32_t UndoBlocked = 0;
TUndoStateRef LastSeenUndoState;
int32_t BoardModified = 0;
TUndoStateRef LastParameterUndoState;

int32_t TUndoState::Action(int32_t) {
  return 0;
}
int32_t TUndoState::UndoAction() {
  return 0;
}
int32_t TUndoState::RedoAction() {
  return 0;
}
int32_t TUndoState::Different(const TUndoState*) {
  return 0;
}
int32_t TUndoState::SaveDataAfterLastState() {
  return 0;
}
int64_t TUndoState::GetMemoryUsage() {
  return memoryUsage;
}
int32_t TUndoState::DeleteData() {
  return 0;
}

void InitUndoGlobals() {
  static bool done = false;
  if (done) return;
  done = true;
  InitElementTemplates();
  UndoManager = std::make_shared<TUndoManager>();
}

bool TUndoManager::InList(const TUndoState* state) const {
  return state && std::any_of(StoredStates.begin(), StoredStates.end(),
                              [state](const TUndoStateRef& s) { return s.get() == state; });
}

void TUndoManager::RemoveRecord(const TUndoState* state) {
  StoredStates.remove_if([state](const TUndoStateRef& s) { return s.get() == state; });
}

void TUndoManager::DropWithTwin(const TUndoStateRef& state, const TUndoState* keep) {
  // Read the twin before DeleteData clears it; hold it so it cannot vanish.
  TUndoStateRef twin = state->TwinState.lock();
  state->DeleteData();
  RemoveRecord(state.get());
  // The twin may be the record itself, already gone from the list or the one being stored, and in
  // each of these cases it must be left alone.
  if (twin && twin != state && twin.get() != keep && InList(twin.get())) {
    twin->DeleteData();
    RemoveRecord(twin.get());
  }
}

void TUndoManager::Reset() {
  // Move the list out first: a record's DeleteData may release elements whose
  // own release touches the history.
  std::list<TUndoStateRef> records;
  records.swap(StoredStates);
  for (auto& record : records) record->DeleteData();
  records.clear();
  LastState = nullptr;
  LastParameterUndoState = nullptr;
  LastSeenUndoState = nullptr;
  // A reset also lifts any block on undo and redo.
  UndoBlocked = 0;
  if (SpecialOneStateUndo) {
    // The member is emptied before DeleteData runs, so code called from there finds no special
    // record.
    TUndoStateRef special = std::move(SpecialOneStateUndo);
    SpecialOneStateUndo = nullptr;
    special->DeleteData();
  }
}

void TUndoManager::RemoveLastState() {
  if (!LastState) return;
  // This reference keeps the record alive after it leaves the list, so that DeleteData can still
  // be called on it.
  TUndoStateRef last = LastState;
  RemoveRecord(last.get());
  last->DeleteData();
  LastState = StoredStates.empty() ? nullptr : StoredStates.back();
}

void TUndoManager::AddActionStates(const TUndoStateRef& undoRecord,
                                   const TUndoStateRef& redoRecord) {
  // The twins must be linked before either is stored, because trimming the list looks up the twin
  // to drop whole pairs.
  undoRecord->TwinState = redoRecord;
  redoRecord->TwinState = undoRecord;
  AddStoredState(undoRecord);
  AddStoredState(redoRecord);
}

void TUndoManager::AddStoredState(const TUndoStateRef& state) {
  state->id = NextUndoStateId++;
  // The special record has no place in the list's order, so storing anything new discards it along
  // with all earlier history, and the new record becomes the first.
  if (SpecialOneStateUndo) Reset();
  if (!LastState) {
    StoredStates.push_back(state);
    LastState = state;
    return;
  }
  LastState->SaveDataAfterLastState();
  auto link = std::find(StoredStates.begin(), StoredStates.end(), LastState);
  if (link == StoredStates.end()) RuntimeError("\tAddStoredState Link=null!");
  StoredStates.insert(std::next(link), state);
  // Cuts the redo branch from the end. After one pair U, R has been undone, LastState is U;
  // storing D gives U, D, R, and dropping R takes its twin U along, leaving D. An undone action
  // thus loses both halves.
  while (StoredStates.back() != state) {
    TUndoStateRef last = StoredStates.back();
    DropWithTwin(last, state.get());
  }
  // With nUndoStates 10 the limit is 11 records. Five pairs make 10; a sixth brings the list to
  // 12, and dropping the first record with its twin returns it to 10.
  if (static_cast<int64_t>(StoredStates.size()) > static_cast<int64_t>(nUndoStates) + 1) {
    TUndoStateRef first = StoredStates.front();
    DropWithTwin(first, state.get());
  }
  LastState = state;
}

void TUndoManager::DbgPrintHistory() {
  for (const auto& record : StoredStates)
    DebugLine(record == LastState ? ">>> " : "    ", record->id, " ", record->nameDebug,
              " mem:", record->GetMemoryUsage());
  if (SpecialOneStateUndo)
    DebugLine("special: ", SpecialOneStateUndo->id, " ", SpecialOneStateUndo->nameDebug);
}

int32_t TUndoManager::Undo() {
  if (UndoBlocked == 1) return 0;
  TAFdebugScope af("TUndoManager/Undo");
  if (SpecialOneStateUndo) {
    PointerShapeCallback(3);
    SpecialOneStateUndo->Action(0);
    // The special record works once: the history is emptied whatever its Action returned.
    Reset();
    PointerShapeCallback(0);
    return 0;
  }
  auto link = std::find(StoredStates.begin(), StoredStates.end(), LastState);
  if (!LastState || link == StoredStates.end()) return 0;
  TUndoStateRef next = LastState;
  // For U1, R1, U2, R2 with LastState at R2, the first undo runs U2 and the second skips R1 and
  // runs U1. Snapshots run only if the record just after them describes the same object, since the
  // older one then holds its earlier state.
  while (link != StoredStates.begin()) {
    --link;
    TUndoStateRef s = *link;
    if (s->kind == TUndoState::UNDO_ACTION ||
        (s->kind == TUndoState::STATE && s->Different(next.get()) == 0)) {
      if (s->Action(1) == -1) {
        Reset();
      } else {
        LastState = s;
      }
      return 0;
    }
    next = s;
  }
  return 0;
}

int32_t TUndoManager::Redo() {
  if (UndoBlocked == 1) return 0;
  TAFdebugScope af("TUndoManager/Redo");
  auto link = std::find(StoredStates.begin(), StoredStates.end(), LastState);
  if (!LastState || link == StoredStates.end()) return 0;
  TUndoStateRef prev = LastState;
  // Mirror of the walk in Undo: from U1 in U1, R1, U2, R2 the first redo runs R1, and the next
  // skips U2 and runs R2.
  for (++link; link != StoredStates.end(); ++link) {
    TUndoStateRef s = *link;
    if (s->kind == TUndoState::REDO_ACTION ||
        (s->kind == TUndoState::STATE && s->Different(prev.get()) == 0)) {
      if (s->Action(2) == -1) {
        Reset();
      } else {
        LastState = s;
      }
      return 0;
    }
    prev = s;
  }
  return 0;
}

int64_t TUndoManager::GetMemoryUsage() {
  int64_t total = 0;
  for (auto& record : StoredStates) total += record->GetMemoryUsage();
  if (SpecialOneStateUndo) total += SpecialOneStateUndo->GetMemoryUsage();
  memoryUsage = total;
  return total;
}

void SetUndoAddElement(const TLayerElementRef& element, const TElementListRef& list) {
  // A null list is replaced by an empty one so that the neighbour lookup below has a list to
  // search.
  TElementListRef storage = list ? list : std::make_shared<TElementList>();
  auto undoRecord = TSRemovedElement::Make(TUndoState::UNDO_ACTION, element);
  auto redoRecord = TSAddedElement::Make(TUndoState::REDO_ACTION, element,
                                         ListGetPreviousObject(*storage, element.get()));
  UndoManager->AddActionStates(undoRecord, redoRecord);
}
