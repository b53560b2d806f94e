// Window shapes brought back onto the screens: a place saved on a screen that
// is gone, or at another interface scale, must not leave a window out of
// reach.
#include <gtest/gtest.h>

#include "platform/gui_windows.h"

namespace {

// A 3840 x 2160 screen at 200 % is 1920 x 1080 interface pixels; a second
// screen of 1280 x 1024 to its right.
const std::vector<TScreenRect> OneScreen = {{0, 0, 1920, 1080}};
const std::vector<TScreenRect> TwoScreens = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};

TEST(ScreenFit, ShapesOffTheScreensComeBackOntoTheNearest) {
  struct {
    const char* what;
    std::vector<TScreenRect> areas;
    TScreenRect shape, expected;
  } const cases[] = {
      {"on the screen: unchanged", OneScreen, {1600, 40, 250, 1000}, {1600, 40, 250, 1000}},
      {"touching the far edges: unchanged",
       OneScreen,
       {1670, 80, 250, 1000},
       {1670, 80, 250, 1000}},
      {"saved at 100 % on 3840 wide, read at 200 %",
       OneScreen,
       {3206, 40, 250, 600},
       {1670, 40, 250, 600}},
      {"partly past the right edge", OneScreen, {1800, 40, 250, 600}, {1670, 40, 250, 600}},
      {"above and left of the screen", OneScreen, {-500, -300, 250, 600}, {0, 0, 250, 600}},
      {"taller than the screen: shrunk", OneScreen, {3206, 40, 250, 2000}, {1670, 0, 250, 1080}},
      {"larger both ways", OneScreen, {100, 100, 4000, 3000}, {0, 0, 1920, 1080}},
      {"on the second screen: unchanged", TwoScreens, {2000, 100, 300, 500}, {2000, 100, 300, 500}},
      {"across both: onto the one showing most",
       TwoScreens,
       {1800, 100, 300, 500},
       {1920, 100, 300, 500}},
      {"beyond the second screen: onto it",
       TwoScreens,
       {3500, 1100, 300, 500},
       {2900, 524, 300, 500}},
      {"below the first screen only", TwoScreens, {100, 1500, 300, 500}, {100, 580, 300, 500}},
      {"no screen: unchanged", {}, {3206, 40, 250, 600}, {3206, 40, 250, 600}},
  };
  for (const auto& c : cases) EXPECT_EQ(FitShapeOnScreens(c.shape, c.areas), c.expected) << c.what;
}

}  // namespace
