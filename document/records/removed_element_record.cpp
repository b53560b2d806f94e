/*
 * Removes an element through DeleteElementHook, passing the file name held by the added-element
 * twin, or an empty name without such a twin. The element's DeletingUndoState names the record
 * responsible for it, and both Make and a successful Action point it here.
 */
#include "document/records/removed_element_record.h"

#include "document/document_hooks.h"
#include "document/records/added_element_record.h"
#include "foundation/run_log.h"

std::shared_ptr<TSRemovedElement> TSRemovedElement::Make(int32_t kind,
                                                         const TLayerElementRef& element) {
  auto record = std::make_shared<TSRemovedElement>();
  record->nameID = record->nameDebug = "RemovedElement element:" + element->name;
  record->kind = kind;
  record->Element = element;
  element->DeletingUndoState = record;
  return record;
}

int32_t TSRemovedElement::Action(int32_t) {
  std::string saveName;
  if (auto twin = std::dynamic_pointer_cast<TSAddedElement>(TwinState.lock()))
    saveName = twin->saveName;
  if (DeleteElementHook(Element, saveName) == -1) return -1;
  Element->DeletingUndoState = shared_from_this();
  return 1;
}

int32_t TSRemovedElement::DeleteData() {
  DebugLine("DELETE DATA id:", id, " name:", nameDebug);
  // Only the record still named by the element may release its data; if the link was cleared or
  // moved to another record, just the reference is dropped.
  if (Element && Element->DeletingUndoState.lock().get() == this) Element->DeleteData();
  TwinState.reset();
  Element = nullptr;
  return 0;
}
