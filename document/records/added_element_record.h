// TSAddedElement: the undo record whose action puts an element back into the
// tree after the element that stood before it.
#pragma once

#include <string>

#include "document/element_base.h"
#include "document/records/undo_state.h"

class TSAddedElement : public TUndoState {
 public:
  TLayerElementRef Element;
  TLayerElementRef ElementBellow;
  std::string saveName;

  static std::shared_ptr<TSAddedElement> Make(int32_t kind, const TLayerElementRef& element,
                                              const TLayerElementRef& elementBellow);
  int32_t Action(int32_t kind) override;
  int32_t Different(const TUndoState*) override { return 1; }
  int32_t DeleteData() override;
};
