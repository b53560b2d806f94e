/*
 * Captures the current selection in an undo record and puts it back: Make copies mask, position,
 * panel and antialiasing, and Action hands them to Selection->Apply.
 */
#include "document/change_selection_record.h"

#include "document/element_base.h"
#include "document/selection.h"

std::shared_ptr<TUchangeSelection> TUchangeSelection::Make() {
  auto record = std::make_shared<TUchangeSelection>();
  record->nameID = record->nameDebug = "ChangeSelection";
  if (Selection && Selection->MPixmap) {
    record->Mask = Selection->MPixmap->Copy();
    // A copy without pixels is dropped, so it is recorded as no selection with a memory usage of
    // 0.
    if (record->Mask && !record->Mask->pixels) record->Mask = nullptr;
    record->x = Selection->x;
    record->y = Selection->y;
    record->Panel = Selection->Panel;
    record->antialiasing = Selection->antialiasing;
    record->memoryUsage = record->Mask ? record->Mask->ByteSize() : 0;
  }
  return record;
}

int32_t TUchangeSelection::Action(int32_t) {
  // The panel stays locked until the call returns; an expired one is passed as null.
  Selection->Apply(Mask, x, y, Panel.lock().get(), antialiasing, false);
  return 1;
}

int32_t TUchangeSelection::Different(const TUndoState* other) {
  return dynamic_cast<const TUchangeSelection*>(other) ? 0 : 1;
}

int32_t TUchangeSelection::DeleteData() {
  Mask = nullptr;
  TwinState.reset();
  return 0;
}
