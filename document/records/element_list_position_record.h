// TSelementListPosition: the undo record that puts an element back at a
// recorded index of a recorded parent's list.
#pragma once

#include "document/element_base.h"
#include "document/records/undo_state.h"

class TSelementListPosition : public TUndoState {
 public:
  TLayerElementRef Element;
  // The parent at recording time; weak, so a record never keeps a parent
  // that left the document alive.
  std::weak_ptr<TLayerElement> Parent;
  TElementListRef List;
  int32_t listPos = 0;

  static std::shared_ptr<TSelementListPosition> Make(int32_t kind, const TLayerElementRef& element,
                                                     const TElementListRef& list);
  int32_t Action(int32_t kind) override;
  int32_t Different(const TUndoState*) override { return 1; }
  int32_t DeleteData() override;
};
