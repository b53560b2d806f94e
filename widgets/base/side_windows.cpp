#include "widgets/base/side_windows.h"

#include "platform/gui_windows.h"
#include "widgets/base/interface_windows.h"

void RefreshSideWindows() {
  if (MainWindow) {
    ActivateWindow(MainWindow.get());
    MainWindow->Redraw();
  }
  // Raised, not hidden and shown again: that flickers, and window managers
  // may place a re-shown window elsewhere.
  for (const TGadgetRef& window : {TreeViewWindow, ToolsWindow, ColorsWindow, PresetsWindow})
    if (window && !window->Hidden()) RaiseWindow(window.get());
}
