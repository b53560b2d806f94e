// Windows shaped by their outer size keep it once the window system has
// framed them. The offscreen platform frames every top-level window as a
// window manager does, and tells the frame only once the window exists.
#include <functional>
#include <optional>
#include <ostream>

#include "gui_test_support.h"
#include "platform/menus.h"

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

// Whether the window system came to stand the window where it was asked
// while the toolkit worked.
bool Placed(const TGadgetRef& window) {
  TScreenRect asked;
  return ProcessToolkitEventsUntil([&] { return !WindowPlacementPending(window.get(), asked); });
}

// A window manager may frame a shown window while the program sets its next
// shape. The window takes the new shape in the frame that came, and the
// window system is never asked for the shape before: a window manager that
// answers that request after the new one would leave the window at its old
// place, which would then pass for a move of the user's.
TEST_F(GuiWindowFrames, AFrameArrivingWhileTheProgramShapesAWindowFitsTheNewShape) {
  const TOuter made{500, 40, 250, 300}, next{540, 80, 250, 350};
  TGadgetRef side = MakeSide(made);
  SimulateFrameWithheld(side.get(), true);
  ShowAll({side});
  ASSERT_EQ(side->ClientWidth(), made.w);
  SimulateFrameArrivingOnMove(side.get());
  side->SetShape(next.x, next.y, next.w, next.h);
  ASSERT_LT(side->ClientWidth(), next.w);
  const TScreenRect client = WindowClientArea(side.get());
  EXPECT_GE(client.x, next.x);
  EXPECT_GE(client.y, next.y);
  ASSERT_TRUE(Placed(side));
  EXPECT_EQ(OuterOf(side), next);
  TScreenRect kept;
  WindowPlacementPending(side.get(), kept);
  EXPECT_EQ((TOuter{kept.x, kept.y, kept.w, kept.h}), next);
}

// A busy window manager frames a shown window late, and its frame, the moves
// it reports and what Qt knows of them arrive in any order. Whatever the
// order, the window comes to stand where it was asked, its client the outer
// size less the frame the window system reports last.
struct TFramingOrder {
  const char* name;
  std::function<void(TGadget*)> beforeShow, afterShow;
  // The frame's sides reported last (left, top, right, bottom); none for the
  // offscreen window system's own, of 2 device pixels a side.
  std::optional<TOuter> frame;
};

void PrintTo(const TFramingOrder& order, std::ostream* os) {
  *os << order.name;
}

class GuiWindowFramingOrders : public GuiWindowFrames,
                               public ::testing::WithParamInterface<TFramingOrder> {};

TEST_P(GuiWindowFramingOrders, TheWindowStandsWhereAsked) {
  const TOuter made{500, 40, 250, 300};
  TGadgetRef side = MakeSide(made);
  GetParam().beforeShow(side.get());
  ShowAll({side});
  GetParam().afterShow(side.get());
  ProcessToolkitEvents();
  ASSERT_TRUE(Placed(side));
  EXPECT_EQ(OuterOf(side), made);
  if (const std::optional<TOuter>& f = GetParam().frame) {
    EXPECT_EQ(side->ClientWidth(), made.w - f->x - f->w);
    EXPECT_EQ(side->ClientHeight(), made.h - f->y - f->h);
  } else {
    EXPECT_LT(side->ClientWidth(), made.w);
  }
  TScreenRect asked;
  EXPECT_FALSE(WindowPlacementPending(side.get(), asked));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GuiWindowFramingOrders,
    ::testing::Values(TFramingOrder{"reported_elsewhere_then_framed",
                                    [](TGadget* w) { SimulateFrameWithheld(w, true); },
                                    [](TGadget* w) {
                                      SimulateWindowReportedAt(w, 30, 20);
                                      ProcessToolkitEvents();
                                      SimulateFrameWithheld(w, false);
                                    },
                                    std::nullopt},
                      TFramingOrder{"framed_late_then_the_frame_changed",
                                    [](TGadget* w) { SimulateFrameWithheld(w, true); },
                                    [](TGadget* w) {
                                      SimulateWindowReportedAt(w, 0, 0);
                                      ProcessToolkitEvents();
                                      SimulateFrameWithheld(w, false);
                                      ProcessToolkitEvents();
                                      // Its title bar comes: the window manager moves the
                                      // client down into the taller frame.
                                      SimulateFrameSides(w, 1, 20, 1, 5);
                                      SimulateWindowReportedAt(w, w->X() + 1, w->Y() + 20);
                                    },
                                    TOuter{1, 20, 1, 5}},
                      TFramingOrder{"shown_again_after_a_move_while_hidden",
                                    [](TGadget* w) {
                                      w->Show();
                                      ProcessToolkitEvents();
                                      w->Hide();
                                      ProcessToolkitEvents();
                                      // Given back to the desktop, the client stands where
                                      // the frame stood.
                                      SimulateWindowReportedAt(w, 500, 40);
                                      SimulateFrameWithheld(w, true);
                                    },
                                    [](TGadget* w) { SimulateFrameWithheld(w, false); },
                                    std::nullopt}),
    [](const ::testing::TestParamInfo<TFramingOrder>& info) { return info.param.name; });

// Once the window stands where it was asked, a move is the user's: it stays,
// and it is the shape the window keeps. So too after the program set another
// shape on the shown window.
TEST_F(GuiWindowFrames, AMoveOnceTheWindowStandsWhereAskedStays) {
  const TOuter made{500, 40, 250, 300}, reshaped{450, 60, 250, 320};
  TGadgetRef side = MakeSide(made);
  ShowAll({side});
  for (const TOuter& asked : {made, reshaped}) {
    side->SetShape(asked.x, asked.y, asked.w, asked.h);
    ASSERT_TRUE(Placed(side));
    EXPECT_EQ(OuterOf(side), asked);
    const TScreenRect client = WindowClientArea(side.get());
    SimulateWindowReportedAt(side.get(), 100 + client.x - side->X(), 50 + client.y - side->Y());
    ProcessToolkitEvents();
    TScreenRect kept;
    EXPECT_FALSE(WindowPlacementPending(side.get(), kept));
    const TOuter moved{100, 50, asked.w, asked.h};
    EXPECT_EQ(OuterOf(side), moved);
    EXPECT_EQ((TOuter{kept.x, kept.y, kept.w, kept.h}), moved);
  }
}

// A window shaped by its client area has its frame put on the screen once it
// is framed: the frame is the window manager's, unknown when it was shaped.
// So has every window the program shapes.
TEST_F(GuiWindowFrames, AClientSizedWindowsFrameIsKeptOnTheScreen) {
  const std::vector<TScreenRect> areas = ScreenAreas();
  ASSERT_FALSE(areas.empty());
  const TScreenRect& area = areas.front();
  // The client lies on the screen, in its bottom right corner; its frame
  // would not.
  const int32_t w = 130, h = 200;
  TGadgetRef colors = CreateWindow(
      "Colors", area.x + area.w - w, area.y + area.h - h, w, h, owner.get(),
      WINDOW_TITLEBAR | WINDOW_TOOL | WINDOW_CLIENTCOORDS | WINDOW_HIDDEN | WINDOW_RESIZABLE);
  SimulateFrameSides(colors.get(), 1, 20, 1, 5);
  ShowAll({colors});
  ASSERT_TRUE(Placed(colors));
  EXPECT_EQ(colors->X(), area.x + area.w - (w + 2));
  EXPECT_EQ(colors->Y(), area.y + area.h - (h + 25));
  EXPECT_EQ(WindowOuterWidth(colors.get()), w + 2);
  EXPECT_EQ(WindowOuterHeight(colors.get()), h + 25);
  EXPECT_EQ(colors->Width(), w);
  EXPECT_EQ(colors->Height(), h);

  // Dragged by the user partly off the screen, hidden and shown again, it
  // stays where the user left it: its frame is put on the screen once.
  const TScreenRect client = WindowClientArea(colors.get());
  const TOuter dragged{area.x + area.w - 60, area.y + 40, w, h};
  SimulateWindowReportedAt(colors.get(), dragged.x + client.x - colors->X(),
                           dragged.y + client.y - colors->Y());
  ProcessToolkitEvents();
  ASSERT_EQ(OuterOf(colors), dragged);
  colors->Hide();
  ProcessToolkitEvents();
  ShowAll({colors});
  ASSERT_TRUE(Placed(colors));
  EXPECT_EQ(OuterOf(colors), dragged);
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

// A window sized by its client area grows by its menu bar when the bar
// comes; one the window manager sizes keeps its size. A tiling window
// manager keeps a window asked to be maximised at its tile, as it is, and
// refuses to grow it: the window would take itself for taller than it
// stands, its status bar below the screen's edge.
TEST_F(GuiWindowFrames, AWindowTheWindowManagerSizesKeepsItsSizeWhenItsMenuBarComes) {
  for (const bool maximiseAsked : {false, true}) {
    TGadgetRef window =
        CreateWindow("Main", 100, 80, 600, 400, nullptr,
                     WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS | WINDOW_MENU | WINDOW_RESIZABLE);
    window->Show();
    ProcessToolkitEvents();
    if (maximiseAsked) {
      MaximizeWindow(window.get());
      ProcessToolkitEvents();
      // Kept at its place and size, not maximised.
      SimulateWindowRestored(window.get());
      ProcessToolkitEvents();
    }
    const int32_t outer = WindowOuterHeight(window.get());
    const int32_t client = window->ClientHeight();
    CreateMenu("&File", 0, WindowMenu(window.get()).get());
    ProcessToolkitEvents();
    if (maximiseAsked) {
      EXPECT_EQ(WindowOuterHeight(window.get()), outer);
      EXPECT_LT(window->ClientHeight(), client);
    } else {
      EXPECT_GT(WindowOuterHeight(window.get()), outer);
      EXPECT_EQ(window->ClientHeight(), client);
    }
  }
}

}  // namespace
