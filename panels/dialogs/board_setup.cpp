#include "panels/dialogs/board_setup.h"

#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/board_parameters.h"
#include "document/document_hooks.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/view_state.h"
#include "foundation/foundation_hooks.h"
#include "panels/panels_hooks.h"
#include "widgets/base/interface_windows.h"

std::shared_ptr<TGGBoardSetup> GGBoardSetup;

std::shared_ptr<TGGBoardSetup> TGGBoardSetup::Make(int32_t x, int32_t y, int32_t width,
                                                   int32_t height, TGadget* parent) {
  auto dialog = MakeFillingGroup<TGGBoardSetup>(x, y, width, height, parent);
  TGadget* panel = dialog->Group.get();
  const int32_t w = panel->ClientWidth();
  dialog->BOk = CreateButton("Ok", w - 170, 15, 70, 22, panel, BUTTON_OK);
  dialog->BCancel = CreateButton("Cancel", w - 90, 15, 70, 22, panel, BUTTON_CANCEL);
  for (const TGadgetRef& button : {dialog->BOk, dialog->BCancel}) {
    button->SetLayout(EDGE_FREE, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_FREE);
    button->extra = dialog;
  }
  return dialog;
}

int32_t TGGBoardSetup::ManageEvent(const TEventRef& event) {
  if (canceled == 1) return 0;
  if (event->source == BOk) {
    Ok();
  } else if (event->source == BCancel) {
    Cancel();
    WindowsManagerState.SetState(TWindowsManagerState::NORMAL);
  }
  UpdateGadgets();
  return 0;
}

int32_t TGGBoardSetup::Init(int32_t forNewBoard) {
  newBoard = forNewBoard;
  if (newBoard == 1) {
    ActiveBoardOld = ActiveBoard;
    auto board = std::make_shared<TBoard>();
    board->Make(CurrentBoardTemplate->Copy());
    ActiveBoard = board;
  } else {
    PPstored = ActiveBoard->PP->Copy();
    ActiveBoardOld = nullptr;
  }
  canceled = 0;
  ActiveBoard->UpdateParameters();
  showBoardAreasFramesStored = ShowBoardAreasFrames;
  showBoardGuidesForPanelsStored = ShowBoardGuidesForPanels;
  ShowBoardAreasFrames = ShowBoardGuidesForPanels = 1;
  UpdateGadgets();
  return 0;
}

void TGGBoardSetup::RestoreViewToggles() {
  ShowBoardAreasFrames = showBoardAreasFramesStored;
  ShowBoardGuidesForPanels = showBoardGuidesForPanelsStored;
}

int32_t TGGBoardSetup::Cancel() {
  RestoreViewToggles();
  if (newBoard == 1) {
    if (!ActiveBoardOld) {
      if (ActiveBoard) ActiveBoard->DeleteData();
      ActiveBoard = nullptr;
    } else {
      ActiveBoard->DeleteData();
      ActiveBoard->DeleteNodes();
      ActiveBoard = ActiveBoardOld;
    }
    ActiveBoardOld = nullptr;
  } else if (ActiveBoard && PPstored) {
    ActiveBoard->PP = PPstored;
  }
  if (ActiveBoard) {
    ActiveBoard->UpdateParameters();
    ActiveBoard->SetActiveElements();
  }
  canceled = 1;
  return 0;
}

void TGGBoardSetup::Ok() {
  RestoreViewToggles();
  if (newBoard == 1) {
    TBoardRef board = ActiveBoard;
    if (ActiveBoardOld) {
      ActiveBoard = ActiveBoardOld;
      CloseActiveBoardHook();
      ActiveBoard = board;
    }
    ActiveBoardOld = nullptr;
    PointerShapeCallback(3);
    auto panel = board->AddPanel(board->x, board->y, board->w, board->h, ADD_PANEL_COMPOSITE);
    auto group = panel->AddLayersGroup(0, 0);
    auto layer = group->AddNewBitmapLayer(0);
    ChangeSelectedElementHook(layer.get());
    if (panel->BorderSplineLayer) panel->BorderSplineLayer->hidden = 1;
    panel->locked = 1;
    panel->name = "Background Panel";
    board->idNamePanel = 1;
    PointerShapeCallback(0);
    OpenActiveBoardHook();
  }
  WindowsManagerState.SetState(TWindowsManagerState::NORMAL);
}
