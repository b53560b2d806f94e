/*
 * Builds the Text window and turns its control events into changes of the active text and of the
 * current style. The style lives in the shared variables CurrentTextFont, CurrentFontSize and
 * TextColor, so font and size choices are written there, while typed text and row spacing go
 * straight into the text element. UpdateGadgets carries the same state back into the controls and,
 * at the first refresh of an edit, takes the record TextChangeUNDO. Ok compares the text with that
 * record, stores the undo step if there is a change, and clears the record, which lets the next
 * opening start a new edit.
 */
#include "panels/dialogs/text_dialog.h"

#include <cstring>

#include "brushes/painting_colors.h"
#include "document/active_elements.h"
#include "document/board.h"
#include "document/records/undo_manager.h"
#include "foundation/entry_name.h"
#include "foundation/user_folders.h"
#include "platform/dialog_responder.h"
#include "platform/files.h"
#include "platform/font_face.h"
#include "raster/pixmap_pools.h"
#include "raster/pixmap_utilities.h"
#include "vector/text/font.h"
#include "vector/text/font_lists.h"
#include "vector/text/text.h"
#include "vector/text/text_change_record.h"
#include "vector/text/text_units.h"
#include "widgets/base/interface_windows.h"
#include "widgets/color/main_color_picker.h"

std::shared_ptr<TGGenterText> GGenterText;

namespace {

constexpr const char* kFontLoadingError = "Font loading error!";
// FreeType must open the file at this size before it is imported.
constexpr int32_t kProbeSize = 10;
// Numbered names tried for a copy whose own name is taken.
constexpr int32_t kMostNumberedNames = 10000;

// Null unless the selected element is the active text, so ManageEvent ignores the controls once
// something else is selected. UpdateGadgets and Ok cast ActiveText without this test.
TText* ActiveTextElement() {
  if (!SelectedElement || SelectedElement != ActiveText) return nullptr;
  return dynamic_cast<TText*>(ActiveText.get());
}

// Runs an edit of the text with the panel buffer rewound after it: what the
// text rendered is copied into its tiles.
template <class Edit>
void WithPanelBuffer(Edit edit) {
  // The buffer works as a stack: putting the mark back frees whatever the edit took from it. An
  // edit must therefore leave no pointer into the buffer behind.
  const int64_t used = PanelBuffer->used;
  edit(PanelBuffer.get());
  PanelBuffer->used = used;
}

bool SameBytes(const std::string& a, const std::string& b) {
  TFontBytes first = ReadFontBytes(a), second = ReadFontBytes(b);
  return first && second && *first == *second;
}

// The folder is joined to the name as it is, so it must end with its separator. A loaded font also
// holds its name, even when its file is no longer on the disk.
bool NameTaken(const std::string& folder, const std::string& name) {
  if (FileType(folder + name) != FILETYPE_NONE) return true;
  for (const auto& font : AvailableFonts)
    if (font->fileName == name) return true;
  return false;
}

}  // namespace

// For example "body.ttf" with size 12 and style 3 gives "body  size:12, bold, italic"; style 2
// adds only ", italic".
std::string FontDescriptionText(const std::string& fontName, int32_t size, int32_t style) {
  std::string text = StripExtension(fontName) + "  size:" + std::to_string(size);
  if (style & 1) text += ", bold";
  if (style & 2) text += ", italic";
  return text;
}

std::string ImportFontFile(const std::string& path, const std::string& fontsFolder,
                           std::string& message, bool& copied) {
  // Stays false when an existing file is returned; LoadFont deletes the target after a failure
  // only when this is true.
  copied = false;
  const std::string name = StripFolder(path);
  if (!ValidEntryName(name)) {
    message = "The name is not valid!";
    return {};
  }
  const std::string stem = StripExtension(name), extension = ExtractExtension(name);
  for (int32_t number = 1; number <= kMostNumberedNames; ++number) {
    // "a.ttf" is tried as "a.ttf", then "a-2.ttf", "a-3.ttf" and so on up to "a-10000.ttf"; a name
    // without an extension gets no dot.
    const std::string candidate = number == 1 ? name
                                              : stem + "-" + std::to_string(number) +
                                                    (extension.empty() ? "" : ".") + extension;
    const std::string target = fontsFolder + candidate;
    // Compared before NameTaken, which would reject an identical file as taken. As the comparison
    // is repeated for each number reached, a font imported earlier as "a-2.ttf" is found again and
    // not copied a second time.
    if (FileType(target) == FILETYPE_FILE && SameBytes(path, target)) return target;
    if (NameTaken(fontsFolder, candidate)) continue;
    if (CopyFileNoReplace(path, target)) {
      copied = true;
      return target;
    }
    // Taken meanwhile; anything else will fail for every name.
    if (FileType(target) == FILETYPE_NONE) break;
  }
  message = kFontLoadingError;
  return {};
}

std::shared_ptr<TGGenterText> TGGenterText::Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                                 TGadget* window) {
  auto dialog = MakeFillingGroup<TGGenterText>(x, y, w, h, window);
  TGadget* panel = dialog->Group.get();
  const TObjectRef self = dialog;
  dialog->TextArea = CreateTextArea(5, 10, w - 10, 120, panel);
  AnchorLeftRightTop(dialog->TextArea.get());
  TGadgetRef box = CreatePanel(10, 140, w - 20, 180, panel, PANEL_GROUP, "Bitmap font");
  TGadget* group = box.get();
  CreateLabel("Used: ", 5, 15, 50, 20, group, LABEL_RIGHT);
  dialog->CBfontsUsed = CreateComboBox(55, 15, 240, 22, group);
  CreateLabel("", 0, 52, group->ClientWidth(), 5, group, LABEL_SEPARATOR);
  CreateLabel("Fonts: ", 5, 62, 50, 20, group, LABEL_RIGHT);
  dialog->CBfontsAll = CreateComboBox(55, 62, 190, 22, group);
  dialog->BloadFont = CreateButton("Load", 265, 62, 75, 22, group);
  CreateLabel("Size:", 5, 104, 50, 20, group);
  dialog->SizeSpinner = CreateSpinner(60, 104, 50, 20, group, 0, self);
  SetSpinnerRange(dialog->SizeSpinner, MinFontSize, MaxFontSize - 1, 0);
  CreateLabel("Color:", 5, 129, 50, 20, group);
  TPixmapRef swatch = MakeColorPixmap(20, 20, 0, 0, 0, 1.0, nullptr);
  dialog->Bcolor = TSimpleImageButton::Make(swatch, 60, 129, 20, 20, group, 0, self, "");
  // Clear of the Size spinner's arrows.
  CreateLabel("Rows distance factor:", 120, 104, 160, 20, group);
  dialog->LinesYdistanceFactorSpinner = CreateSpinner(285, 104, 50, 20, group, 0, self);
  SetSpinnerRange(dialog->LinesYdistanceFactorSpinner, 0.5, 1.5, 1);
  CreateLabel("Empty row height:", 120, 129, 160, 20, group);
  dialog->HeightEmptyLineSpinner = CreateSpinner(285, 129, 50, 22, group, 0, self);
  SetSpinnerRange(dialog->HeightEmptyLineSpinner, 6, 256, 0);
  // Both buttons are 75 wide, so taking off 37 centres them on one and two thirds of the width:
  // with w = 360 they start at 83 and 203, around 120 and 240.
  dialog->Bupdate = CreateButton("Update", w / 3 - 37, 330, 75, 22, panel);
  dialog->Bok = CreateButton("Ok", 2 * w / 3 - 37, 330, 75, 22, panel);
  for (const TGadgetRef& control : {dialog->TextArea, dialog->CBfontsUsed, dialog->CBfontsAll,
                                    dialog->BloadFont, dialog->Bupdate, dialog->Bok})
    control->extra = self;
  return dialog;
}

// Without a TextColor the swatch is black. A new pixmap is made each time and handed to the
// button.
void TGGenterText::ShowColor() {
  int32_t r = 0, g = 0, b = 0;
  if (TextColor) TextColor->Get(r, g, b);
  TPixmapRef swatch = MakeColorPixmap(20, 20, r, g, b, 1.0, nullptr);
  DrawPixmapFrame(swatch, 2);
  Bcolor->SetButtonPixmap(swatch);
}

int32_t TGGenterText::UpdateGadgets() {
  auto* text = dynamic_cast<TText*>(ActiveText.get());
  if (!text) return 0;
  const std::string shown = Utf16UnitsToUtf8(text->text);
  // Back from the colour picker the selection stays, so "Update" gives the
  // picked colour to the characters chosen before.
  const bool sameEdit = TextChangeUNDO && TextArea->Text() == shown;
  if (!sameEdit) {
    TextArea->SetText(shown);
    if (text->text == DefaultText)
      TextArea->SelectAll();
    else
      TextArea->SetSelection(0, 0);
  }
  UpdateUsedFonts();
  UpdateAllFontsGadget();
  SetSpinnerValue(SizeSpinner, CurrentFontSize);
  ShowColor();
  SetSpinnerValue(LinesYdistanceFactorSpinner, text->dyFactor);
  SetSpinnerValue(HeightEmptyLineSpinner, text->heightEmptyLine);
  // Later refreshes keep the first record, so Ok compares with the text as it was at the opening
  // and not at the last refresh.
  if (!TextChangeUNDO) TextChangeUNDO = TUTextChange::Make(1, *text);
  return 0;
}

void TGGenterText::UpdateUsedFonts() {
  if (CurrentTextFont) AddUsedFont(CurrentTextFont, CurrentFontSize);
  // The shown pair is still current, so the recount and the refilling of the combo are skipped;
  // this method runs after each event of the text area.
  if (ActiveUsedFont && ActiveUsedFont->IFont == CurrentTextFont &&
      ActiveUsedFont->size == CurrentFontSize)
    return;
  RefreshUsedFonts(ActiveBoard.get());
  // Cleared first, so it stays null when the recounted list lacks the current pair.
  ActiveUsedFont = nullptr;
  for (const auto& used : UsedFonts)
    if (used->IFont == CurrentTextFont && used->size == CurrentFontSize) ActiveUsedFont = used;
  CBfontsUsed->ClearItems();
  // Filled in step with the combo, as ManageEvent uses the item number as the index here.
  usedItems_.clear();
  for (const auto& used : UsedFonts) {
    const std::string name = used->IFont ? used->IFont->name : std::string();
    CBfontsUsed->AddItem(name + "  size:" + std::to_string(used->size),
                         used == ActiveUsedFont ? GADGETITEM_SELECTED : GADGETITEM_NORMAL);
    usedItems_.push_back(used);
  }
}

void TGGenterText::UpdateAllFontsGadget() {
  CBfontsAll->ClearItems();
  fontItems_.clear();
  for (const auto& font : AvailableFonts) {
    CBfontsAll->AddItem(font->name,
                        font == CurrentTextFont ? GADGETITEM_SELECTED : GADGETITEM_NORMAL);
    fontItems_.push_back(font);
  }
}

int32_t TGGenterText::ManageEvent(const TEventRef& event) {
  TText* text = ActiveTextElement();
  if (!text || !event || !event->source) return 0;
  const TObjectRef source = event->source;
  if (source == TextArea) {
    WithPanelBuffer(
        [&](TPixmapBuffer* buffer) { text->SetText(Utf8ToUtf16Units(TextArea->Text()), buffer); });
    UpdateUsedFonts();
  } else if (source == CBfontsAll) {
    const int32_t item = CBfontsAll->SelectedItem();
    if (item < 0 || item >= static_cast<int32_t>(fontItems_.size())) return 0;
    CurrentTextFont = fontItems_[static_cast<size_t>(item)];
    UpdateUsedFonts();
  } else if (source == CBfontsUsed) {
    const int32_t item = CBfontsUsed->SelectedItem();
    if (item < 0 || item >= static_cast<int32_t>(usedItems_.size())) return 0;
    // A reference into usedItems_, which UpdateUsedFonts clears; calling that before the last use
    // would leave it dangling.
    const auto& used = usedItems_[static_cast<size_t>(item)];
    CurrentTextFont = used->IFont;
    CurrentFontSize = used->size;
    SetSpinnerValue(SizeSpinner, CurrentFontSize);
    UpdateAllFontsGadget();
  } else if (source == SizeSpinner) {
    CurrentFontSize = static_cast<int32_t>(SpinnerValue(SizeSpinner));
  } else if (source == Bcolor) {
    if (!MainColorPicker || !TextColor) return 0;
    MainColorPicker->InitByColorObject(TextColor);
    WindowsManagerState.ColorPickerOwner = shared_from_this();
    WindowsManagerState.SetState(TWindowsManagerState::COLOR_PICKER);
  } else if (source == LinesYdistanceFactorSpinner) {
    text->dyFactor = SpinnerValue(LinesYdistanceFactorSpinner);
    WithPanelBuffer([&](TPixmapBuffer* buffer) { text->Update(buffer); });
  } else if (source == HeightEmptyLineSpinner) {
    text->heightEmptyLine = static_cast<int32_t>(SpinnerValue(HeightEmptyLineSpinner));
    WithPanelBuffer([&](TPixmapBuffer* buffer) { text->Update(buffer); });
  } else if (source == BloadFont) {
    LoadFont();
  } else if (source == Bupdate) {
    const int32_t start = TextArea->CursorPosition(), count = TextArea->SelectionLength();
    if (count > 0) {
      WithPanelBuffer([&](TPixmapBuffer* buffer) { text->UpdateSelection(start, count, buffer); });
      UpdateUsedFonts();
    }
  } else if (source == Bok) {
    Ok();
  }
  return 0;
}

void TGGenterText::LoadFont() {
  const std::string path = RequestFile("Load font file:", "Font File:ttf", false, "");
  if (path.empty()) return;
  TFontBytes bytes = ReadFontBytes(path);
  // Tried from memory before the import, so a file that is no font never reaches the fonts folder.
  if (!bytes || !TFontFace::Make(bytes, kProbeSize)) {
    Notify(kFontLoadingError);
    return;
  }
  const std::string folder = GameCustom ? GameCustom->pathFonts : std::string();
  std::string message;
  bool copied = false;
  const std::string target = ImportFontFile(path, folder, message, copied);
  if (target.empty()) {
    Notify(message);
    return;
  }
  const std::string name = StripFolder(target);
  std::shared_ptr<TIFont> font;
  // A file just copied can't be loaded yet, because NameTaken rejects the names of loaded fonts. A
  // file that was already there may be, and its entry is then used again instead of adding a
  // duplicate to the list.
  if (!copied)
    for (const auto& available : AvailableFonts)
      if (available->fileName == name) font = available;
  if (!font) {
    font = TIFont::Make(target, DefaultFontSize, 0, 0);
    if (!font) {
      // Only the copy made here is removed; a file that was in the folder before stays.
      if (copied) DeleteFile(target);
      Notify(kFontLoadingError);
      return;
    }
    AvailableFonts.push_back(font);
  }
  CurrentTextFont = font;
  UpdateAllFontsGadget();
}

int32_t TGGenterText::Ok() {
  auto* text = dynamic_cast<TText*>(ActiveText.get());
  // Done before the comparison below, so the default text counts as the edit's result.
  if (text && text->text.empty())
    WithPanelBuffer([&](TPixmapBuffer* buffer) { text->SetText(DefaultText, buffer); });
  if (TextChangeUNDO) {
    // The two records point at each other and are stored undo first. An edit that ended where it
    // began, or a text that is gone, leaves no step in the history.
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
