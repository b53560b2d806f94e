/*
 * Builds a small window with one text field and two buttons, and passes what was typed to the
 * presets manager. Init fills the field beforehand; on Ok, ManageEvent reads it and calls
 * RenameItem on the global manager object. Both buttons end by setting the window state: back to
 * the manager after a rename, to normal otherwise.
 */
#include "widgets/brushes/rename_dialog.h"

#include "widgets/base/interface_windows.h"
#include "widgets/brushes/presets_manager.h"
#include "widgets/toolbar/presets_window.h"

std::shared_ptr<TGGrename> GGrename;

std::shared_ptr<TGGrename> TGGrename::Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                           TGadget* parent) {
  auto dialog = MakeFillingGroup<TGGrename>(x, y, width, height, parent);
  TGadget* panel = dialog->Group.get();
  // The buttons are placed by thirds of the parent's inner width: with 330, Ok starts at 68 and
  // Cancel at 188.
  const int32_t w = parent ? parent->ClientWidth() : width;
  CreateLabel("name:", 10, 10, 50, 20, panel, LABEL_RIGHT);
  dialog->TFtext = CreateTextFieldB(65, 10, 250, 22, panel, 0, dialog);
  dialog->Bok = CreateButton("Ok", w / 3 - 42, 47, 75, 22, panel);
  dialog->Bcancel = CreateButton("Cancel", 2 * w / 3 - 32, 47, 75, 22, panel);
  for (const TGadgetRef& button : {dialog->Bok, dialog->Bcancel}) button->extra = dialog;
  return dialog;
}

int32_t TGGrename::Init(const std::string& name) {
  if (TFtext) TFtext->SetText(name);
  return 0;
}

int32_t TGGrename::Cancel() {
  return 0;
}

int32_t TGGrename::ManageEvent(const TEventRef& event) {
  const TObjectRef source = event ? event->source : nullptr;
  if (!source) return 0;
  if (source == Bok) {
    // The manager may have gone meanwhile (the main window closed it): the
    // name then has nothing to rename.
    TGadget* manager =
        GGpresetsManager && GGpresetsManager->Group ? GGpresetsManager->Group.get() : nullptr;
    if (!manager || manager->Hidden(true)) {
      WindowsManagerState.SetState(TWindowsManagerState::NORMAL);
      return 0;
    }
    // RenameItem's result is not used, so the manager's state is set whatever it returned. A
    // missing field counts as an empty name.
    GGpresetsManager->RenameItem(TFtext ? TFtext->GetText() : std::string());
    WindowsManagerState.SetState(TWindowsManagerState::PRESETS_MANAGER);
  } else if (source == Bcancel) {
    Cancel();
    // Cancel closes the manager too, which always leaves the Presets window
    // listing the presets as they now are.
    if (GGbrushPresetsList) GGbrushPresetsList->Init();
    WindowsManagerState.SetState(TWindowsManagerState::NORMAL);
  }
  return 0;
}
