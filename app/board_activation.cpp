/*
 * Switches the interface between editing a board and having none. Closing takes the board out of
 * OpenBoards, deletes its data and resets the selection, active elements and undo; opening
 * registers it, picks its font and composes its picture panels. Both rebuild the tree and toolbar
 * and clear LastSeenUndoState.
 */
#include "app/board_activation.h"

#include "app/gui_menus.h"
#include "document/active_elements.h"
#include "document/board.h"
#include "document/board_texture.h"
#include "document/picture_panel.h"
#include "document/selection.h"
#include "document/undo_manager.h"
#include "foundation/run_log.h"
#include "panels/elements/elements_window.h"
#include "vector/text/fonts.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/side_windows.h"
#include "widgets/toolbar/canvas_pointer.h"
#include "widgets/toolbar/toolbar.h"

void CloseActiveBoard() {
  // The local reference keeps the board alive after ActiveBoard is cleared, so its data and nodes
  // can still be deleted.
  if (TBoardRef board = ActiveBoard) {
    OpenBoards.remove(board);
    ActiveBoard = nullptr;
    board->DeleteData();
    board->DeleteNodes();
  }
  GuiMenus->UpdateGadgets_NoActiveBoard();
  GGtreeView->Init();
  GGToolbar->UpdateGadgets();
  Selection->Reset();
  ClearActiveElements();
  UndoManager->Reset();
  LastSeenUndoState = nullptr;
  DebugLine("Board removed");
}

void OpenActiveBoard() {
  if (ActiveBoard) OpenBoards.push_back(ActiveBoard);
  GuiMenus->UpdateGadgets_ActiveBoard();
  GGtreeView->Init();
  GGToolbar->UpdateGadgets();
  if (ActiveBoard) {
    SelectMostUsedFont(ActiveBoard.get());
    if (BoardTexture) BoardTexture->InitTexture();
    for (const auto& element : *ActiveBoard->Panels)
      if (auto* panel = dynamic_cast<TPicturePanel*>(element.get()))
        panel->UpdateCompositeTiles(nullptr, COMPOSITE_NO_BUSY_POINTER | COMPOSITE_BORDER_LINES);
  }
  BoardModified = 0;
  LastSeenUndoState = nullptr;
  RefreshSideWindows();
}

// The element is not used. Flags 6 passes 1 to the tree update and then refreshes the gadgets.
int32_t UpdateGUI(TLayerElement*, int32_t flags) {
  GGtreeView->UpdateTree((flags & 4) ? 1 : 0);
  if (flags & 2) GGtreeView->UpdateGadgets();
  return 0;
}

void UpdateCanvasPointer(const TEventRef&) {
  CustomCursor->SetSystemPointer();
}
