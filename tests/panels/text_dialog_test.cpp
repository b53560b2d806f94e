// The Text window driven through its real controls: typing, sizes and
// "Update" styling the chosen characters, the row values, the used-fonts
// list, one undo step restoring everything exactly, the colour picker's
// round trip keeping the selection, and font import through the scripted
// requester.
#include "panels/dialogs/text_dialog.h"

#include "brushes/painting_colors.h"
#include "document/records/undo_manager.h"
#include "foundation/user_folders.h"
#include "platform/gui_application.h"
#include "platform/gui_test_driver.h"
#include "platform/gui_windows.h"
#include "support/chunk_bytes.h"
#include "vector/text/text.h"
#include "vector/text/text_units.h"
#include "vector/text/texts_group.h"
#include "vector/vector_test_setup.h"
#include "widgets/base/event_routing.h"
#include "widgets/base/gui_base_module.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/widgets_hooks.h"
#include "widgets/color/main_color_picker.h"

// Runs the dialog on a real window, with simulated input passing through the toolkit and the event
// queue to the dialog's handlers. Most tests act through a control, call Pump, then compare the
// text object, the controls and the undo list. SetUp leaves one panel with one default text,
// already opened in the dialog.
class TextDialogTest : public VectorTest {
 protected:
  void SetUp() override {
    VectorTest::SetUp();
    EnsureGuiApplication();
    InitGuiBaseModule();
    ProcessToolkitEvents();
    FlushEvents();
    window = CreateWindow("Text", 0, 0, 380, 370, nullptr, WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS);
    dialog = TGGenterText::Make(0, 0, 380, 370, window.get());
    // The shell's window manager, as far as the dialog sees it.
    SetWindowStateHook = [](int32_t state) { WindowsManagerState.state = state; };
    // Added before the dialog is refreshed, so the font lists filled there already hold it.
    CurrentTextFont = AddFont(QBoxesFont, "qboxes.ttf");
    CurrentFontSize = 16;
    auto panel = board->AddPanel(100, 100, 300, 200, 0);
    group = std::dynamic_pointer_cast<TTextsGroup>(panel->AddTextsGroup(0));
    text = group->AddNewText(0);
    // Making the panel and the text must not count as steps; from here the stored states come from
    // the dialog alone.
    UndoManager->Reset();
    WindowsManagerState.state = TWindowsManagerState::ENTER_TEXT;
    dialog->UpdateGadgets();
    Pump();
  }
  void TearDown() override {
    // A test may end without Ok, so the dialog's pending undo object is dropped before the window
    // and the board go away.
    dialog->TextChangeUNDO = nullptr;
    ResetHook(SetWindowStateHook, "SetWindowStateHook", false);
    window->Free();
    ProcessToolkitEvents();
    FlushEvents();
    VectorTest::TearDown();
  }
  static void Pump() {
    // First moves the toolkit's events into the queue, then empties it. The count is read again on
    // each pass, so events posted by a handler are handled in the same call.
    ProcessToolkitEvents();
    while (QueuedEventCount() > 0) RouteGadgetEvent(PollEvent());
  }
  // Setting the text alone is not enough: the focus-out stands for the user leaving the field, and
  // Pump delivers what that posts.
  static void Type(const TSpinnerRef& spinner, const std::string& text) {
    spinner->textfield->SetText(text);
    SimulateFocusOut(spinner->textfield.get());
    Pump();
  }
  // The text typed at the end of what the area holds.
  void TypeAtEnd(const std::string& typed) {
    // The end is taken from the text object, not from the area, so both must agree when this is
    // called. A selection of length 0 just places the cursor.
    const int32_t end = static_cast<int32_t>(text->text.size());
    dialog->TextArea->SetSelection(end, 0);
    SimulateTyping(dialog->TextArea.get(), typed);
    Pump();
  }
  // One size per character in text order, so a test can see exactly which characters a style
  // reached.
  std::vector<int32_t> Sizes() const {
    std::vector<int32_t> sizes;
    for (const auto& character : text->Characters) sizes.push_back(character->size);
    return sizes;
  }
  std::vector<std::string> Items(const TGadgetRef& combo) const {
    std::vector<std::string> items;
    for (int32_t i = 0; i < combo->CountItems(); ++i) items.push_back(combo->ItemText(i));
    return items;
  }
  TGadgetRef window;
  std::shared_ptr<TTextsGroup> group;
  std::shared_ptr<TGGenterText> dialog;
  std::shared_ptr<TText> text;
};

TEST_F(TextDialogTest, TypingReplacesTheDefaultTextAndOkMakesOneUndoStep) {
  // The whole default text is selected on opening, which is why the first typed letter replaces it
  // instead of adding to it.
  EXPECT_EQ(dialog->TextArea->SelectionLength(), static_cast<int32_t>(DefaultText.size()));
  SimulateTyping(dialog->TextArea.get(), "BA");
  Pump();
  EXPECT_EQ(text->text, u"BA");
  SimulateClick(dialog->Bok.get());
  Pump();
  EXPECT_EQ(WindowsManagerState.state, TWindowsManagerState::NORMAL);
  // One step shows as two stored states, and a single Undo is enough to get the old text back.
  EXPECT_EQ(UndoManager->StoredStates.size(), 2u);
  UndoManager->Undo();
  EXPECT_EQ(text->text, DefaultText);
}

TEST_F(TextDialogTest, OkWithoutAChangeStoresNothingAndAnEmptyTextGetsTheDefault) {
  dialog->Ok();
  EXPECT_EQ(UndoManager->StoredStates.size(), 0u);
  dialog->UpdateGadgets();
  dialog->TextArea->SetText("");
  // SetText does not stand for typing here, so the event that tells the dialog about the change is
  // sent by hand.
  dialog->ManageEvent(TEvent::Make(EVENT_GADGET_ACTION, dialog->TextArea));
  EXPECT_TRUE(text->text.empty());
  // The empty text is filled with the default again, which equals the text at opening, so there is
  // nothing to undo.
  dialog->Ok();
  EXPECT_EQ(text->text, DefaultText);
  EXPECT_EQ(UndoManager->StoredStates.size(), 0u);
}

TEST_F(TextDialogTest, TheControlsShowTheTextAndTheCurrentStyle) {
  EXPECT_EQ(SpinnerValue(dialog->SizeSpinner), 16);
  EXPECT_EQ(SpinnerValue(dialog->LinesYdistanceFactorSpinner), text->dyFactor);
  EXPECT_EQ(Items(dialog->CBfontsAll), std::vector<std::string>{"qboxes"});
  EXPECT_EQ(Items(dialog->CBfontsUsed), std::vector<std::string>{"qboxes  size:16"});
  EXPECT_EQ(dialog->CBfontsUsed->SelectedItem(), 0);
  // The style number is a set of bits: 1 is bold and 2 is italic, so 3 gives both words and 2
  // gives italic alone.
  EXPECT_EQ(FontDescriptionText("qboxes.ttf", 12, 3), "qboxes  size:12, bold, italic");
  EXPECT_EQ(FontDescriptionText("a.ttf", 7, 2), "a  size:7, italic");
}

TEST_F(TextDialogTest, ASizeStylesOnlyNewCharactersAndUpdateStylesTheSelection) {
  SimulateTyping(dialog->TextArea.get(), "AB");
  Pump();
  // Changes the current style only. A and B keep 16, and the C typed next is the first to get 30.
  Type(dialog->SizeSpinner, "30");
  EXPECT_EQ(CurrentFontSize, 30);
  TypeAtEnd("C");
  EXPECT_EQ(text->text, u"ABC");
  EXPECT_EQ(Sizes(), (std::vector<int32_t>{16, 16, 30}));
  // Both pairs are used now; the current one is selected.
  EXPECT_EQ(Items(dialog->CBfontsUsed),
            (std::vector<std::string>{"qboxes  size:16", "qboxes  size:30"}));
  EXPECT_EQ(dialog->CBfontsUsed->ItemText(dialog->CBfontsUsed->SelectedItem()), "qboxes  size:30");
  // "Update" without a selection changes nothing.
  Type(dialog->SizeSpinner, "20");
  dialog->TextArea->SetSelection(1, 0);
  SimulateClick(dialog->Bupdate.get());
  Pump();
  EXPECT_EQ(Sizes(), (std::vector<int32_t>{16, 16, 30}));
  // A selection reaching past the end styles the characters there are.
  dialog->TextArea->SetSelection(1, 50);
  // The selection starts at 1 and asks for 50, but only indexes 1 and 2 exist. These take the 20
  // set in the spinner above, and the A at index 0 keeps 16.
  SimulateClick(dialog->Bupdate.get());
  Pump();
  EXPECT_EQ(Sizes(), (std::vector<int32_t>{16, 20, 20}));
  // The size 30 is used no more: the list drops it.
  EXPECT_EQ(Items(dialog->CBfontsUsed),
            (std::vector<std::string>{"qboxes  size:20", "qboxes  size:16"}));
  // Choosing a used pair makes it the current style.
  const int32_t sixteen = dialog->CBfontsUsed->ItemText(0) == "qboxes  size:16" ? 0 : 1;
  // The index is looked up by its label, so this step does not depend on how the list orders its
  // pairs.
  SimulateChooseItem(dialog->CBfontsUsed.get(), sixteen);
  Pump();
  EXPECT_EQ(CurrentFontSize, 16);
  EXPECT_EQ(SpinnerValue(dialog->SizeSpinner), 16);
}

TEST_F(TextDialogTest, OneUndoStepRestoresTextStylesAndRowsExactly) {
  // The doubled line break makes an empty row, so the empty-line height set further down has
  // something to act on.
  SimulateTyping(dialog->TextArea.get(), "AB\n\nC");
  Pump();
  dialog->Ok();
  // Ends the typing session and forgets its step, so the states counted below belong to the second
  // session alone.
  UndoManager->Reset();
  // The group's saved bytes serve as the snapshot. Comparing them covers text, character styles
  // and row values at once, where single fields could miss one.
  const std::string before = SavedChunk(*group);
  dialog->UpdateGadgets();
  Type(dialog->SizeSpinner, "24");
  dialog->TextArea->SetSelection(0, 2);
  SimulateClick(dialog->Bupdate.get());
  Pump();
  Type(dialog->LinesYdistanceFactorSpinner, "1.5");
  EXPECT_DOUBLE_EQ(text->dyFactor, 1.5);
  Type(dialog->HeightEmptyLineSpinner, "40");
  EXPECT_EQ(text->heightEmptyLine, 40);
  TypeAtEnd("D");
  SimulateClick(dialog->Bok.get());
  Pump();
  // Five edits of different kinds, from the styled selection to the typed D, still add up to one
  // step.
  ASSERT_EQ(UndoManager->StoredStates.size(), 2u);
  const std::string after = SavedChunk(*group);
  EXPECT_NE(after, before);
  UndoManager->Undo();
  EXPECT_EQ(SavedChunk(*group), before);
  UndoManager->Redo();
  EXPECT_EQ(SavedChunk(*group), after);
}

TEST_F(TextDialogTest, ThePickedColourReachesTheSelectionThroughUpdate) {
  MainColorPicker = TMainColorPicker::Make(window.get(), nullptr, nullptr, nullptr);
  const TColorRef savedColor = TextColor;
  // The picker writes into the colour object it is given, so a fresh one keeps the saved object
  // unchanged until it is put back at the end.
  TextColor = std::make_shared<TColor>(TColor::Create(0, 0, 0, 1));
  SimulateTyping(dialog->TextArea.get(), "ABC");
  Pump();
  dialog->TextArea->SetSelection(1, 2);
  SimulateClick(dialog->Bcolor->Panel.get());
  Pump();
  EXPECT_EQ(WindowsManagerState.state, TWindowsManagerState::COLOR_PICKER);
  ASSERT_EQ(WindowsManagerState.ColorPickerOwner, dialog);
  EXPECT_EQ(MainColorPicker->Color, TextColor);
  TextColor->Set(200, 10, 10, 1);  // what the picker writes
  // Plays the return from the picker: the owner is refreshed, and this refresh must not reload the
  // area in a way that loses the cursor at 1 and the length of 2.
  WindowsManagerState.ColorPickerOwner->UpdateGadgets();
  WindowsManagerState.ColorPickerOwner = nullptr;
  EXPECT_EQ(dialog->TextArea->CursorPosition(), 1);
  EXPECT_EQ(dialog->TextArea->SelectionLength(), 2);
  SimulateClick(dialog->Bupdate.get());
  Pump();
  std::vector<int32_t> reds;
  // The lowest byte of RGBA is red. Only B and C were selected, so they read 200 while A keeps the
  // 0 of the black it was typed in.
  for (const auto& character : text->Characters) reds.push_back(character->RGBA & 0xFF);
  EXPECT_EQ(reds, (std::vector<int32_t>{0, 200, 200}));
  dialog->Ok();
  EXPECT_EQ(UndoManager->StoredStates.size(), 2u);
  TextColor = savedColor;
  MainColorPicker = nullptr;
}

TEST_F(TextDialogTest, EventsWithoutTheActiveTextSelectedAreIgnored) {
  // The dialog still holds its text, but it acts only while that text is the selected element.
  // Otherwise the X would have replaced the selected default text.
  SelectedElement = nullptr;
  SimulateTyping(dialog->TextArea.get(), "X");
  Pump();
  EXPECT_EQ(text->text, DefaultText);
}

namespace {

// Adds a source folder apart from the program's font folder, so that a successful import has to
// make a copy that shows in the listing.
class FontImportTest : public TextDialogTest {
 protected:
  void SetUp() override {
    TextDialogTest::SetUp();
    outside = folder + "outside/";
    CreateFolderWithParents(outside);
  }
  // The font folder's entries after the import of path.
  std::vector<std::string> Import(const std::string& path) {
    // One queued path answers one requester, so it must be pushed before the click.
    responder->paths.push_back(path);
    SimulateClick(dialog->BloadFont.get());
    Pump();
    // Lists the disk, not AvailableFonts, so a copy left by a failed import would be seen.
    return ListFolder(GameCustom->pathFonts);
  }
  std::string outside;
};

}  // namespace

TEST_F(FontImportTest, AFileFreeTypeCannotReadLeavesNothingBehind) {
  const std::string bad = std::string(QUILLORA_FIXTURES_DIR) + "/vector/fonts/bad/";
  for (const char* name : {"empty.ttf", "png_named.ttf", "cut_short.ttf"}) {
    SCOPED_TRACE(name);
    // Cleared on each round, so every file has to produce its own single message.
    responder->records.clear();
    EXPECT_EQ(Import(bad + name), std::vector<std::string>{"qboxes.ttf"});
    EXPECT_EQ(responder->Texts(), std::vector<std::string>{"Font loading error!"});
    EXPECT_EQ(AvailableFonts.size(), 1u);
  }
  // A cancelled requester does nothing.
  responder->records.clear();
  // No path is queued, so the requester returns an empty one, as when the user cancels. The only
  // record is the requester itself, with no error after it.
  SimulateClick(dialog->BloadFont.get());
  Pump();
  EXPECT_EQ(responder->records.size(), 1u);
  EXPECT_EQ(responder->records[0].title, "Load font file:");
  EXPECT_EQ(responder->records[0].filter, "Font File:ttf");
}

TEST_F(FontImportTest, ImportCopiesOnceAndNeverOverAnotherFont) {
  ASSERT_TRUE(CopyFile(DejaVuFont, outside + "sans.ttf"));
  EXPECT_EQ(Import(outside + "sans.ttf"), (std::vector<std::string>{"qboxes.ttf", "sans.ttf"}));
  ASSERT_EQ(AvailableFonts.size(), 2u);
  EXPECT_EQ(CurrentTextFont, AvailableFonts.back());
  EXPECT_EQ(CurrentTextFont->fileName, "sans.ttf");
  EXPECT_EQ(dialog->CBfontsAll->ItemText(dialog->CBfontsAll->SelectedItem()), "sans");
  // The same bytes again: selected, no copy and no second entry.
  CurrentTextFont = AvailableFonts.front();
  // The first font was made current just before, so the check on the name proves that the repeated
  // import selects the existing entry.
  EXPECT_EQ(Import(outside + "sans.ttf"), (std::vector<std::string>{"qboxes.ttf", "sans.ttf"}));
  EXPECT_EQ(AvailableFonts.size(), 2u);
  EXPECT_EQ(CurrentTextFont->fileName, "sans.ttf");
  // Other bytes of a taken name get the next free number.
  ASSERT_TRUE(CopyFile(QBoxesFont, outside + "sans.ttf"));
  // The name is the same but the bytes now differ, so sans-2.ttf is made and sans.ttf is left
  // alone. In the listing it comes first because '-' sorts before '.'.
  EXPECT_EQ(Import(outside + "sans.ttf"),
            (std::vector<std::string>{"qboxes.ttf", "sans-2.ttf", "sans.ttf"}));
  EXPECT_EQ(AvailableFonts.size(), 3u);
  EXPECT_EQ(CurrentTextFont->fileName, "sans-2.ttf");
  EXPECT_TRUE(responder->Texts().empty());
  // A name the program would not give a file is refused.
  ASSERT_TRUE(CopyFile(DejaVuFont, outside + ".hidden.ttf"));
  // Still three files: the refused name adds nothing to the folder.
  EXPECT_EQ(Import(outside + ".hidden.ttf").size(), 3u);
  EXPECT_EQ(responder->Texts(), std::vector<std::string>{"The name is not valid!"});
}
