// TWindowsManager: makes the dialogs modal without modal loops. It holds the
// state naming the open dialog; in a dialog state exactly one managed window
// (the dialog) is enabled, and NORMAL enables the main and side windows again
// and hides every dialog. The Presets window stays usable in every state;
// the Pose Constructor is enabled only by its own state. The state is kept
// in WindowsManagerState (widgets/base/interface_windows.h), which the
// widgets read and whose hooks lead here.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gadgets.h"
#include "widgets/base/interface_windows.h"

class TWindowsManager {
 public:
  enum : int32_t {
    NORMAL = TWindowsManagerState::NORMAL,
    BOARD_SETUP = TWindowsManagerState::BOARD_SETUP,
    GRID_SETUP = TWindowsManagerState::GRID_SETUP,
    COLOR_PICKER = TWindowsManagerState::COLOR_PICKER,
    BRUSH_EDITOR = TWindowsManagerState::BRUSH_EDITOR,
    POSE_CONSTRUCTOR = TWindowsManagerState::POSE_CONSTRUCTOR,
    ENTER_TEXT = TWindowsManagerState::ENTER_TEXT,
    NEW_FONT = TWindowsManagerState::NEW_FONT,
    RESIZE_BOARD = TWindowsManagerState::RESIZE_BOARD,
    CHANGE_HSL = TWindowsManagerState::CHANGE_HSL,
    CHANGE_BRIGHTNESS = TWindowsManagerState::CHANGE_BRIGHTNESS,
    PRESETS_MANAGER = TWindowsManagerState::PRESETS_MANAGER,
    BRUSH_MANAGER = TWindowsManagerState::BRUSH_MANAGER,
    RENAME = TWindowsManagerState::RENAME,
    ENTER_NAME = TWindowsManagerState::ENTER_NAME,
    EXPORT = TWindowsManagerState::EXPORT,
    SETTINGS = TWindowsManagerState::SETTINGS,
    ABOUT = TWindowsManagerState::ABOUT,
    BOARD_TEXTURE = TWindowsManagerState::BOARD_TEXTURE,
    DEFINE_SHORTCUTS = TWindowsManagerState::DEFINE_SHORTCUTS,
  };

  int32_t& state = WindowsManagerState.state;

  // The state is -1 until Init, so the first SetState(NORMAL) acts.
  TWindowsManager();
  int32_t Init();
  // Switching to the current state does nothing at all.
  int32_t SetState(int32_t newState);
  // Enables the window, then disables every other managed window.
  int32_t SetSingleEnabledWindow(const TGadgetRef& window);
  // The state of the first dialog still shown of those that open the colour
  // picker or the New Name dialog over themselves; NORMAL when none is.
  int32_t AutomaticSetState();
};

extern std::shared_ptr<TWindowsManager> WindowsManager;
