/*
 * Copies a text's panel offsets and board scale, and later writes them back and lets the text
 * place itself by them. The text is held weakly, so a record does not keep it alive, and Action
 * does nothing once it is gone.
 */
#include "vector/text/text_transform_record.h"

#include "vector/text/text.h"

std::shared_ptr<TUTextTransform> TUTextTransform::Make(TText& text) {
  auto record = std::make_shared<TUTextTransform>();
  record->nameID = record->nameDebug = "TextTransform " + text.name;
  record->Text = std::static_pointer_cast<TText>(text.shared_from_this());
  record->dxPanel = text.dxPanel;
  record->dyPanel = text.dyPanel;
  record->scaleBoard = text.scaleBoard;
  return record;
}

int32_t TUTextTransform::Action(int32_t) {
  if (auto text = Text.lock()) {
    text->dxPanel = dxPanel;
    text->dyPanel = dyPanel;
    text->scaleBoard = scaleBoard;
    text->TransformToStoredPanelPosition();
  }
  return 0;
}

// Only the text is compared; differing offsets still give 0.
int32_t TUTextTransform::Different(const TUndoState* other) {
  auto* record = dynamic_cast<const TUTextTransform*>(other);
  return record && record->Text.lock() == Text.lock() ? 0 : 1;
}

int32_t TUTextTransform::DeleteData() {
  Text.reset();
  return 0;
}
