// TUPanelTransformMove: where a panel lies relative to the page (its offset
// from the page origin and the board scale of that moment). The panel mode
// stores one before and one after moving a panel; undo puts the panel back
// at the recorded page position, at the board's present scale.
#pragma once

#include <cstdint>
#include <memory>

#include "document/records/undo_state.h"

class TPicturePanel;

class TUPanelTransformMove : public TUndoState {
 public:
  std::weak_ptr<TPicturePanel> Panel;
  double dxBoard = 0, dyBoard = 0;
  double scaleBoard = 0;

  static std::shared_ptr<TUPanelTransformMove> Make(TPicturePanel* panel);
  int32_t Action(int32_t kind) override;
  int32_t Different(const TUndoState* other) override;
  int32_t DeleteData() override;
};
