// The Text window's least form: typing edits the active text, Ok records one
// undo step for the whole edit (none without a change), an emptied text gets
// its default text back.
#include "panels/dialogs/text_dialog.h"

#include "document/records/undo_manager.h"
#include "platform/gui_application.h"
#include "platform/gui_test_driver.h"
#include "platform/gui_windows.h"
#include "vector/text/text.h"
#include "vector/text/texts_group.h"
#include "vector/vector_test_setup.h"
#include "widgets/base/event_routing.h"
#include "widgets/base/gui_base_module.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/widgets_hooks.h"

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
    CurrentTextFont = AddFont(QBoxesFont, "qboxes.ttf");
    CurrentFontSize = 16;
    auto panel = board->AddPanel(100, 100, 300, 200, 0);
    auto group = std::dynamic_pointer_cast<TTextsGroup>(panel->AddTextsGroup(0));
    text = group->AddNewText(0);
    UndoManager->Reset();
    WindowsManagerState.state = TWindowsManagerState::ENTER_TEXT;
    dialog->UpdateGadgets();
    Pump();
  }
  void TearDown() override {
    dialog->TextChangeUNDO = nullptr;
    ResetHook(SetWindowStateHook, "SetWindowStateHook", false);
    window->Free();
    ProcessToolkitEvents();
    FlushEvents();
    VectorTest::TearDown();
  }
  static void Pump() {
    ProcessToolkitEvents();
    while (QueuedEventCount() > 0) RouteGadgetEvent(PollEvent());
  }
  TGadgetRef window;
  std::shared_ptr<TGGenterText> dialog;
  std::shared_ptr<TText> text;
};

TEST_F(TextDialogTest, TypingReplacesTheDefaultTextAndOkMakesOneUndoStep) {
  EXPECT_EQ(dialog->TextArea->SelectionLength(), static_cast<int32_t>(DefaultText.size()));
  SimulateTyping(dialog->TextArea.get(), "BA");
  Pump();
  EXPECT_EQ(text->text, u"BA");
  SimulateClick(dialog->Bok.get());
  Pump();
  EXPECT_EQ(WindowsManagerState.state, TWindowsManagerState::NORMAL);
  EXPECT_EQ(UndoManager->StoredStates.size(), 2u);
  UndoManager->Undo();
  EXPECT_EQ(text->text, DefaultText);
}

TEST_F(TextDialogTest, OkWithoutAChangeStoresNothingAndAnEmptyTextGetsTheDefault) {
  dialog->Ok();
  EXPECT_EQ(UndoManager->StoredStates.size(), 0u);
  dialog->UpdateGadgets();
  dialog->TextArea->SetText("");
  dialog->ManageEvent(TEvent::Make(EVENT_GADGET_ACTION, dialog->TextArea));
  EXPECT_TRUE(text->text.empty());
  dialog->Ok();
  EXPECT_EQ(text->text, DefaultText);
  EXPECT_EQ(UndoManager->StoredStates.size(), 0u);
}
