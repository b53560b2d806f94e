/*
 * Moves the program into and out of editing a board, and keeps the element tree and pointer in
 * step with it. Closing detaches the spline engines, deletes the board, resets what referred to it
 * and then gives memory back. Opening expects ActiveBoard to be set already and BoardTexture to
 * exist, as both are used untested.
 */
#include "app/files/board_activation.h"

#include <algorithm>

#include "app/windows/gui_menus.h"
#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/board_texture.h"
#include "document/layer_mask.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/records/undo_manager.h"
#include "document/selection.h"
#include "document/view_state.h"
#include "foundation/run_log.h"
#include "panels/elements/elements_window.h"
#include "platform/pixmap.h"
#include "raster/pixmap_pools.h"
#include "vector/engines/modify_splines_engine.h"
#include "vector/engines/transform_splines_engine.h"
#include "vector/text/font_lists.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/side_windows.h"
#include "widgets/toolbar/canvas_pointer.h"
#include "widgets/toolbar/toolbar.h"

void CloseActiveBoard() {
  // The spline engines let go of their layers while the board still stands.
  if (ModifySplinesEngine) ModifySplinesEngine->Init(nullptr);
  if (TransformSplinesEngine) TransformSplinesEngine->Init(nullptr);
  if (ActiveBoard) {
    OpenBoards.remove(ActiveBoard);
    ActiveBoard->DeleteData();
    ActiveBoard->DeleteNodes();
    // Cleared last, because the removal from the list and both deletions go through it.
    ActiveBoard = nullptr;
  }
  GuiMenus->UpdateGadgets_NoActiveBoard();
  GGtreeView->Init();
  GGToolbar->UpdateGadgets();
  Selection->Reset();
  ClearActiveElements();
  UndoManager->Reset();
  LastSeenUndoState = nullptr;
  // Follows the resets of selection, active elements and undo, so that memory they free can be
  // given back too.
  ReleaseClosedBoardMemory();
  RunDebugLog->Out("Board removed");
}

void ReleaseClosedBoardMemory() {
  ReleaseBoardPoolPages();
  ReleaseFreedHeap();
}

void OpenActiveBoard() {
  OpenBoards.push_back(ActiveBoard);
  GuiMenus->UpdateGadgets_ActiveBoard();
  GGtreeView->Init();
  GGToolbar->UpdateGadgets();
  SelectMostUsedFont(ActiveBoard.get());
  BoardTexture->InitTexture();
  for (const auto& element : *ActiveBoard->Panels)
    if (auto* panel = dynamic_cast<TPicturePanel*>(element.get()))
      panel->UpdateCompositeTiles(nullptr, COMPOSITE_BORDER_LINES | COMPOSITE_NO_BUSY_POINTER);
  BoardModified = 0;
  LastSeenUndoState = nullptr;
  RefreshSideWindows();
}

int32_t UpdateGUI(TLayerElement* element, int32_t flags) {
  if (element) {
    RunDebugLog->Out("UpdateGUI A");
    // The row is found through the element's Node, so it is removed before DeleteNodes.
    if (element->Node) GGtreeView->RemoveNode(element->Node.get(), 0);
    element->DeleteNodes();
    // Flag 1 counts only together with an element; with null the tree is updated regardless.
    if (flags & 1) return 0;
  }
  RunDebugLog->Out("UpdateGUI B");
  GGtreeView->UpdateTree((flags & 4) ? 1 : 0);
  if (flags & 2) {
    RunDebugLog->Out("UpdateGUI C");
    GGtreeView->UpdateGadgets();
  }
  return 0;
}

namespace {

// Whether the program's own pointer is drawn for what is selected: never for
// a group; for other elements only while a transform or view tool is chosen,
// or when the element is a layer or mask a tool paints on.
bool SelectionTakesCanvasPointer() {
  TLayerElement* selected = SelectedElement.get();
  if (!selected) return false;
  // The selection is not null here, so a group that is absent never matches it.
  for (TLayerElement* group :
       {static_cast<TLayerElement*>(ActiveLayersGroup.get()), ActiveTextsGroup.get(),
        ActivePosesGroup.get(), ActivePerspectivesGroup.get()})
    if (selected == group) return false;
  // Layers and masks pass even with both modes at "none"; a text or guide, say, needs one of them
  // set.
  if (TransformMode == "none" && ViewToolMode == "none" && !dynamic_cast<TBitmapLayer*>(selected) &&
      !dynamic_cast<TMask*>(selected))
    return false;
  return true;
}

}  // namespace

void UpdateCanvasPointer(const TEventRef& event) {
  // The order matters: event is tested before its source is read. A single failed test gives the
  // system pointer.
  if (!event || !Canvas || event->source != Canvas || !ActiveBoard ||
      !SelectionTakesCanvasPointer()) {
    CustomCursor->SetSystemPointer();
    return;
  }
  CustomCursor->SetCustomPointer();
}
