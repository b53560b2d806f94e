// A window manager that comes after the program's windows were shown, on an
// X server the tests start: the tests play it. The maximise the program
// asked before it ran is asked again of it, and the watch tells the windows
// when it comes and when it changes a window's state.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/x_window_system.h"
#include "x_test_server.h"

namespace {

class XWindowManagerComes : public XServerTest {
 public:
  uint32_t MakeWindow(xcb_connection_t* c) {
    const uint32_t id = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, id, root, 300, 200, 200, 150, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, visual, 0, nullptr);
    return id;
  }
  // A window manager names its check window on the root window and on the
  // check window itself.
  void ManagerRuns() {
    const uint32_t check = MakeWindow(manager);
    for (const uint32_t window : {root, check})
      xcb_change_property(manager, XCB_PROP_MODE_REPLACE, window, Atom("_NET_SUPPORTING_WM_CHECK"),
                          XCB_ATOM_WINDOW, 32, 1, &check);
    Sync(manager);
  }
  void SetState(uint32_t window, const std::vector<const char*>& names) {
    std::vector<xcb_atom_t> atoms;
    for (const char* name : names) atoms.push_back(Atom(name));
    xcb_change_property(manager, XCB_PROP_MODE_REPLACE, window, Atom("_NET_WM_STATE"),
                        XCB_ATOM_ATOM, 32, static_cast<uint32_t>(atoms.size()), atoms.data());
    Sync(manager);
  }
};

// Asked before a window manager ran, a maximise went to no one; asked while
// one runs, it reaches it as the EWMH has a client ask.
TEST_F(XWindowManagerComes, AMaximiseIsAskedOfARunningWindowManager) {
  const uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
  ASSERT_EQ(xcb_request_check(manager, xcb_change_window_attributes_checked(
                                           manager, root, XCB_CW_EVENT_MASK, &redirect)),
            nullptr);
  const uint32_t window = MakeWindow(program);
  Sync(program);
  for (const bool runs : {false, true}) {
    if (runs) ManagerRuns();
    RequestXMaximize(program, window);
    Sync(program);
    Sync(manager);
    std::vector<std::vector<uint32_t>> heard;
    while (xcb_generic_event_t* event = xcb_poll_for_event(manager)) {
      if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
        const auto* m = reinterpret_cast<xcb_client_message_event_t*>(event);
        if (m->window == window && m->type == Atom("_NET_WM_STATE"))
          heard.push_back({m->data.data32[0], m->data.data32[1], m->data.data32[2]});
      }
      std::free(event);
    }
    const std::vector<std::vector<uint32_t>> asked = {
        {1, Atom("_NET_WM_STATE_MAXIMIZED_VERT"), Atom("_NET_WM_STATE_MAXIMIZED_HORZ")}};
    EXPECT_EQ(heard, runs ? asked : std::vector<std::vector<uint32_t>>{}) << runs;
  }
}

// Maximised is the window manager's word in the window's state: both
// directions.
TEST_F(XWindowManagerComes, MaximisedIsWhatTheWindowsStateSays) {
  struct TCase {
    std::vector<const char*> state;
    bool maximised;
  };
  const TCase cases[] = {
      {{}, false},
      {{"_NET_WM_STATE_MAXIMIZED_VERT"}, false},
      {{"_NET_WM_STATE_FOCUSED", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"},
       true},
  };
  const uint32_t window = MakeWindow(program);
  Sync(program);
  EXPECT_FALSE(XWindowMaximized(program, window)) << "no state";
  for (const TCase& c : cases) {
    SetState(window, c.state);
    EXPECT_EQ(XWindowMaximized(program, window), c.maximised) << c.state.size();
  }
}

// The watch tells each watched window when a window manager names itself on
// the root window, and when the window's state changes.
TEST_F(XWindowManagerComes, TheWatchTellsOfIt) {
  const uint32_t window = MakeWindow(program);
  Sync(program);
  TXWindowWatch watch(Server->display.c_str());
  ASSERT_TRUE(watch.Connected());
  watch.Watch(window);
  const auto told = [&] {
    watch.Mark();
    int n = 0;
    for (const TXNotice& notice : watch.Read())
      if (notice.window == window && notice.kind == TXNotice::MANAGER) ++n;
    return n;
  };
  EXPECT_EQ(told(), 0);
  ManagerRuns();
  EXPECT_EQ(told(), 1) << "a window manager came";
  SetState(window, {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"});
  EXPECT_EQ(told(), 1) << "the window's state";
}

}  // namespace
