// Bringing the tool windows back in front of the main window (after the
// application was resumed, a state change, a new board, a resize).
#pragma once

// Activates and redraws the main window, then raises the Elements, Tools,
// Colors and Presets windows that are shown, in that order; hidden ones stay
// hidden.
void RefreshSideWindows();
