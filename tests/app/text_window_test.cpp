// The Text window in the running program: its size, the text area
// stretching with it, and its close box ending the edit as Ok does.
#include "app/windows/dialog_windows.h"
#include "canvas_modes_setup.h"
#include "document/active_elements.h"
#include "document/picture_panel.h"
#include "panels/dialogs/text_dialog.h"
#include "vector/text/text.h"
#include "vector/text/texts_group.h"

class TextWindowTest : public CanvasModesTest {
 protected:
  void SetUp() override {
    CanvasModesTest::SetUp();
    auto group = std::dynamic_pointer_cast<TTextsGroup>(OpenBoardWithPanel()->AddTextsGroup(0));
    ASSERT_TRUE(group);
    text = group->AddNewText(0);
    ASSERT_EQ(ActiveText, text);
    UndoManager->Reset();
  }
  // Enter over the selected text.
  void OpenTextWindow() {
    PointAt(text->x, text->y);
    HitKey(13);
    ASSERT_EQ(WindowsManager->state, TWindowsManager::ENTER_TEXT);
  }
  std::shared_ptr<TText> text;
};

TEST_F(TextWindowTest, IsThreeHundredEightyByThreeHundredSeventyAtLeast) {
  EXPECT_EQ(TextWindow->ClientWidth(), 380);
  EXPECT_EQ(TextWindow->ClientHeight(), 370);
  OpenTextWindow();
  const int32_t x = TextWindow->X(), y = TextWindow->Y();
  const int32_t areaWidth = GGenterText->TextArea->Width();
  TextWindow->SetShape(x, y, 480, 400);
  ProcessToolkitEvents();
  EXPECT_EQ(GGenterText->TextArea->Width(), areaWidth + 100);  // it stretches sideways
  TextWindow->SetShape(x, y, 200, 100);
  ProcessToolkitEvents();
  EXPECT_GE(TextWindow->ClientWidth(), 380);
  EXPECT_GE(TextWindow->ClientHeight(), 370);
}

TEST_F(TextWindowTest, TheCloseBoxEndsTheEditAsOkDoes) {
  OpenTextWindow();
  EXPECT_FALSE(TextWindow->Hidden());
  EXPECT_TRUE(MainWindow->Disabled());
  // A new text's default text is all selected: typing replaces it.
  SimulateTyping(GGenterText->TextArea.get(), "Hi");
  Pump();
  EXPECT_EQ(text->text, u"Hi");
  SimulateWindowClose(TextWindow.get());
  Pump();
  EXPECT_EQ(WindowsManager->state, TWindowsManager::NORMAL);
  EXPECT_TRUE(TextWindow->Hidden());
  EXPECT_FALSE(MainWindow->Disabled());
  EXPECT_EQ(text->text, u"Hi");
  EXPECT_EQ(UndoManager->StoredStates.size(), 2u);
  UndoManager->Undo();
  EXPECT_EQ(text->text, DefaultText);
  // Opened and closed again without a change: nothing more to undo.
  OpenTextWindow();
  SimulateClick(GGenterText->Bok.get());
  Pump();
  EXPECT_EQ(WindowsManager->state, TWindowsManager::NORMAL);
  EXPECT_EQ(UndoManager->StoredStates.size(), 2u);
}
