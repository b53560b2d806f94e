/*
 * Writes the user's state to disk, then deletes the temporary files, restores the pointer and ends
 * the process with code 0.
 */
#include "app/quit_application.h"

#include "app/crash_guard.h"
#include "app/recent_files.h"
#include "app/shortcuts_file.h"
#include "app/temporary_files.h"
#include "app/user_configuration.h"
#include "document/board_texture.h"
#include "platform/gui_windows.h"
#include "widgets/base/interface_windows.h"

void QuitApplication() {
  if (BoardTexture) BoardTexture->SaveParameters(nullptr);
  SaveCurrentValues();
  if (RecentFiles) RecentFiles->Save();
  // Reads the live windows, so they must still exist here.
  SaveWindowsShapes();
  SaveSettings();
  SaveShortcuts();
  DeleteTemporaryFiles();
  if (Canvas) Canvas->SetPointerHidden(false);
  SetPointer(POINTER_DEFAULT);
  EndProcess(0);
}
