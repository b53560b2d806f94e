// TUTextTransform: where a text lies on its panel (offsets and the board
// scale they were taken at). The text mode stores one before and one after
// a move; undo puts the text back at the present zoom.
#pragma once

#include <cstdint>
#include <memory>

#include "document/records/undo_state.h"

class TText;

class TUTextTransform : public TUndoState {
 public:
  std::weak_ptr<TText> Text;
  double dxPanel = 0, dyPanel = 0, scaleBoard = 0;

  static std::shared_ptr<TUTextTransform> Make(TText& text);
  int32_t Action(int32_t kind) override;
  int32_t Different(const TUndoState* other) override;
  int32_t DeleteData() override;
};
