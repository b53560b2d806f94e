// The file operations the menus, dialogs and file drops ask for. They only
// record a path or a flag here (and, when the user chose to save first, what
// to do after the save); the application's logic step announces the work
// with a status text and does it in a step more than 100 ms later.
#pragma once

#include <cstdint>
#include <string>

#include "panels/dialogs/export_dialog.h"  // ExportPNGPath, ExportJPEGPath

extern std::string SavePath;
extern std::string LoadPath;
extern std::string ImportPath;
// An image dropped on the main window, waiting for the transform tool.
extern std::string DroppedImagePath;
extern int32_t CloseAfterSave, OpenAfterSave, ImportAfterSave, NewBoardAfterSave, QuitAfterSave;
// 1: quit at the next step with nothing else pending.
extern int32_t QuitRequested;
