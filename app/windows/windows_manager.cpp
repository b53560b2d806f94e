/*
 * Switches the program between its ordinary state and one open dialog, without waiting in a loop
 * for the dialog to close. Init and AutomaticSetState both go through SetState, which may refuse a
 * switch, records the new state, then either runs EnterNormal or finds the dialog's row in the
 * DialogStates table to enable, fill, show and focus its window. A dialog opened over another
 * normally leaves the lower one shown but disabled, and AutomaticSetState later uses that to
 * return to it. The windows and gadget groups are globals that may be null, so they are read
 * afresh at each switch.
 */
#include "app/windows/windows_manager.h"

#include <functional>

#include "app/windows/dialog_windows.h"
#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/picture_panel.h"
#include "foundation/run_log.h"
#include "panels/dialogs/about_dialog.h"
#include "panels/dialogs/board_setup.h"
#include "panels/dialogs/board_texture_dialog.h"
#include "panels/dialogs/brightness_dialog.h"
#include "panels/dialogs/export_dialog.h"
#include "panels/dialogs/grid_setup.h"
#include "panels/dialogs/hsl_dialog.h"
#include "panels/dialogs/pose_constructor.h"
#include "panels/dialogs/resize_board.h"
#include "panels/dialogs/settings_dialog.h"
#include "panels/dialogs/shortcuts_dialog.h"
#include "panels/dialogs/text_dialog.h"
#include "panels/elements/elements_window.h"
#include "platform/gui_windows.h"
#include "vector/splines/border_spline_layer.h"
#include "widgets/base/side_windows.h"
#include "widgets/brushes/brush_editor.h"
#include "widgets/brushes/brush_images_manager.h"
#include "widgets/brushes/presets_manager.h"
#include "widgets/color/main_color_picker.h"
#include "widgets/toolbar/colors_window.h"
#include "widgets/toolbar/toolbar.h"

std::shared_ptr<TWindowsManager> WindowsManager;

namespace {

// The windows a dialog state disables, in this order.
std::vector<TGadgetRef> ManagedWindows() {
  // Copies the globals at each call, so a window made or let go since the last switch is seen as
  // it is now, and entries may be null. PoseConstructorWindow is not listed, so
  // SetSingleEnabledWindow can enable it but never disables it.
  return {MainWindow,
          TreeViewWindow,
          ToolsWindow,
          BoardSetupWindow,
          GridWindow,
          BrushEditorWindow,
          ColorsWindow,
          ColorPickerWindow,
          TextWindow,
          ResizeBoardWindow,
          HueSaturationWindow,
          BrightnessContrastWindow,
          PresetsManagerWindow,
          BrushImagesManagerWindow,
          NewNameWindow,
          EnterNameWindow,
          SettingsWindow,
          ExportImageWindow,
          AboutWindow,
          BoardTextureWindow,
          KeyboardShortcutsWindow};
}

bool Shown(const TGadgetRef& window) {
  return window && !window->Hidden();
}

void HideIfShown(const TGadgetRef& window) {
  if (Shown(window)) window->Hide();
}

// What a dialog state does besides enabling and showing its window.
struct TDialogState {
  int32_t state;
  // Points at the global itself, not at a copy: the table is built once, and a window made after
  // that is still found.
  TGadgetRef* window;
  // Runs once the other windows are disabled and before refresh. It hides a window that may still
  // stand over this dialog when control comes back to it.
  std::function<void()> extra;
  std::function<void()> refresh;
  // Called after the window is shown. An empty function or a null result leaves no control
  // activated.
  std::function<TGadgetRef()> focus;
};

template <class Group>
std::function<void()> Refresh(const std::shared_ptr<Group>& group) {
  // The capture refers to the caller's shared_ptr itself, so a group made or replaced later is the
  // one updated. The argument must therefore outlive the table, as the globals do; a local pointer
  // would dangle.
  return [&group] {
    if (group) group->UpdateGadgets();
  };
}

const std::vector<TDialogState>& DialogStates() {
  using M = TWindowsManager;
  const auto hidePicker = [] { HideIfShown(ColorPickerWindow); };
  // Built on the first call and kept. The rows hold only addresses and functions that read the
  // globals when run, so nothing here goes stale.
  static const std::vector<TDialogState> states = {
      {M::BOARD_SETUP, &BoardSetupWindow, hidePicker, Refresh(GGBoardSetup),
       [] { return GGBoardSetup ? GGBoardSetup->BOk : nullptr; }},
      {M::GRID_SETUP, &GridWindow, hidePicker, Refresh(GGgridSetup),
       [] { return GGgridSetup ? GGgridSetup->Bok : nullptr; }},
      {M::COLOR_PICKER, &ColorPickerWindow, nullptr, nullptr,
       [] { return MainColorPicker ? MainColorPicker->OkButton : nullptr; }},
      {M::BRUSH_EDITOR, &BrushEditorWindow, nullptr, Refresh(GGbrushEditor), nullptr},
      {M::POSE_CONSTRUCTOR, &PoseConstructorWindow, nullptr,
       [] {
         if (GGPoseConstructor) GGPoseConstructor->Init();
       },
       [] { return GGPoseConstructor ? GGPoseConstructor->PECanvas : nullptr; }},
      {M::ENTER_TEXT, &TextWindow, hidePicker, Refresh(GGenterText),
       [] { return GGenterText ? GGenterText->TextArea : nullptr; }},
      {M::RESIZE_BOARD, &ResizeBoardWindow, nullptr, Refresh(GGresizeBoard),
       [] { return GGresizeBoard ? GGresizeBoard->Bok : nullptr; }},
      {M::CHANGE_HSL, &HueSaturationWindow, nullptr, Refresh(GGchangeHSL),
       [] { return GGchangeHSL ? GGchangeHSL->Bok : nullptr; }},
      {M::CHANGE_BRIGHTNESS, &BrightnessContrastWindow, nullptr, Refresh(GGchangeBrightness),
       [] { return GGchangeBrightness ? GGchangeBrightness->Bok : nullptr; }},
      {M::PRESETS_MANAGER, &PresetsManagerWindow, [] { HideIfShown(NewNameWindow); },
       Refresh(GGpresetsManager),
       [] { return GGpresetsManager ? GGpresetsManager->Bok : nullptr; }},
      {M::BRUSH_MANAGER, &BrushImagesManagerWindow, nullptr, Refresh(GGbrushManager),
       [] { return GGbrushManager ? GGbrushManager->Bok : nullptr; }},
      {M::RENAME, &NewNameWindow, nullptr, Refresh(GGrename),
       [] { return GGrename ? GGrename->Bok : nullptr; }},
      {M::ENTER_NAME, &EnterNameWindow, nullptr, Refresh(GGsetName),
       [] { return GGsetName ? GGsetName->TFname : nullptr; }},
      {M::EXPORT, &ExportImageWindow, nullptr, Refresh(GGexportBoard),
       [] { return GGexportBoard ? GGexportBoard->Bsave : nullptr; }},
      {M::SETTINGS, &SettingsWindow, hidePicker, Refresh(GGsettings),
       [] { return GGsettings ? GGsettings->Bok : nullptr; }},
      {M::ABOUT, &AboutWindow, nullptr, Refresh(GGabout),
       [] { return GGabout ? GGabout->Bok : nullptr; }},
      {M::BOARD_TEXTURE, &BoardTextureWindow, nullptr, Refresh(GGboardTexture),
       [] { return GGboardTexture ? GGboardTexture->Bok : nullptr; }},
      {M::DEFINE_SHORTCUTS, &KeyboardShortcutsWindow, nullptr, Refresh(GGshortcuts),
       [] { return GGshortcuts ? GGshortcuts->Bok : nullptr; }},
  };
  return states;
}

// The colour picker sits beside the dialog that opened it, else a quarter
// in from the main window's top-left.
void PlaceColorPicker() {
  TGadget* picker = ColorPickerWindow.get();
  // The opener is still shown at this point because opening the picker disables other windows
  // without hiding them. Board Setup wins if both are shown.
  for (const TGadgetRef& opener : {BoardSetupWindow, GridWindow}) {
    if (!Shown(opener)) continue;
    // An opener at (200, 100) with an outer size of 300 by 400 puts the picker at (510, 300): 10
    // past its right edge, level with its middle.
    picker->SetShape(opener->X() + WindowOuterWidth(opener.get()) + 10,
                     opener->Y() + WindowOuterHeight(opener.get()) / 2, picker->Width(),
                     picker->Height());
    return;
  }
  TGadget* main = MainWindow.get();
  // The quarter is of the space left over: a main window at x 0 and 1600 wide with a picker 400
  // wide gives x 300.
  picker->SetShape(main->X() + (WindowOuterWidth(main) - WindowOuterWidth(picker)) / 4,
                   main->Y() + (WindowOuterHeight(main) - WindowOuterHeight(picker)) / 4,
                   picker->Width(), picker->Height());
}

void EnterNormal() {
  for (const TGadgetRef& window : {MainWindow, TreeViewWindow, ToolsWindow, ColorsWindow})
    if (window) window->Enable();
  // The colour displays and the owner are refreshed only if the picker was still shown on arrival
  // here.
  if (Shown(ColorPickerWindow)) {
    ColorPickerWindow->Hide();
    if (GGToolbar) GGToolbar->GGcolor->UpdateGadgets();
    if (GGcolors) GGcolors->UpdateGadgets();
    // The local copy keeps hold of the owner while the shared field is cleared below.
    if (TGadgetsGroupRef owner = WindowsManagerState.ColorPickerOwner) {
      owner->UpdateGadgets();
      // A panel's or a frame's colour shows in the frame line.
      if (GGtreeView &&
          (owner == GGtreeView->ParametersPanel || owner == GGtreeView->ParametersPanelBorder))
        if (auto* panel = dynamic_cast<TPicturePanel*>(ActivePanel.get()))
          if (auto* frame = dynamic_cast<TBorderSplineLayer*>(panel->BorderSplineLayer.get()))
            frame->UpdateSpline();
      WindowsManagerState.ColorPickerOwner = nullptr;
    }
  }
  for (const TGadgetRef& window :
       {BoardSetupWindow, GridWindow, TextWindow, BrushEditorWindow, PoseConstructorWindow,
        ResizeBoardWindow, HueSaturationWindow, BrightnessContrastWindow, PresetsManagerWindow,
        BrushImagesManagerWindow, NewNameWindow, EnterNameWindow, SettingsWindow, ExportImageWindow,
        AboutWindow, BoardTextureWindow, KeyboardShortcutsWindow})
    HideIfShown(window);
  // Comes after the hides, so that closing a dialog does not take the focus away from the canvas
  // again.
  if (Canvas) Canvas->Activate();
  RefreshSideWindows();
}

}  // namespace

TWindowsManager::TWindowsManager() {
  // The member is a reference into WindowsManagerState, so this changes the state the widgets read
  // as well.
  state = -1;
}

int32_t TWindowsManager::Init() {
  return SetState(NORMAL);
}

int32_t TWindowsManager::SetSingleEnabledWindow(const TGadgetRef& window) {
  // Enabling comes first, so the dialog can already take input when the others lose it. With a
  // null window every managed window ends up disabled.
  if (window) window->Enable();
  for (const TGadgetRef& managed : ManagedWindows())
    if (managed && managed != window && !managed->Disabled()) managed->Disable();
  return 0;
}

// Returns 0 on every path, refusals included; a caller that must know whether the switch happened
// compares state afterwards.
int32_t TWindowsManager::SetState(int32_t newState) {
  if (newState == state) return 0;
  // Colour adjustments work on the selected bitmap layer only.
  if ((newState == CHANGE_HSL || newState == CHANGE_BRIGHTNESS) &&
      (!ActiveBitmapLayer || SelectedElement != ActiveBitmapLayer))
    return 0;
  // The brush editor edits the brush in use; with none it does not open.
  if (newState == BRUSH_EDITOR && !TGGbrushEditor::BrushToEdit()) return 0;
  // Set after the refusals, so a refused switch leaves the old state, and before the windows
  // change, so code they run reads the new one.
  state = newState;
  if (newState == NORMAL) {
    EnterNormal();
  } else {
    for (const TDialogState& dialog : DialogStates()) {
      if (dialog.state != newState) continue;
      TGadgetRef window = *dialog.window;
      if (!window) break;
      // Needs the opener still visible, and precedes Show so the picker appears in its place at
      // once.
      if (newState == COLOR_PICKER) PlaceColorPicker();
      SetSingleEnabledWindow(window);
      if (dialog.extra) dialog.extra();
      // Filling the gadgets before Show keeps old values from appearing first.
      if (dialog.refresh) dialog.refresh();
      window->Show();
      ActivateWindow(window.get());
      if (TGadgetRef control = dialog.focus ? dialog.focus() : nullptr) control->Activate();
      break;
    }
  }
  DebugLine("B WindowManager SetState:", state);
  return 0;
}

int32_t TWindowsManager::AutomaticSetState() {
  const std::pair<TGadgetRef, int32_t> openers[] = {{BoardSetupWindow, BOARD_SETUP},
                                                    {GridWindow, GRID_SETUP},
                                                    {TextWindow, ENTER_TEXT},
                                                    {PresetsManagerWindow, PRESETS_MANAGER},
                                                    {BrushImagesManagerWindow, BRUSH_MANAGER},
                                                    {SettingsWindow, SETTINGS},
                                                    {BoardTextureWindow, BOARD_TEXTURE}};
  // The order decides when several are shown. With the picker open over the Grid window, this
  // finds GridWindow and enters GRID_SETUP, which enables that window again and hides the picker.
  for (const auto& [window, dialogState] : openers)
    if (Shown(window)) return SetState(dialogState);
  return SetState(NORMAL);
}
