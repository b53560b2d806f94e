// A gadget a global still holds when the process exits goes without a
// crash: past main the toolkit is half torn down, and releasing the
// gadget touches none of it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gadgets.h"
#include "platform/gui_application.h"
#include "platform/gui_test_driver.h"
#include "platform/gui_windows.h"

namespace {

// Made before main, as the program's gadget globals are: let go after the
// toolkit's own globals.
TGadgetRef HeldPastMain;

TEST(GuiExit, AWindowAGlobalHoldsPastMainGoesQuietly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        EnsureGuiApplication();
        HeldPastMain =
            CreateWindow("Held", 0, 0, 200, 100, nullptr, WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS);
        TGadgetRef button = CreateButton("OK", 10, 10, 80, 24, HeldPastMain.get());
        ProcessToolkitEvents();
        // The button the last to have the mouse: hiding it asks the toolkit
        // where the pointer is.
        SimulateClick(button.get());
        ProcessToolkitEvents();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
