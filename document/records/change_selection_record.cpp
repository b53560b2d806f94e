/*
 * Takes a snapshot of the global selection and sets it again later. Make writes the mask to a
 * temporary file and keeps the position, panel and antialiasing in memory; Action reads the file
 * and hands everything to the selection. An empty saveName stands for having no selection, and
 * DeleteData removes the file with the record.
 */
#include "document/records/change_selection_record.h"

#include "document/element_base.h"
#include "document/selection.h"
#include "document/selection_mask_file.h"
#include "document/temp_data_file.h"
#include "foundation/run_log.h"

std::shared_ptr<TUchangeSelection> TUchangeSelection::Make() {
  auto record = std::make_shared<TUchangeSelection>();
  record->nameID = record->nameDebug = "ChangeSelection";
  if (!Selection || !Selection->MPixmap || !Selection->MPixmap->pixels) {
    record->nameDebug += " RESET MASK";
    return record;
  }
  record->Panel = Selection->Panel;
  record->x = Selection->x;
  record->y = Selection->y;
  record->antialiasing = Selection->antialiasing;
  record->saveName =
      SaveSelectionMaskFile(record->saveSignature, "TUchangeSelection", Selection->MPixmap);
  return record;
}

int32_t TUchangeSelection::Action(int32_t) {
  TSuperPanel* panel = Panel.lock().get();
  // A panel that no longer exists is treated like a record without a mask: the selection is
  // cleared.
  if (!panel || saveName.empty()) {
    Selection->Reset();
    return 1;
  }
  TPixmapRef mask = LoadSelectionMaskFile(saveName, saveSignature, "TUchangeSelection");
  Selection->Apply(mask, x, y, panel, antialiasing, false);
  // A mask that could not be loaded is still passed to Apply, and the caller learns of the failure
  // from -1.
  return mask ? 1 : -1;
}

int32_t TUchangeSelection::Different(const TUndoState* other) {
  // Any two selection records count as the same kind of change, whatever their masks or panels.
  return dynamic_cast<const TUchangeSelection*>(other) ? 0 : 1;
}

int32_t TUchangeSelection::DeleteData() {
  DebugLine("DELETE DATA:", nameDebug);
  Panel.reset();
  TwinState.reset();
  DeleteTempDataFile(saveName);
  saveName.clear();
  return 0;
}
