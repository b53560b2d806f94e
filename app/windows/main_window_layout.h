// The places of the main window and the side windows when the program
// starts, before the saved window shapes replace those of the side windows.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gui_windows.h"

inline constexpr int32_t ToolbarHeight = 30;
inline constexpr int32_t SideWindowWidth = 250;

struct TWindowPlace {
  int32_t x = 0, y = 0, w = 0, h = 0;
  bool operator==(const TWindowPlace&) const = default;
};

// 80 % of the desktop (single-precision products truncated), centred.
TWindowPlace MainWindowPlace(int32_t desktopWidth, int32_t desktopHeight);

// The side windows' default shapes for a main window whose client area (the
// toolbar at its top, the canvas area below) has its top-left corner at
// (x, y) of the desktop and is clientWidth wide, and whose canvas area's
// client part is canvasHeight high. Reckoned from the client area, not from
// the window's frame, so that no title bar or menu bar pushes the toolbar
// under them.
TWindowPlace ColorsWindowDefault(int32_t x, int32_t y);
TWindowPlace PresetsWindowDefault(int32_t x, int32_t y, int32_t clientWidth, int32_t canvasHeight);
TWindowPlace ElementsWindowDefault(int32_t x, int32_t y, int32_t clientWidth, int32_t canvasHeight);
// Right under the Elements window, taking the rest of the canvas height.
TWindowPlace ToolsWindowDefault(const TWindowPlace& elements, int32_t canvasHeight);

// The default shapes on the screen. The Colors window moves onto the screen
// on its own; the Presets and Elements windows and the Tools window under
// the Elements window move by one offset onto the screen area that shows
// most of them.
struct TSideWindowDefaults {
  TWindowPlace colors, presets, elements, tools;
};
TSideWindowDefaults SideWindowDefaultsOnScreen(const TScreenRect& client, int32_t canvasHeight,
                                               const std::vector<TScreenRect>& areas);
