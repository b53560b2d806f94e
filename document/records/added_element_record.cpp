/*
 * Records an element together with its neighbour in the list, and inserts it again through a
 * document hook when the record is applied. Both while recording and after a successful insert it
 * clears the element's DeletingUndoState, since an element that stands in the tree must not be
 * tied to a record that would release it.
 */
#include "document/records/added_element_record.h"

#include "document/chunk_io.h"
#include "document/document_hooks.h"
#include "foundation/preset_folders.h"
#include "foundation/run_log.h"
#include "platform/files.h"

std::shared_ptr<TSAddedElement> TSAddedElement::Make(int32_t kind, const TLayerElementRef& element,
                                                     const TLayerElementRef& elementBellow) {
  auto record = std::make_shared<TSAddedElement>();
  record->nameID = record->nameDebug = "AddedElement element:" + element->name;
  record->kind = kind;
  record->Element = element;
  record->ElementBellow = elementBellow;
  element->DeletingUndoState.reset();
  return record;
}

int32_t TSAddedElement::Action(int32_t) {
  // A failed insert returns before the reset, so the element keeps the DeletingUndoState it had.
  if (InsertElementHook(Element, ElementBellow, saveName) == -1) return -1;
  Element->DeletingUndoState.reset();
  return 1;
}

int32_t TSAddedElement::DeleteData() {
  DebugLine("DELETE DATA id:", id, " name:", nameDebug);
  TwinState.reset();
  // Drops just the references; the element's own data is not deleted here.
  Element = nullptr;
  ElementBellow = nullptr;
  if (!saveName.empty()) DeleteFile(TemporaryFilesFolder() + saveName + "." + TempFileExtension);
  return 0;
}
