// What the X server says of a window, and the news of its moves, on an X
// server the tests start (Xvfb): the tests make the windows and play the
// window manager themselves, one that frames windows as the common ones do
// or as the odd ones do.
#include "platform/x_window_system.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/window_placing.h"
#include "x_test_server.h"

static void PrintTo(const TXFrame& f, std::ostream* os) {
  *os << "{" << f.left << ", " << f.top << ", " << f.right << ", " << f.bottom << "}";
}
static void PrintTo(const TXRect& r, std::ostream* os) {
  *os << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}

namespace {

// The rows play the window manager through the fixture.
class XWindowSystem : public XServerTest {
 public:
  uint32_t MakeWindow(xcb_connection_t* c, uint32_t parent, TXRect r, uint16_t border = 0) {
    const uint32_t id = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, id, parent, static_cast<int16_t>(r.x),
                      static_cast<int16_t>(r.y), static_cast<uint16_t>(r.w),
                      static_cast<uint16_t>(r.h), border, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual, 0,
                      nullptr);
    return id;
  }

  // A running window manager names its check window on the root window and
  // on the check window itself.
  void ManagerRuns() {
    const uint32_t check = MakeWindow(manager, root, {-10, -10, 1, 1});
    SetWindowProperty(root, "_NET_SUPPORTING_WM_CHECK", check);
    SetWindowProperty(check, "_NET_SUPPORTING_WM_CHECK", check);
  }
  void SetWindowProperty(uint32_t window, const char* name, uint32_t value) {
    xcb_change_property(manager, XCB_PROP_MODE_REPLACE, window, Atom(name), XCB_ATOM_WINDOW, 32, 1,
                        &value);
  }
  void SetExtents(uint32_t window, TXFrame f) {
    const uint32_t sides[] = {static_cast<uint32_t>(f.left), static_cast<uint32_t>(f.right),
                              static_cast<uint32_t>(f.top), static_cast<uint32_t>(f.bottom)};
    xcb_change_property(manager, XCB_PROP_MODE_REPLACE, window, Atom("_NET_FRAME_EXTENTS"),
                        XCB_ATOM_CARDINAL, 32, 4, sides);
  }
  // A frame of the window manager's at `r` (its outer edge) with a border,
  // holding `client` at `at` inside it.
  uint32_t Frame(uint32_t client, TXRect r, uint16_t border, int16_t atX, int16_t atY) {
    const uint32_t frame =
        MakeWindow(manager, root, {r.x, r.y, r.w - 2 * border, r.h - 2 * border}, border);
    xcb_reparent_window(manager, client, frame, atX, atY);
    return frame;
  }
  void Move(xcb_connection_t* c, uint32_t window, int32_t x, int32_t y) {
    const uint32_t values[] = {static_cast<uint32_t>(x), static_cast<uint32_t>(y)};
    xcb_configure_window(c, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
  }

  TXWindowReport Report(uint32_t window) {
    Sync(program);
    Sync(manager);
    TXWindowReport report;
    EXPECT_TRUE(AskXServer(program, window, report));
    return report;
  }
};

// What stands around a window, as each kind of window manager (or none)
// leaves it; and whether the window stands on the screen.
struct TFrameCase {
  const char* name;
  // Plays the window manager on the client, made at (300, 200), 200 x 150;
  // sets `inFrame` when it took the window into a frame.
  std::function<void(XWindowSystem&, uint32_t client, bool& inFrame)> play;
  TXFrame frame;
  bool shown;
  int32_t border = 0;
};

void PrintTo(const TFrameCase& c, std::ostream* os) {
  *os << c.name;
}

class XWindowFrames : public XWindowSystem, public ::testing::WithParamInterface<TFrameCase> {};

TEST_P(XWindowFrames, AreWhatTheXServerShows) {
  const uint32_t client = MakeWindow(program, root, {300, 200, 200, 150});
  Sync(program);
  bool inFrame = false;
  GetParam().play(*this, client, inFrame);
  const TXWindowReport report = Report(client);
  EXPECT_EQ(report.frame, GetParam().frame);
  EXPECT_EQ(report.shown, GetParam().shown);
  EXPECT_EQ(report.client.w, 200);
  EXPECT_EQ(report.client.h, 150);
  // A border of the window's own lies inside the place it was made at.
  if (!inFrame) {
    EXPECT_EQ(report.client.x, 300 + GetParam().border);
    EXPECT_EQ(report.client.y, 200 + GetParam().border);
  }
}

using X = XWindowSystem;

INSTANTIATE_TEST_SUITE_P(
    Rows, XWindowFrames,
    ::testing::Values(
        TFrameCase{"no_window_manager",
                   [](X& x, uint32_t c, bool&) { xcb_map_window(x.manager, c); },
                   {0, 0, 0, 0},
                   true},
        TFrameCase{"not_yet_shown", [](X&, uint32_t, bool&) {}, {0, 0, 0, 0}, false},
        TFrameCase{"extents_of_a_running_window_manager",
                   [](X& x, uint32_t c, bool&) {
                     x.ManagerRuns();
                     x.SetExtents(c, {1, 20, 1, 5});
                     xcb_map_window(x.manager, c);
                   },
                   {1, 20, 1, 5},
                   true},
        TFrameCase{"extents_set_before_the_window_stands_on_the_screen",
                   [](X& x, uint32_t c, bool&) {
                     x.ManagerRuns();
                     x.SetExtents(c, {1, 20, 1, 5});
                   },
                   {1, 20, 1, 5},
                   false},
        TFrameCase{"extents_of_zero_a_window_manager_that_draws_no_frames",
                   [](X& x, uint32_t c, bool&) {
                     x.ManagerRuns();
                     x.SetExtents(c, {0, 0, 0, 0});
                     xcb_map_window(x.manager, c);
                   },
                   {0, 0, 0, 0},
                   true},
        // A killed window manager leaves its property on the root window
        // and its extents on the windows it framed.
        TFrameCase{"extents_left_by_a_killed_window_manager",
                   [](X& x, uint32_t c, bool&) {
                     const uint32_t gone = x.MakeWindow(x.manager, x.root, {0, 0, 1, 1});
                     x.SetWindowProperty(x.root, "_NET_SUPPORTING_WM_CHECK", gone);
                     x.SetWindowProperty(gone, "_NET_SUPPORTING_WM_CHECK", gone);
                     xcb_destroy_window(x.manager, gone);
                     x.SetExtents(c, {1, 20, 1, 5});
                     xcb_map_window(x.manager, c);
                   },
                   {0, 0, 0, 0},
                   true},
        TFrameCase{"a_check_window_that_does_not_name_itself",
                   [](X& x, uint32_t c, bool&) {
                     const uint32_t other = x.MakeWindow(x.manager, x.root, {0, 0, 1, 1});
                     x.SetWindowProperty(x.root, "_NET_SUPPORTING_WM_CHECK", other);
                     x.SetExtents(c, {1, 20, 1, 5});
                     xcb_map_window(x.manager, c);
                   },
                   {0, 0, 0, 0},
                   true},
        // One that frames windows but sets no extents (nor names itself):
        // the frame window holds the client 27 below its top, in a border of
        // 2.
        TFrameCase{"a_frame_window_without_extents",
                   [](X& x, uint32_t c, bool& inFrame) {
                     const uint32_t frame = x.Frame(c, {298, 171, 204, 181}, 2, 0, 27);
                     xcb_map_window(x.manager, c);
                     xcb_map_window(x.manager, frame);
                     inFrame = true;
                   },
                   {2, 29, 2, 2},
                   true},
        TFrameCase{"in_a_frame_not_yet_shown",
                   [](X& x, uint32_t c, bool& inFrame) {
                     x.Frame(c, {298, 171, 204, 181}, 2, 0, 27);
                     xcb_map_window(x.manager, c);
                     inFrame = true;
                   },
                   {2, 29, 2, 2},
                   false},
        // One that gives each window a border of its own, in no frame.
        TFrameCase{"a_window_manager_that_never_reparents",
                   [](X& x, uint32_t c, bool&) {
                     x.ManagerRuns();
                     const uint32_t border = 1;
                     xcb_configure_window(x.manager, c, XCB_CONFIG_WINDOW_BORDER_WIDTH, &border);
                     xcb_map_window(x.manager, c);
                   },
                   {1, 1, 1, 1},
                   true,
                   1}),
    [](const ::testing::TestParamInfo<TFrameCase>& info) { return info.param.name; });

// A frame's sides of part of an interface pixel (an odd number of device
// pixels at 200 %, one at 300 % as evilwm's borders) are rounded up to whole
// interface pixels, never cut to none, so the frame counted is never smaller
// than the one standing; whole interface pixels stay as they are.
TEST(XInterfacePixels, RoundEachSide) {
  EXPECT_EQ(InterfacePixels(TXFrame{1, 21, 1, 5}, 2), (TXFrame{1, 11, 1, 3}));
  EXPECT_EQ(InterfacePixels(TXFrame{3, 3, 3, 3}, 2), (TXFrame{2, 2, 2, 2}));
  EXPECT_EQ(InterfacePixels(TXFrame{1, 1, 1, 1}, 3), (TXFrame{1, 1, 1, 1}));
  EXPECT_EQ(InterfacePixels(TXFrame{2, 3, 4, 0}, 1.5), (TXFrame{2, 2, 3, 0}));
  EXPECT_EQ(InterfacePixels(TXFrame{3, 66, 3, 3}, 3), (TXFrame{1, 22, 1, 1}));
  EXPECT_EQ(InterfacePixels(TXFrame{5, 20, 5, 5}, 1.25), (TXFrame{4, 16, 4, 4}));
  EXPECT_EQ(InterfacePixels(TXRect{3341, 277, 501, 301}, 2, 0, 0), (TXRect{1671, 139, 251, 151}));
  EXPECT_EQ(InterfacePixels(TXRect{1921, 11, 500, 300}, 2, 1920, 0), (TXRect{1921, 6, 250, 150}));
  EXPECT_EQ(DevicePixels(TXRect{1671, 139, 251, 151}, 2, 0, 0), (TXRect{3342, 278, 502, 302}));
}

// The watch reads every move of the window and of its frame in order, none
// merged however much news waits, and knows where the window stands from the
// news alone.
TEST_F(XWindowSystem, TheWatchTellsEveryMoveInOrder) {
  const uint32_t client = MakeWindow(program, root, {300, 200, 200, 150});
  Sync(program);
  TXWindowWatch watch(Server->display.c_str());
  ASSERT_TRUE(watch.Connected());
  watch.Watch(client);
  const uint32_t frame = Frame(client, {100, 50, 204, 181}, 2, 0, 27);
  xcb_map_window(manager, client);
  xcb_map_window(manager, frame);
  Move(manager, frame, 300, 200);
  Move(manager, frame, 350, 220);
  Sync(manager);
  Sync(program);

  const std::vector<TXNotice> notices = watch.Read();
  std::vector<TXRect> moves;
  bool shown = false;
  TXRect shownAt;
  for (const TXNotice& n : notices) {
    EXPECT_EQ(n.window, client);
    if (n.kind == TXNotice::SHOWN) {
      shown = true;
      shownAt = n.client;
    }
    if (n.kind == TXNotice::CONFIGURED && shown && (moves.empty() || !(moves.back() == n.client)))
      moves.push_back(n.client);
  }
  ASSERT_TRUE(shown);
  EXPECT_EQ(shownAt, (TXRect{102, 79, 200, 150}));
  EXPECT_EQ(moves, (std::vector<TXRect>{{302, 229, 200, 150}, {352, 249, 200, 150}}));
  TXRect now;
  bool standing = false;
  ASSERT_TRUE(watch.Where(client, now, standing));
  EXPECT_EQ(now, (TXRect{352, 249, 200, 150}));
  EXPECT_TRUE(standing);
}

// A window stands on the screen once it and every frame holding it are
// mapped: a window manager maps the window in its frame first, and may move
// the frame before it maps that.
TEST_F(XWindowSystem, TheWatchTellsAWindowShownOnceItsFrameIsMapped) {
  const uint32_t client = MakeWindow(program, root, {300, 200, 200, 150});
  Sync(program);
  TXWindowWatch watch(Server->display.c_str());
  watch.Watch(client);
  const uint32_t frame = Frame(client, {0, 0, 204, 181}, 2, 0, 27);
  xcb_map_window(manager, client);
  Move(manager, frame, 100, 50);
  Sync(manager);
  watch.Mark();
  for (const TXNotice& n : watch.Read()) EXPECT_NE(n.kind, TXNotice::SHOWN);
  xcb_map_window(manager, frame);
  Sync(manager);
  watch.Mark();
  std::vector<TXRect> shown;
  for (const TXNotice& n : watch.Read())
    if (n.kind == TXNotice::SHOWN) shown.push_back(n.client);
  EXPECT_EQ(shown, (std::vector<TXRect>{{102, 79, 200, 150}}));
}

// A window manager tells a window where it stands with a ConfigureNotify of
// its own, sent to it, whose place counts from the root window, not from the
// window's parent. It answers a request; the window stands where the server's
// news put it.
TEST_F(XWindowSystem, AConfigureNotifySentByTheWindowManagerAnswersButMovesNothing) {
  const uint32_t client = MakeWindow(program, root, {300, 200, 200, 150});
  Sync(program);
  TXWindowWatch watch(Server->display.c_str());
  watch.Watch(client);
  const uint32_t frame = Frame(client, {100, 50, 204, 181}, 2, 0, 27);
  xcb_map_window(manager, client);
  xcb_map_window(manager, frame);
  Sync(manager);
  watch.Mark();
  watch.Read();
  const TXRect there{102, 79, 200, 150};
  const uint32_t mark = watch.Mark();
  char bytes[32] = {};
  auto* told = reinterpret_cast<xcb_configure_notify_event_t*>(bytes);
  told->response_type = XCB_CONFIGURE_NOTIFY;
  told->event = client;
  told->window = client;
  told->x = static_cast<int16_t>(there.x);
  told->y = static_cast<int16_t>(there.y);
  told->width = static_cast<uint16_t>(there.w);
  told->height = static_cast<uint16_t>(there.h);
  xcb_send_event(manager, 0, client, XCB_EVENT_MASK_STRUCTURE_NOTIFY, bytes);
  Sync(manager);
  watch.Mark();
  std::vector<TXRect> answers;
  for (const TXNotice& n : watch.Read())
    if (n.kind == TXNotice::CONFIGURED && AtOrAfter(n.sequence, mark)) answers.push_back(n.client);
  EXPECT_EQ(answers, (std::vector<TXRect>{there}));
  TXRect now;
  bool shown = false;
  ASSERT_TRUE(watch.Where(client, now, shown));
  EXPECT_EQ(now, there);
  EXPECT_TRUE(shown);
}

// The program's request, then the window manager's answer elsewhere and a
// move by the user, read together after a busy spell: the move is the
// user's. The answer alone would have the program ask again.
TEST_F(XWindowSystem, AMoveAfterTheAnswerIsTheUsersHoweverLateItIsRead) {
  for (const bool userMoves : {false, true}) {
    const uint32_t client = MakeWindow(program, root, {300, 200, 200, 150});
    Sync(program);
    TXWindowWatch watch(Server->display.c_str());
    watch.Watch(client);
    TWindowPlacing placing;
    const TScreenRect asked{300, 200, 200, 150};
    placing.Ask(asked, 0);
    placing.Show(watch.Mark());
    // The window manager's answer to the show: the window stands elsewhere.
    Move(manager, client, 40, 30);
    xcb_map_window(manager, client);
    if (userMoves) Move(manager, client, 600, 400);
    Sync(manager);
    for (const TXNotice& n : watch.Read()) {
      const TScreenRect shape{n.client.x, n.client.y, n.client.w, n.client.h};
      placing.Tell(n.sequence, shape, n.kind == TXNotice::SHOWN);
    }
    EXPECT_EQ(placing.AskAgain(), !userMoves);
    EXPECT_EQ(placing.Asked(), userMoves ? (TScreenRect{600, 400, 200, 150}) : asked);
    xcb_destroy_window(program, client);
    Sync(program);
  }
}

// The program's request for a window's own area, as the window manager
// reads it: where the window's gravity names the frame's corner (the
// default, north-west), the frame's sides are taken off the place asked;
// under static gravity the place is the window's own. Asking a window
// framed under north-west gravity for its own area at its own place once
// left it a frame's corner off, and the program learned that as the window
// manager's habit.
TEST_F(XWindowSystem, ARequestForAWindowsAreaNamesWhatItsGravityMeans) {
  struct TCase {
    const char* name;
    // WM_NORMAL_HINTS' gravity, or none given.
    int32_t gravity;
    bool extents;
    TXRect request;
    // A border of the window's own, as a window manager that never
    // reparents gives it.
    uint16_t border = 0;
  };
  const TXRect area{400, 300, 220, 160};
  const TCase cases[] = {
      {"no gravity given, framed", -1, true, {399, 280, 220, 160}},
      {"north-west, framed", XCB_GRAVITY_NORTH_WEST, true, {399, 280, 220, 160}},
      {"static, framed", XCB_GRAVITY_STATIC, true, area},
      {"north-west, not framed yet", XCB_GRAVITY_NORTH_WEST, false, area},
      {"static, a border of its own", XCB_GRAVITY_STATIC, false, {399, 299, 220, 160}, 1},
      {"north-west, a border of its own", XCB_GRAVITY_NORTH_WEST, false, {399, 299, 220, 160}, 1},
  };
  // The window manager hears every request for a window's place.
  const uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
  ASSERT_EQ(xcb_request_check(manager, xcb_change_window_attributes_checked(
                                           manager, root, XCB_CW_EVENT_MASK, &redirect)),
            nullptr);
  for (const TCase& c : cases) {
    const uint32_t client = MakeWindow(program, root, {300, 200, 200, 150}, c.border);
    if (c.gravity >= 0) {
      uint32_t hints[18] = {};
      hints[0] = 1U << 9;
      hints[17] = static_cast<uint32_t>(c.gravity);
      xcb_change_property(program, XCB_PROP_MODE_REPLACE, client, XCB_ATOM_WM_NORMAL_HINTS,
                          XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    }
    Sync(program);
    if (c.extents) {
      ManagerRuns();
      SetExtents(client, {1, 20, 1, 5});
      Sync(manager);
    }
    RequestXWindowArea(program, client, area);
    Sync(program);
    TXRect requested;
    bool heard = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(manager)) {
      if ((event->response_type & 0x7f) == XCB_CONFIGURE_REQUEST) {
        const auto* r = reinterpret_cast<xcb_configure_request_event_t*>(event);
        if (r->window == client) {
          requested = {r->x, r->y, r->width, r->height};
          heard = true;
        }
      }
      std::free(event);
    }
    EXPECT_TRUE(heard) << c.name;
    EXPECT_EQ(requested, c.request) << c.name;
    xcb_delete_property(manager, root, Atom("_NET_SUPPORTING_WM_CHECK"));
    xcb_destroy_window(program, client);
    Sync(program);
  }
}

// The input hint a window is shown with changes nothing else of its WM_HINTS:
// the window group and initial state Qt set stay.
TEST_F(XWindowSystem, TheInputHintKeepsTheOtherHints) {
  struct TCase {
    const char* name;
    std::vector<uint32_t> before;
    bool input;
    std::vector<uint32_t> after;
  };
  // Flags: input 1, state 2, window group 64.
  const TCase cases[] = {
      {"no hints", {}, false, {1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"group and state", {67, 1, 1, 0, 0, 0, 0, 0, 77}, false, {67, 0, 1, 0, 0, 0, 0, 0, 77}},
      {"group only", {64, 0, 0, 0, 0, 0, 0, 0, 77}, true, {65, 1, 0, 0, 0, 0, 0, 0, 77}},
      {"refused, given again", {67, 0, 1, 0, 0, 0, 0, 0, 77}, true, {67, 1, 1, 0, 0, 0, 0, 0, 77}},
  };
  for (const TCase& c : cases) {
    const uint32_t window = MakeWindow(program, root, {300, 200, 200, 150});
    if (!c.before.empty())
      xcb_change_property(program, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS,
                          XCB_ATOM_WM_HINTS, 32, static_cast<uint32_t>(c.before.size()),
                          c.before.data());
    SetXInputHint(program, window, c.input);
    Sync(program);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        manager, xcb_get_property(manager, 0, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9),
        nullptr);
    ASSERT_NE(reply, nullptr) << c.name;
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    const std::vector<uint32_t> after(v, v + xcb_get_property_value_length(reply) / 4);
    std::free(reply);
    EXPECT_EQ(after, c.after) << c.name;
    xcb_destroy_window(program, window);
  }
}

// News made before a mark came before it; news made after it, after.
TEST_F(XWindowSystem, MarksOrderTheNews) {
  const uint32_t client = MakeWindow(program, root, {300, 200, 200, 150});
  xcb_map_window(program, client);
  Sync(program);
  TXWindowWatch watch(Server->display.c_str());
  watch.Watch(client);
  Move(manager, client, 10, 10);
  Sync(manager);
  const uint32_t mark = watch.Mark();
  Move(manager, client, 20, 20);
  Sync(manager);
  std::vector<std::pair<int32_t, bool>> news;
  for (const TXNotice& n : watch.Read())
    if (n.kind == TXNotice::CONFIGURED) news.push_back({n.client.x, AtOrAfter(n.sequence, mark)});
  EXPECT_EQ(news, (std::vector<std::pair<int32_t, bool>>{{10, false}, {20, true}}));
}

}  // namespace
