// TUTextChange: the content of a text (its characters and both row values)
// kept as an unrendered copy. The text dialog stores an undo and a redo
// record around an edit; either one puts its content back and renders.
#pragma once

#include <cstdint>
#include <memory>

#include "document/records/undo_state.h"

class TText;

class TUTextChange : public TUndoState {
 public:
  std::weak_ptr<TText> Text;
  std::shared_ptr<TText> TextStoredData;

  static std::shared_ptr<TUTextChange> Make(int32_t kind, TText& text);
  int32_t Action(int32_t kind) override;
  int32_t Different(const TUndoState* other) override;
  int32_t DeleteData() override;
};
