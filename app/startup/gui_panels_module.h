// The GUI module's one-time initialiser: the modules the panels, dialogs
// and menus use first, then the window-state manager, whose state stays -1
// until the application calls its Init. A second call does nothing.
#pragma once

void InitGuiPanelsModule();
