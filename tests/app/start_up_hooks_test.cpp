// Every hook a folder declares is installed once the application is built:
// a hook added to a folder's table and forgotten by the shell makes this
// test fail, also one whose default does the folder's own work (the element
// tree's), which suites and benchmarks run on without installing it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_test_setup.h"
#include "foundation/hook.h"

TEST_F(AppTest, LeaveNoHookAtItsDefault) {
  const std::vector<std::string> notBuiltYet = {};
  EXPECT_EQ(UninstalledHooks(), notBuiltYet);
}
