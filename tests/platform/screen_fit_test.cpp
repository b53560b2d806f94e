// Window shapes brought back onto the screens: a place saved on a screen that
// is gone, or at another interface scale, must not leave a window out of
// reach.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/gui_windows.h"

static void PrintTo(const TScreenRect& r, std::ostream* os) {
  *os << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}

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

// A window's frame: a side cut short makes the window scroll, its scroll
// bar (15 pixels here) taking room across the other side; pulled onto the
// screen, it keeps clear of the main window's strip of bars where the room
// below holds it at its least height (200 here).
TEST(ScreenFit, FramesScrollWhereCutShortAndKeepClearOfTheBars) {
  const TScreenRect bars{0, 0, 1920, 80};
  struct {
    const char* what;
    TScreenRect clear, shape, expected;
  } const cases[] = {
      {"taller than the screen: as high, a scroll bar wider",
       {},
       {100, 200, 300, 2000},
       {100, 0, 315, 1080}},
      {"wider: as wide, a scroll bar higher", {}, {-50, 100, 2500, 400}, {0, 100, 1920, 415}},
      {"wider, and the scroll bar makes it too high", {}, {0, 0, 2500, 1070}, {0, 0, 1920, 1080}},
      {"on the screen over the bars: unchanged", bars, {100, 40, 300, 500}, {100, 40, 300, 500}},
      {"moved sideways only: its place in height kept over the bars",
       bars,
       {1800, 40, 300, 500},
       {1620, 40, 300, 500}},
      {"pulled down onto the screen: below the bars",
       {0, 200, 1920, 80},
       {100, -100, 300, 700},
       {100, 280, 300, 700}},
      {"too high for the room below the bars", bars, {100, 500, 300, 1050}, {100, 80, 315, 1000}},
      {"no room below the bars: the whole screen",
       {0, 0, 1920, 950},
       {100, 500, 300, 1200},
       {100, 0, 315, 1080}},
      {"bars across other columns: the whole screen",
       {1000, 0, 920, 80},
       {100, 500, 300, 1200},
       {100, 0, 315, 1080}},
  };
  for (const auto& c : cases) {
    const TFrameFit fit{c.clear, 200, 15};
    EXPECT_EQ(FitFrameOnScreens(c.shape, OneScreen, fit), c.expected) << c.what;
  }
  // Where an interface pixel is a device pixel and a half, a moved frame
  // keeps a pixel from the edges; one on the screen stays.
  const TFrameFit rounding{{}, 0, 15, 1};
  EXPECT_EQ(FitFrameOnScreens({100, 200, 300, 2000}, OneScreen, rounding),
            (TScreenRect{100, 1, 315, 1078}));
  EXPECT_EQ(FitFrameOnScreens({0, 0, 300, 1080}, OneScreen, rounding),
            (TScreenRect{0, 0, 300, 1080}));
}

}  // namespace
