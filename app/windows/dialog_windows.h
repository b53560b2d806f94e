// The dialog windows: made once by the application object, hidden, and shown
// one at a time by the window-state manager. Their places follow the main
// window's when they are made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gadgets.h"

extern TGadgetRef SplashWindow;
extern TGadgetRef BrushEditorWindow, GridWindow, BoardSetupWindow, BoardTextureWindow,
    PoseConstructorWindow, TextWindow, ResizeBoardWindow, HueSaturationWindow,
    BrightnessContrastWindow, PresetsManagerWindow, BrushImagesManagerWindow, NewNameWindow,
    EnterNameWindow, ExportImageWindow, SettingsWindow, AboutWindow, KeyboardShortcutsWindow;

// Where one dialog goes: its title, client size and place.
struct TDialogPlace {
  std::string title;
  int32_t x = 0, y = 0, w = 0, h = 0;
  bool operator==(const TDialogPlace&) const = default;
};

// Every dialog in the order it is made, placed for a main window at (x, y)
// of outer size w x h (divisions truncate; the Brush Editor is placed as if
// 590 wide, Settings as if 350 x 350).
std::vector<TDialogPlace> DialogPlaces(int32_t x, int32_t y, int32_t w, int32_t h);

// Makes the dialog windows, children of the main window, with their contents
// filling their client areas (the colour picker's too).
void MakeDialogWindows();
