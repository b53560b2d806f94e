/*
 * Builds the File menu and turns chosen command numbers into a dialog or a quit request. Make
 * needs MainWindow to exist, and its result must be stored in GuiMenus before TRecentFiles can put
 * items under MopenRecent.
 */
#include "app/gui_menus.h"

#include "app/pending_file_operations.h"
#include "app/windows_manager.h"
#include "panels/dialogs/board_setup.h"
#include "platform/menus.h"
#include "widgets/base/interface_windows.h"

std::shared_ptr<TGuiMenus> GuiMenus;

namespace {
constexpr int32_t KeyN = 'N';
constexpr int32_t KeyF4 = 115;
}  // namespace

std::shared_ptr<TGuiMenus> TGuiMenus::Make() {
  auto menus = std::make_shared<TGuiMenus>();
  TGadgetRef bar = WindowMenu(MainWindow.get());
  menus->Mfile = CreateMenu("&File", 0, bar.get());
  CreateMenu("&New...", 101, menus->Mfile.get(), KeyN, MODIFIER_CONTROL);
  menus->MopenRecent = CreateMenu("Open &Recent", 0, menus->Mfile.get());
  CreateMenu("", 0, menus->Mfile.get());
  CreateMenu("E&xit", 110, menus->Mfile.get(), KeyF4, MODIFIER_CONTROL);
  // Called once all items are in place, as TRecentFiles does after changing its own.
  UpdateWindowMenu(MainWindow.get());
  return menus;
}

int32_t TGuiMenus::Init() {
  return UpdateGadgets_NoActiveBoard();
}

// No item here depends on a board, so the update methods change nothing.
int32_t TGuiMenus::UpdateGadgets_NoActiveBoard() {
  return 0;
}

int32_t TGuiMenus::UpdateGadgets_ActiveBoard() {
  return 0;
}

int32_t TGuiMenus::UpdateBySelectedElement() {
  return 0;
}

int32_t TGuiMenus::ManageEvent(int32_t command) {
  switch (command) {
    case 101:
      // The dialog is initialised before the state switch brings it up.
      GGBoardSetup->Init(1);
      WindowsManager->SetState(TWindowsManager::BOARD_SETUP);
      break;
    case 110:
      // Nothing can be saved yet, so there is nothing to ask.
      QuitRequested = 1;
      break;
    // Other numbers, such as the recent files' tags from 10000 up, are ignored here.
    default:
      break;
  }
  return 0;
}
