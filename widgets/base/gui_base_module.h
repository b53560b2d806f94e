// The GUI base module's one-time initialiser: the user event ids, the small
// interface font, the painting and interface colours, the interface images
// and icon sets, the status text's way to the main window and this folder's
// hook table. It needs the GUI application (made here when missing) and runs
// the initialisers of the folders below first. The shell calls it before it
// builds any window; test fixtures call it too. A second call does nothing.
#pragma once

void InitGuiBaseModule();
