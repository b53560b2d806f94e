/*
 * Holds the shared window references and the window state; both state methods only forward to
 * hooks, and neither assigns `state` itself.
 */
#include "widgets/base/interface_windows.h"

#include "widgets/base/gadgets_group.h"
#include "widgets/base/widgets_hooks.h"

TGadgetRef MainWindow;
TGadgetRef CanvasArea;
TGadgetRef Canvas;
TGadgetRef TreeViewWindow;
TGadgetRef ToolsWindow;
TGadgetRef ColorsWindow;
TGadgetRef PresetsWindow;
TGadgetRef ColorPickerWindow;

TWindowsManagerState WindowsManagerState;

void TWindowsManagerState::AutomaticSetState() {
  AutomaticSetStateHook();
}

void TWindowsManagerState::SetState(int32_t newState) {
  SetWindowStateHook(newState);
}
