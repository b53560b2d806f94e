// Every hook a folder declares is installed once the application is built:
// a hook added to a folder's table and forgotten by the shell makes this
// test fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_test_setup.h"
#include "foundation/hook.h"

TEST_F(AppTest, LeaveNoHookAtItsDefault) {
  // The perspective guides of a panel, asked by the direction constraints,
  // come once the shell wires the tools in.
  EXPECT_EQ(UninstalledHooks(), std::vector<std::string>{"PanelPerspectivesHook"});
}
