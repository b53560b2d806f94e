#include "panels/dialogs/board_setup.h"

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
  canceled = 0;
  UpdateGadgets();
  return 0;
}

int32_t TGGBoardSetup::Cancel() {
  canceled = 1;
  return 0;
}

void TGGBoardSetup::Ok() {
  WindowsManagerState.SetState(TWindowsManagerState::NORMAL);
}
