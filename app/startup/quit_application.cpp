/*
 * Saves the user's state and ends the process with code 0. Colours are restored before the current
 * values are saved, and the temporary files are deleted after the last save. Objects held by
 * pointer are tested first, and the step of an absent one is left out.
 */
#include "app/startup/quit_application.h"

#include "app/files/recent_files.h"
#include "app/files/temporary_files.h"
#include "app/loop/crash_guard.h"
#include "app/settings/shortcuts_file.h"
#include "app/settings/user_configuration.h"
#include "document/board_texture.h"
#include "platform/gui_windows.h"
#include "widgets/base/interface_windows.h"
#include "widgets/toolbar/colors_window.h"
#include "widgets/toolbar/toolbar.h"

void QuitApplication() {
  if (BoardTexture) BoardTexture->SaveParameters(nullptr);
  // The user's colours are saved, not the black and transparent a mask
  // paints with.
  if (GGToolbar && GGToolbar->GGcolor) GGToolbar->GGcolor->RestoreStoredColors();
  SaveCurrentValues();
  if (GGcolors) GGcolors->SaveDynamicSwatches();
  if (RecentFiles) RecentFiles->Save();
  SaveWindowsShapes();
  SaveSettings();
  SaveShortcuts();
  DeleteTemporaryFiles();
  if (Canvas) Canvas->SetPointerHidden(false);
  SetPointer(POINTER_DEFAULT);
  EndProcess(0);
}
