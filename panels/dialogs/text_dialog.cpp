#include "panels/dialogs/text_dialog.h"

#include "document/active_elements.h"
#include "document/records/undo_manager.h"
#include "raster/pixmap_pools.h"
#include "vector/text/text.h"
#include "vector/text/text_change_record.h"
#include "vector/text/text_units.h"
#include "widgets/base/interface_windows.h"

std::shared_ptr<TGGenterText> GGenterText;

namespace {

TText* ActiveTextElement() {
  if (!SelectedElement || SelectedElement != ActiveText) return nullptr;
  return dynamic_cast<TText*>(ActiveText.get());
}

}  // namespace

std::shared_ptr<TGGenterText> TGGenterText::Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                                 TGadget* window) {
  auto dialog = MakeFillingGroup<TGGenterText>(x, y, w, h, window);
  TGadget* group = dialog->Group.get();
  dialog->TextArea = CreateTextArea(5, 10, w - 10, 120, group);
  dialog->TextArea->extra = dialog;
  AnchorLeftRightTop(dialog->TextArea.get());
  dialog->Bok = CreateButton("Ok", 2 * w / 3 - 37, 330, 75, 22, group);
  dialog->Bok->extra = dialog;
  return dialog;
}

int32_t TGGenterText::UpdateGadgets() {
  auto* text = dynamic_cast<TText*>(ActiveText.get());
  if (!text) return 0;
  TextArea->SetText(Utf16UnitsToUtf8(text->text));
  if (text->text == DefaultText)
    TextArea->SelectAll();
  else
    TextArea->SetSelection(0, 0);
  if (!TextChangeUNDO) TextChangeUNDO = TUTextChange::Make(1, *text);
  return 0;
}

int32_t TGGenterText::ManageEvent(const TEventRef& event) {
  TText* text = ActiveTextElement();
  if (!text || !event) return 0;
  if (event->source == TextArea) {
    const int64_t used = PanelBuffer->used;
    text->SetText(Utf8ToUtf16Units(TextArea->Text()), PanelBuffer.get());
    PanelBuffer->used = used;
  } else if (event->source == Bok) {
    Ok();
  }
  return 0;
}

int32_t TGGenterText::Ok() {
  auto* text = dynamic_cast<TText*>(ActiveText.get());
  if (text && text->text.empty()) {
    const int64_t used = PanelBuffer->used;
    text->SetText(DefaultText, PanelBuffer.get());
    PanelBuffer->used = used;
  }
  if (TextChangeUNDO) {
    if (text && text->Different(*TextChangeUNDO->TextStoredData) == 1) {
      auto redo = TUTextChange::Make(2, *text);
      TextChangeUNDO->TwinState = redo;
      redo->TwinState = TextChangeUNDO;
      UndoManager->AddStoredState(TextChangeUNDO);
      UndoManager->AddStoredState(redo);
    } else {
      TextChangeUNDO->DeleteData();
    }
  }
  TextChangeUNDO = nullptr;
  WindowsManagerState.SetState(TWindowsManagerState::NORMAL);
  return 0;
}
