// The windows the widgets reach without naming the shell: the main window and
// the tool windows (filled by the shell when it makes them; null before), and
// the modal window state that the shell's window-state manager drives.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gadgets.h"

class TGadgetsGroup;

extern TGadgetRef MainWindow;
extern TGadgetRef CanvasArea;      // the panel below the toolbar that holds the canvas
extern TGadgetRef Canvas;          // the drawing canvas
extern TGadgetRef TreeViewWindow;  // "Elements"
extern TGadgetRef ToolsWindow;
extern TGadgetRef ColorsWindow;       // "Colors"
extern TGadgetRef PresetsWindow;      // "Presets"
extern TGadgetRef ColorPickerWindow;  // "Color Picker"

// The modal window state: which dialog window is the single enabled one.
class TWindowsManagerState {
 public:
  enum : int32_t {
    NORMAL = 0,
    BOARD_SETUP = 1,
    GRID_SETUP = 2,
    COLOR_PICKER = 3,
    BRUSH_EDITOR = 4,
    POSE_CONSTRUCTOR = 5,
    ENTER_TEXT = 6,
    NEW_FONT = 7,
    RESIZE_BOARD = 8,
    CHANGE_HSL = 9,
    CHANGE_BRIGHTNESS = 10,
    PRESETS_MANAGER = 11,
    BRUSH_MANAGER = 12,
    RENAME = 13,
    ENTER_NAME = 14,
    EXPORT = 15,
    SETTINGS = 16,
    ABOUT = 17,
    BOARD_TEXTURE = 18,
    DEFINE_SHORTCUTS = 19,
  };
  int32_t state = NORMAL;
  // The group that opened the colour picker; refreshed and cleared when the
  // state leaves COLOR_PICKER.
  std::shared_ptr<TGadgetsGroup> ColorPickerOwner;

  // Returns to the state of the dialog still shown (the shell's manager,
  // through AutomaticSetStateHook).
  void AutomaticSetState();
  // Switches to a state (the shell's manager, through SetWindowStateHook).
  void SetState(int32_t newState);
};

extern TWindowsManagerState WindowsManagerState;
