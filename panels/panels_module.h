// The panels folder's one-time initialiser: runs the GUI base module's first
// (so it needs the GUI application) and registers this folder's hook table.
// The shell's GUI panels module calls it; tests call it too. A second call
// does nothing.
#pragma once

void InitPanelsModule();
