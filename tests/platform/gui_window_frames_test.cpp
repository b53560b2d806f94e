// Windows shaped by their outer size keep it once the window system has
// framed them. The offscreen platform frames every top-level window as a
// window manager does, and tells the frame only once the window exists.
#include "gui_test_support.h"

namespace {

constexpr int32_t SideKind = WINDOW_TITLEBAR | WINDOW_RESIZABLE | WINDOW_TOOL | WINDOW_HIDDEN;

struct TOuter {
  int32_t x, y, w, h;
  bool operator==(const TOuter&) const = default;
};

void PrintTo(const TOuter& o, std::ostream* os) {
  *os << "{" << o.x << ", " << o.y << ", " << o.w << ", " << o.h << "}";
}

TOuter OuterOf(const TGadgetRef& window) {
  return {window->X(), window->Y(), window->Width(), window->Height()};
}

class GuiWindowFrames : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    owner = CreateWindow("Owner", 0, 0, 900, 700, nullptr, WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS);
    ProcessToolkitEvents();
  }

  // A side window as the shell makes one: hidden, with a fixed width and a
  // height that may vary.
  TGadgetRef MakeSide(const TOuter& shape) {
    TGadgetRef side =
        CreateWindow("Side", shape.x, shape.y, shape.w, shape.h, owner.get(), SideKind);
    SetMinWindowSize(side.get(), shape.w, 50);
    SetMaxWindowSize(side.get(), shape.w, 1000);
    return side;
  }

  static void ShowAll(std::initializer_list<TGadgetRef> windows) {
    for (const TGadgetRef& window : windows) window->Show();
    ProcessToolkitEvents();
  }

  TGadgetRef owner;
};

TEST_F(GuiWindowFrames, SideWindowsKeepTheirOuterShapeOnceFramed) {
  const TOuter upper{500, 40, 250, 300}, lower{500, 340, 250, 200};
  TGadgetRef top = MakeSide(upper);
  TGadgetRef below = MakeSide(lower);
  ShowAll({top, below});
  // The minimum and maximum width are outer sizes too, or they would hold
  // the client at the full width. The frame is real here: without one this test would prove
  // nothing.
  ASSERT_LT(top->ClientWidth(), top->Width());
  ASSERT_LT(top->ClientHeight(), top->Height());

  EXPECT_EQ(OuterOf(top), upper);
  EXPECT_EQ(OuterOf(below), lower);
  EXPECT_EQ(WindowOuterWidth(top.get()), upper.w);
  EXPECT_EQ(WindowOuterHeight(top.get()), upper.h);
  // So the upper window's frame ends where the lower one's begins.
  EXPECT_EQ(top->Y() + top->Height(), below->Y());

  // Hidden and shown again (as the side windows are brought to the front),
  // and shaped again while shown.
  top->Hide();
  ProcessToolkitEvents();
  ShowAll({top});
  EXPECT_EQ(OuterOf(top), upper);
  const TOuter moved{520, 60, 250, 280};
  top->SetShape(moved.x, moved.y, moved.w, moved.h);
  ProcessToolkitEvents();
  EXPECT_EQ(OuterOf(top), moved);
}

// A window shown again is framed again only a moment later (the Presets
// window when a layer is chosen after a panel): meanwhile the window system
// reports no frame, and the window manager, framing it where it was, tells
// the window nothing. Hidden and shown any number of times, the window
// keeps its frame's place and size, and what it reports makes the same
// window at the next start.
TEST_F(GuiWindowFrames, ASideWindowShownAgainKeepsItsFrameUntilFramedAgain) {
  const TOuter made{500, 40, 250, 300};
  TGadgetRef side = MakeSide(made);
  ShowAll({side});
  const int32_t clientWidth = side->ClientWidth(), clientHeight = side->ClientHeight();
  ASSERT_LT(clientWidth, made.w);
  for (int shown = 0; shown < 3; ++shown) {
    side->Hide();
    ProcessToolkitEvents();
    SimulateFrameWithheld(side.get(), true);
    ShowAll({side});
    EXPECT_EQ(OuterOf(side), made) << "before the frame, showing " << shown;
    SimulateFrameWithheld(side.get(), false);
    ProcessToolkitEvents();
    EXPECT_EQ(OuterOf(side), made) << "framed again, showing " << shown;
    EXPECT_EQ(side->ClientWidth(), clientWidth);
    EXPECT_EQ(side->ClientHeight(), clientHeight);
  }
  const TOuter saved = OuterOf(side);
  side->Free();
  TGadgetRef again = MakeSide(saved);
  ShowAll({again});
  EXPECT_EQ(OuterOf(again), made);
}

// What a framed window reports is what the shell saves at the end; a window
// made from it at the next start takes the same place and size.
TEST_F(GuiWindowFrames, AReportedShapeMakesTheSameWindowAgain) {
  const TOuter made{300, 100, 160, 400};
  TGadgetRef first = MakeSide(made);
  ShowAll({first});
  const TOuter saved = OuterOf(first);
  EXPECT_EQ(saved, made);
  first->Free();
  TGadgetRef second = MakeSide(saved);
  ShowAll({second});
  EXPECT_EQ(OuterOf(second), made);
}

// While a window manager frames a window it may report the window on its
// way to its place (at the screen's corner) as the frame arrives: sized for
// the frame, the window keeps its frame where it was placed.
TEST_F(GuiWindowFrames, AWindowReportedElsewhereAsItIsFramedKeepsItsPlace) {
  const TOuter made{500, 40, 250, 300};
  TGadgetRef side = MakeSide(made);
  SimulateFrameWithheld(side.get(), true);
  ShowAll({side});
  ASSERT_EQ(side->ClientWidth(), made.w);
  SimulateFrameWithheld(side.get(), false);
  SimulateWindowReportedAt(side.get(), 0, 0);
  ProcessToolkitEvents();
  ASSERT_LT(side->ClientWidth(), made.w);
  EXPECT_EQ(OuterOf(side), made);
}

// Dialogs and the Colors window are sized by their client area, frame or not.
TEST_F(GuiWindowFrames, ClientSizedWindowsKeepTheirClientSize) {
  TGadgetRef dialog = CreateWindow(
      "Dialog", 40, 50, 300, 150, owner.get(),
      WINDOW_TITLEBAR | WINDOW_TOOL | WINDOW_CLIENTCOORDS | WINDOW_HIDDEN | WINDOW_RESIZABLE);
  ShowAll({dialog});
  EXPECT_EQ(dialog->ClientWidth(), 300);
  EXPECT_EQ(dialog->ClientHeight(), 150);
  EXPECT_EQ(dialog->Width(), 300);
  EXPECT_EQ(dialog->Height(), 150);
  EXPECT_GT(WindowOuterWidth(dialog.get()), 300);
}

}  // namespace
