// Windows on a screen too small for them: a window larger than the screen's
// work area is as large as the area, its frame on it, and scrolls the rest of
// its client, laid out as made; a window that fits is only moved onto the
// screen, and one on it stays as it is.
#include <ostream>

#include "gui_test_support.h"

static void PrintTo(const TScreenRect& r, std::ostream* os) {
  *os << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}

namespace {

constexpr int32_t DialogKind = WINDOW_TITLEBAR | WINDOW_TOOL | WINDOW_CLIENTCOORDS | WINDOW_HIDDEN;
constexpr int32_t SideKind = WINDOW_TITLEBAR | WINDOW_RESIZABLE | WINDOW_TOOL | WINDOW_HIDDEN;
// A frame of a title bar and thin borders, as a window manager's.
constexpr int32_t Left = 1, Top = 20, Right = 1, Bottom = 5;

TScreenRect FrameOf(TGadget* window) {
  return {window->X(), window->Y(), WindowOuterWidth(window), WindowOuterHeight(window)};
}

class GuiWindowFit : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    const std::vector<TScreenRect> areas = ScreenAreas();
    ASSERT_EQ(areas.size(), 1u);
    area = areas.front();
  }

  // A window, framed and shown, with a strip across its client's top and
  // one anchored to its bottom edge.
  TGadgetRef Show(const TScreenRect& shape, int32_t kind) {
    TGadgetRef window = CreateWindow("Window", shape.x, shape.y, shape.w, shape.h, nullptr, kind);
    const int32_t w = window->ClientWidth(), h = window->ClientHeight();
    top = CreatePanel(0, 0, w, 20, window.get(), PANEL_ACTIVE);
    bottom = CreatePanel(0, h - 20, w, 20, window.get(), PANEL_ACTIVE);
    bottom->SetLayout(EDGE_ALIGNED, EDGE_ALIGNED, EDGE_FREE, EDGE_ALIGNED);
    SimulateFrameSides(window.get(), Left, Top, Right, Bottom);
    window->Show();
    TScreenRect kept;
    EXPECT_TRUE(
        ProcessToolkitEventsUntil([&] { return !WindowPlacementPending(window.get(), kept); }));
    int32_t x = 0;
    GetClientOrigin(top.get(), x, unscrolled);
    return window;
  }

  // How far the window's client has been scrolled up by `notches` of the
  // wheel, in device pixels.
  int32_t Scrolled(int32_t notches) {
    int32_t x = 0, before = 0, now = 0;
    GetClientOrigin(top.get(), x, before);
    for (int32_t i = 0; i < notches; ++i) {
      // Over the window's top left corner, wherever the strip has gone.
      GetClientOrigin(top.get(), x, now);
      SimulateWheel(top.get(), 10, 10 + static_cast<int32_t>((unscrolled - now) / InterfaceScale()),
                    -120);
      ProcessToolkitEvents();
    }
    GetClientOrigin(top.get(), x, now);
    return before - now;
  }

  TScreenRect area;
  TGadgetRef top, bottom;
  // Where the top strip lies on the desktop, unscrolled.
  int32_t unscrolled = 0;
};

struct TTooLarge {
  const char* name;
  int32_t kind;
};

void PrintTo(const TTooLarge& c, std::ostream* os) {
  *os << c.name;
}

class GuiWindowTooLarge : public GuiWindowFit, public ::testing::WithParamInterface<TTooLarge> {};

TEST_P(GuiWindowTooLarge, IsAsHighAsTheScreenAndScrolls) {
  const bool byClient = GetParam().kind & WINDOW_CLIENTCOORDS;
  // 200 pixels higher than the screen, partly above it.
  const TScreenRect asked{area.x + 40, area.y - 30, 300, area.h + 200};
  TGadgetRef window = Show(asked, GetParam().kind);
  const TScreenRect frame = FrameOf(window.get());
  EXPECT_EQ(frame.x, asked.x);
  EXPECT_EQ(frame.y, area.y);
  EXPECT_EQ(frame.h, area.h);
  // A scroll bar beside the client, which keeps its width.
  EXPECT_GT(frame.w, byClient ? asked.w + Left + Right : asked.w);
  EXPECT_EQ(FitShapeOnScreens(frame, {area}), frame);
  // The client keeps the size asked, laid out as made, and so does the shape
  // the window keeps.
  const int32_t clientHeight = byClient ? asked.h : asked.h - Top - Bottom;
  EXPECT_EQ(window->ClientHeight(), clientHeight);
  EXPECT_EQ(window->Width(), asked.w);
  EXPECT_EQ(window->Height(), asked.h);
  TScreenRect kept;
  EXPECT_FALSE(WindowPlacementPending(window.get(), kept));
  EXPECT_EQ(kept, (TScreenRect{asked.x, area.y, asked.w, asked.h}));
  EXPECT_EQ(bottom->Y(), clientHeight - 20);
  // The wheel scrolls the client up to its bottom edge: the part the window
  // is too low for.
  const int32_t hidden = clientHeight - (area.h - Top - Bottom);
  const double scale = InterfaceScale();
  const int32_t first = Scrolled(1);
  EXPECT_GT(first, 0);
  const int32_t rest = Scrolled(100);
  EXPECT_NEAR(first + rest, hidden * scale, scale);
}

INSTANTIATE_TEST_SUITE_P(Rows, GuiWindowTooLarge,
                         ::testing::Values(TTooLarge{"dialog_by_its_client", DialogKind},
                                           TTooLarge{"side_window_by_its_frame", SideKind}),
                         [](const ::testing::TestParamInfo<TTooLarge>& info) {
                           return info.param.name;
                         });

// A window that fits the screen keeps its size and its client, and stays
// where it was asked when its frame lies on the screen; else it is moved
// onto the screen.
TEST_F(GuiWindowFit, AWindowThatFitsIsOnlyMovedOntoTheScreen) {
  const int32_t w = 300, h = 200;
  const int32_t right = area.x + area.w, lower = area.y + area.h;
  struct {
    const char* what;
    TScreenRect asked;
    int32_t x, y;  // where its frame goes
  } const rows[] = {
      {"on the screen", {area.x + 40, area.y + 30, w, h}, area.x + 40, area.y + 30},
      {"touching its far edges",
       {right - w - Left - Right, lower - h - Top - Bottom, w, h},
       right - w - Left - Right,
       lower - h - Top - Bottom},
      {"its frame below the screen",
       {area.x + 40, lower - h, w, h},
       area.x + 40,
       lower - h - Top - Bottom},
      {"past the right edge",
       {right - 100, area.y + 30, w, h},
       right - w - Left - Right,
       area.y + 30},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    TGadgetRef window = Show(row.asked, DialogKind);
    EXPECT_EQ(FrameOf(window.get()),
              (TScreenRect{row.x, row.y, w + Left + Right, h + Top + Bottom}));
    EXPECT_EQ(window->ClientWidth(), w);
    EXPECT_EQ(window->ClientHeight(), h);
    EXPECT_EQ(Scrolled(3), 0);
    window->Free();
  }
}

}  // namespace
