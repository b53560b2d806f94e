// Bringing the tool windows back in front of the main window (after the
// application was resumed, a state change, a new board, a resize).
#pragma once

// Activates and redraws the main window, then brings the Elements, Tools,
// Colors and Presets windows that are shown in front of it, in that order,
// each right above the one before; hidden ones stay hidden.
void RefreshSideWindows();
