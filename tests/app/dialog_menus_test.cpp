// Each dialog opened from its menu in the running program: its content
// fills it; while it is open it is the one window that takes input beside
// Presets; and its close box ends it as the main loop's close table says
// (Board Setup cancels, the others just close, keeping what their fields
// already applied).
#include <functional>
#include <string>

#include "app/files/board_activation.h"
#include "app/windows/dialog_windows.h"
#include "app/windows/gui_menus.h"
#include "app_test_setup.h"
#include "document/board.h"
#include "document/board_parameters.h"
#include "document/records/undo_manager.h"
#include "panels/dialogs/export_dialog.h"
#include "panels/dialogs/resize_board.h"
#include "panels/dialogs/shortcuts_dialog.h"
#include "platform/gui_windows.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/shortcut_table.h"

namespace {

class DialogMenusTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    DropRequests();
    if (ActiveBoard) CloseActiveBoard();
    auto parameters = std::make_shared<TBoardParameters>();
    parameters->MakeForSize(300, 200);
    board = std::make_shared<TBoard>();
    ActiveBoard = board;
    board->Make(parameters);
    board->name = "page1";
    OpenActiveBoard();
    BoardModified = 0;
  }
  void TearDown() override {
    DropRequests();
    if (ActiveBoard) CloseActiveBoard();
    AppTest::TearDown();
  }
  // What a user types into a field and leaves.
  static void Type(const TTextFieldBRef& field, const std::string& text) {
    field->textfield->SetText(text);
    SimulateFocusOut(field->textfield.get());
    Pump();
  }
  std::shared_ptr<TBoard> board;
};

struct TDialogCase {
  const char* name;
  TGadgetRef TGuiMenus::*item;
  int32_t state;
  TGadgetRef* window;
  // A change made in the open dialog (may be empty), and what must hold
  // once its close box has been pressed.
  std::function<void()> edit, afterClose;
};

}  // namespace

TEST_F(DialogMenusTest, EachDialogFromItsMenuTakesTheInputAndItsCloseBoxEndsIt) {
  using M = TWindowsManager;
  const int32_t brushKey = SelectBrushShortcut->keyCode;
  const TDialogCase cases[] = {
      // A new board is dropped again; the open one comes back untouched.
      {"File > New", &TGuiMenus::Mnew, M::BOARD_SETUP, &BoardSetupWindow,
       [&] {
         EXPECT_NE(ActiveBoard, board);
         Type(GGBoardSetup->TFBoardWidth, "2000");
       },
       [&] {
         EXPECT_EQ(ActiveBoard, board);
         EXPECT_EQ(board->PP->width, 300);
       }},
      // The open board's edit is taken back.
      {"Board > Setup", &TGuiMenus::MBoardSetup, M::BOARD_SETUP, &BoardSetupWindow,
       [&] {
         Type(GGBoardSetup->TFBoardWidth, "2000");
         EXPECT_EQ(board->PP->width, 2000);
       },
       [&] {
         EXPECT_EQ(ActiveBoard, board);
         EXPECT_EQ(board->PP->width, 300);
         EXPECT_EQ(BoardModified, 0);
       }},
      {"Edit > Set Grid", &TGuiMenus::MsetGrid, M::GRID_SETUP, &GridWindow, {}, {}},
      {"Edit > Settings", &TGuiMenus::Msettings, M::SETTINGS, &SettingsWindow, {}, {}},
      {"Board > Set Texture",
       &TGuiMenus::MBoardTexture,
       M::BOARD_TEXTURE,
       &BoardTextureWindow,
       {},
       {}},
      // Only Ok resizes.
      {"Board > Resize", &TGuiMenus::MBoardResize, M::RESIZE_BOARD, &ResizeBoardWindow,
       [] { Type(GGresizeBoard->TFscale, "50"); },
       [&] {
         EXPECT_EQ(ResizeBoardPending, 0);
         EXPECT_EQ(board->PP->width, 300);
       }},
      // Nothing is written without Save As.
      {"File > Export Image",
       &TGuiMenus::Mexport,
       M::EXPORT,
       &ExportImageWindow,
       {},
       [] {
         EXPECT_EQ(ExportPNGPath, "");
         EXPECT_EQ(ExportJPEGPath, "");
         EXPECT_TRUE(Responder->records.empty());
       }},
      // A letter is taken as it is typed; closing keeps it.
      {"Help > Keyboard Shortcuts", &TGuiMenus::MkeyboardShortcuts, M::DEFINE_SHORTCUTS,
       &KeyboardShortcutsWindow, [] { Type(GGshortcuts->TFbrush, "Z"); },
       [&] {
         EXPECT_EQ(SelectBrushShortcut->keyCode, 'Z');
         SelectBrushShortcut->Set(brushKey);
       }},
      {"Help > About", &TGuiMenus::Mabout, M::ABOUT, &AboutWindow, {}, {}},
  };
  for (const TDialogCase& c : cases) {
    SCOPED_TRACE(c.name);
    Responder->records.clear();
    const TGadgetRef dialog = *c.window;
    SimulateMenuChoice(((*GuiMenus).*c.item).get());
    Pump();
    ASSERT_EQ(WindowsManager->state, c.state);
    EXPECT_FALSE(dialog->Hidden());
    // Its content fills it as shown, so no control is cut off.
    for (const TGadgetRef& content : dialog->kids) {
      EXPECT_EQ(content->Width(), dialog->ClientWidth());
      EXPECT_EQ(content->Height(), dialog->ClientHeight());
    }
    // Every other window shown is shut to input but Presets, which may
    // stay in use beside a dialog.
    for (const TGadgetRef& window : AllWindows())
      if (window != PresetsWindow && !window->Hidden())
        EXPECT_EQ(window->Disabled(), window != dialog) << window->Text();
    EXPECT_FALSE(PresetsWindow->Disabled());
    if (c.edit) c.edit();
    SimulateWindowClose(dialog.get());
    Pump();
    EXPECT_EQ(WindowsManager->state, M::NORMAL);
    EXPECT_TRUE(dialog->Hidden());
    for (const TGadgetRef& window : {MainWindow, TreeViewWindow, ToolsWindow, ColorsWindow})
      EXPECT_FALSE(window->Disabled()) << window->Text();
    if (c.afterClose) c.afterClose();
  }
}
