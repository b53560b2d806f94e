#include "app/board_activation.h"

#include "app/gui_menus.h"
#include "document/undo_manager.h"
#include "panels/elements/elements_window.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/side_windows.h"
#include "widgets/toolbar/canvas_pointer.h"
#include "widgets/toolbar/toolbar.h"

void CloseActiveBoard() {
  GuiMenus->UpdateGadgets_NoActiveBoard();
  GGtreeView->Init();
  GGToolbar->UpdateGadgets();
  UndoManager->Reset();
  LastSeenUndoState = nullptr;
}

void OpenActiveBoard() {
  GuiMenus->UpdateGadgets_ActiveBoard();
  GGtreeView->Init();
  GGToolbar->UpdateGadgets();
  BoardModified = 0;
  LastSeenUndoState = nullptr;
  RefreshSideWindows();
}

int32_t UpdateGUI(TLayerElement*, int32_t flags) {
  GGtreeView->UpdateTree((flags & 4) ? 1 : 0);
  if (flags & 2) GGtreeView->UpdateGadgets();
  return 0;
}

void UpdateCanvasPointer(const TEventRef&) {
  CustomCursor->SetSystemPointer();
}
