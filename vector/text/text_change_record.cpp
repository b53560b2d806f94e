/*
 * Keeps a text's content for undo: Make stores a copy, and Action puts it back into the live text
 * and renders it.
 */
#include "vector/text/text_change_record.h"

#include "vector/text/text.h"

std::shared_ptr<TUTextChange> TUTextChange::Make(int32_t kind, TText& text) {
  auto record = std::make_shared<TUTextChange>();
  record->nameID = record->nameDebug = "TextChange " + text.name;
  record->kind = kind;
  record->Text = std::static_pointer_cast<TText>(text.shared_from_this());
  // Unrendered: the copy only keeps the content.
  record->TextStoredData = text.Copy(text.GetTextsGroup(), 1);
  return record;
}

int32_t TUTextChange::Action(int32_t) {
  // Text is a weak link, so a record does not keep its text alive, and once that is gone nothing
  // is restored.
  auto text = Text.lock();
  if (text && TextStoredData) text->CopyTextOnly(*TextStoredData);
  return 0;
}

int32_t TUTextChange::Different(const TUndoState* other) {
  auto* record = dynamic_cast<const TUTextChange*>(other);
  // Records of one text count as the same whatever their kind or stored content.
  return record && record->Text.lock() == Text.lock() ? 0 : 1;
}

int32_t TUTextChange::DeleteData() {
  if (TextStoredData) TextStoredData->DeleteData();
  TextStoredData = nullptr;
  Text.reset();
  return 0;
}
