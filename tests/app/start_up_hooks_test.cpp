// Every hook a folder declares is installed once the application is built:
// a hook added to a folder's table and forgotten by the shell makes this
// test fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_test_setup.h"
#include "foundation/hook.h"

TEST_F(AppTest, LeaveNoHookAtItsDefault) {
  // Installed once the shell wires the board, the element tree and the
  // perspectives in.
  const std::vector<std::string> notBuiltYet = {"ChangeSelectedElementHook",
                                                "GetElementStorageHook",
                                                "SetElementListPositionHook",
                                                "InsertElementHook",
                                                "DeleteElementHook",
                                                "DeleteTileImagesHook",
                                                "RefreshSideWindowsHook",
                                                "RefreshUsedFontsHook",
                                                "UpdateTreeHook",
                                                "MoveNodeHook",
                                                "RemoveNodeHook",
                                                "RefreshTreeHook",
                                                "ActivateMainWindowHook",
                                                "PanelPerspectivesHook"};
  EXPECT_EQ(UninstalledHooks(), notBuiltYet);
}
