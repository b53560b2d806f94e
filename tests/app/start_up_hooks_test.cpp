// Every hook a folder declares is installed by start-up: a hook added to a
// folder's table and forgotten by the shell makes this test fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/start_program.h"
#include "foundation/hook.h"
#include "widgets/base/gui_base_module.h"

TEST(StartUpHooks, LeaveNoHookAtItsDefault) {
  InitProgramModules();
  // The shell runs the GUI base module once the GUI application exists.
  InitGuiBaseModule();
  // Installed by the main window and the application object, which are not
  // built yet: each name goes from this list when its installer is built.
  const std::vector<std::string> notBuiltYet = {
      "PointerShapeCallback",   "ChangeSelectedElementHook",
      "UpdateGUIHook",          "UpdateLayersClippingHook",
      "GetElementStorageHook",  "SetElementListPositionHook",
      "InsertElementHook",      "DeleteElementHook",
      "DeleteTileImagesHook",   "RefreshSideWindowsHook",
      "UpdateTreeHook",         "MoveNodeHook",
      "RemoveNodeHook",         "RefreshTreeHook",
      "ActivateMainWindowHook", "FilterGuiEvent",
      "AutomaticSetStateHook"};
  EXPECT_EQ(UninstalledHooks(), notBuiltYet);
}
