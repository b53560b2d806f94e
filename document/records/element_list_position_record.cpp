/*
 * Remembers which parent an element had and its index in the list, and asks a document hook to
 * move it back there. Make reads both from the current state, so it must run while the element
 * stands at the position to be recorded.
 */
#include "document/records/element_list_position_record.h"

#include "document/document_hooks.h"
#include "foundation/run_log.h"

std::shared_ptr<TSelementListPosition> TSelementListPosition::Make(int32_t kind,
                                                                   const TLayerElementRef& element,
                                                                   const TElementListRef& list) {
  auto record = std::make_shared<TSelementListPosition>();
  record->nameID = "ElementListPosition";
  record->kind = kind;
  record->Element = element;
  TLayerElement* parent = element->GetParent();
  // An element without a parent leaves Parent empty, and Action then passes null to the hook, as
  // it also does when the parent has since been destroyed.
  if (parent) record->Parent = parent->weak_from_this();
  record->List = list;
  record->listPos = ListGetObjectIndex(*list, element.get());
  record->nameDebug = "undo state - ElementListPosition:" + element->name +
                      " parent:" + (parent ? parent->name : std::string()) +
                      " pos:" + std::to_string(record->listPos);
  return record;
}

int32_t TSelementListPosition::Action(int32_t) {
  // The move depends on Parent and listPos; List is not consulted.
  SetElementListPositionHook(Element, Parent.lock().get(), listPos);
  return 0;
}

int32_t TSelementListPosition::DeleteData() {
  DebugLine("DELETE DATA:", nameDebug);
  TwinState.reset();
  Element = nullptr;
  List = nullptr;
  Parent.reset();
  return 0;
}
