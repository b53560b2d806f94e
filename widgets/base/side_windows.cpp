#include "widgets/base/side_windows.h"

#include "platform/gui_windows.h"
#include "widgets/base/interface_windows.h"

void RefreshSideWindows() {
  if (MainWindow) {
    ActivateWindow(MainWindow.get());
    MainWindow->Redraw();
  }
  // Raised, not hidden and shown again: that flickers, and window managers
  // may place a re-shown window elsewhere. Each goes right above the one
  // before, the first above the main window.
  TGadget* below = MainWindow.get();
  for (const TGadgetRef& window : {TreeViewWindow, ToolsWindow, ColorsWindow, PresetsWindow})
    if (window && !window->Hidden()) {
      RaiseWindow(window.get(), below);
      below = window.get();
    }
}
