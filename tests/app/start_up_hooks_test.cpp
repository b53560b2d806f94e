// Every hook a folder declares is installed once the application is built:
// a hook added to a folder's table and forgotten by the shell makes this
// test fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_test_setup.h"
#include "foundation/hook.h"

TEST_F(AppTest, LeaveNoHookAtItsDefault) {
  // Installed by the vector folder once perspective guides are built.
  const std::vector<std::string> notBuiltYet = {"PanelPerspectivesHook"};
  EXPECT_EQ(UninstalledHooks(), notBuiltYet);
}
