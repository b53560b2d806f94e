// TSRemovedElement: the undo record whose action takes an element out of the
// tree. While the element is out, this record keeps it alive; when the record
// leaves the history with the element still out, the element's data goes.
#pragma once

#include "document/element_base.h"
#include "document/records/undo_state.h"

class TSRemovedElement : public TUndoState {
 public:
  TLayerElementRef Element;

  static std::shared_ptr<TSRemovedElement> Make(int32_t kind, const TLayerElementRef& element);
  int32_t Action(int32_t kind) override;
  int32_t Different(const TUndoState*) override { return 1; }
  int32_t DeleteData() override;
};
