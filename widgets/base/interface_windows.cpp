#include "widgets/base/interface_windows.h"

#include "widgets/base/gadgets_group.h"
#include "widgets/base/widgets_hooks.h"

TGadgetRef MainWindow;
TGadgetRef TreeViewWindow;
TGadgetRef ToolsWindow;
TGadgetRef ColorsWindow;
TGadgetRef ColorPickerWindow;

TWindowsManagerState WindowsManagerState;

void TWindowsManagerState::AutomaticSetState() {
  AutomaticSetStateHook();
}
