// Side windows placed under a window manager on an X server, the glue
// between the placing, Qt and the X server included. Run on an X server of
// their own (scripts/xvfb_run.sh, QT_QPA_PLATFORM=xcb), in two kinds: under
// the window manager that QUILLORA_TEST_WM names (a command line, such as
// "openbox --sm-disable"), which the suite starts and may stop for a while;
// and under one the test plays itself, which shows windows but answers no
// request once told so. Where the window stands is asked of the X server on
// a connection of the test's own, not of the program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gui_test_support.h"
#include "platform/x_window_system.h"
#include "x_test_server.h"

static void PrintTo(const TScreenRect& r, std::ostream* os) {
  *os << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}

namespace {

constexpr int32_t SideKind = WINDOW_TITLEBAR | WINDOW_RESIZABLE | WINDOW_TOOL | WINDOW_HIDDEN;

bool OnX() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  return platform && std::string(platform) == "xcb" && std::getenv("DISPLAY");
}

// The X server as the test sees it.
class XView {
 public:
  XView() {
    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) return;
    root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    extents = Atom("_NET_FRAME_EXTENTS");
  }
  ~XView() { xcb_disconnect(connection); }
  bool Connected() const { return !xcb_connection_has_error(connection); }

  xcb_atom_t Atom(const char* name) { return InternXAtom(connection, name); }

  void Sync() { SyncX(connection); }

  // The top-level window titled `title`, in a window manager's frame or not.
  uint32_t Find(const std::string& title) { return FindBelow(root, title, 3); }

  // The window's frame, in device pixels: its own area on the root window
  // grown by the frame extents a window manager set on it, if any; and
  // whether it has extents.
  bool Frame(uint32_t window, TXRect& frame, bool& framed) {
    auto* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    auto* at = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr);
    auto* sides = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    const bool ok = geometry && at;
    if (ok) {
      int32_t l = 0, r = 0, t = 0, b = 0;
      framed = sides && sides->format == 32 && sides->value_len == 4;
      if (framed) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(sides));
        l = static_cast<int32_t>(v[0]), r = static_cast<int32_t>(v[1]);
        t = static_cast<int32_t>(v[2]), b = static_cast<int32_t>(v[3]);
      }
      frame = {at->dst_x - l, at->dst_y - t, geometry->width + l + r, geometry->height + t + b};
    }
    std::free(geometry);
    std::free(at);
    std::free(sides);
    return ok;
  }

  xcb_connection_t* connection = nullptr;
  uint32_t root = 0;

 private:
  uint32_t FindBelow(uint32_t parent, const std::string& title, int depth) {
    auto* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, parent), nullptr);
    if (!tree) return 0;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    uint32_t found = 0;
    for (int i = 0; i < count && !found; ++i) {
      auto* name =
          xcb_get_property_reply(connection,
                                 xcb_get_property(connection, 0, children[i], XCB_ATOM_WM_NAME,
                                                  XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
                                 nullptr);
      if (name && std::string(static_cast<const char*>(xcb_get_property_value(name)),
                              xcb_get_property_value_length(name)) == title)
        found = children[i];
      std::free(name);
      if (!found && depth > 1) found = FindBelow(children[i], title, depth - 1);
    }
    std::free(tree);
    return found;
  }

  xcb_atom_t extents = XCB_ATOM_NONE;
};

// Interface pixels of a device rectangle at `scale`, rounded as the window
// system rounds them.
TScreenRect InInterfacePixels(const TXRect& r, double scale) {
  const auto round = [&](int32_t v) { return static_cast<int32_t>(std::lround(v / scale)); };
  return {round(r.x), round(r.y), round(r.w), round(r.h)};
}

// Whether `shown` is `asked` as far as the interface scale lets it be: at
// 200 % a frame side of an odd number of device pixels is half an interface
// pixel, and a corner may stand one off, a side two.
bool AsAsked(const TScreenRect& shown, const TScreenRect& asked, double scale) {
  const int32_t slack = scale > 1 ? 1 : 0;
  return std::abs(shown.x - asked.x) <= slack && std::abs(shown.y - asked.y) <= slack &&
         std::abs(shown.w - asked.w) <= 2 * slack && std::abs(shown.h - asked.h) <= 2 * slack;
}

bool Placed(const TGadgetRef& window) {
  TScreenRect kept;
  return ProcessToolkitEventsUntil([&] { return !WindowPlacementPending(window.get(), kept); });
}

// ---- Under a window manager the suite starts ----

// The window manager QUILLORA_TEST_WM names, with a home of its own, so no
// settings of the user's count.
class WindowManager {
 public:
  explicit WindowManager(const std::string& command) {
    std::istringstream words(command);
    std::vector<std::string> args;
    for (std::string word; words >> word;) args.push_back(word);
    if (args.empty()) return;
    home =
        std::filesystem::temp_directory_path() / ("quillora-test-wm-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    pid = fork();
    if (pid == 0) {
      setenv("HOME", home.c_str(), 1);
      if (FILE* null = std::fopen("/dev/null", "w")) {
        dup2(fileno(null), 1);
        dup2(fileno(null), 2);
      }
      std::vector<char*> argv;
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    stirring = std::thread([this] { Stir(); });
  }
  ~WindowManager() {
    stop = true;
    stirring.join();
    Going();
    if (pid > 0) {
      kill(pid, SIGCONT);
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
  }
  // Stopped for `span`, it answers nothing: no window is shown or framed
  // meanwhile. It goes on from a thread of its own: stopped while it holds
  // the X server, it stops the program too.
  void StopFor(std::chrono::milliseconds span) {
    kill(pid, SIGSTOP);
    going = std::thread([this, span] {
      std::this_thread::sleep_for(span);
      kill(pid, SIGCONT);
    });
  }
  void Going() {
    if (going.joinable()) going.join();
  }

  pid_t pid = -1;

 private:
  // openbox may leave requests it has already read from the X server
  // unhandled until another event comes (a window mapped in a test after
  // others were destroyed stays unmapped): on a desktop the pointer and
  // other programs bring events all the time. A property changed on the
  // root window every tenth of a second stands for them.
  void Stir() {
    XView view;
    if (!view.Connected()) return;
    const xcb_atom_t stir = view.Atom("_QUILLORA_TEST_STIR");
    for (uint8_t n = 0; !stop; ++n) {
      xcb_change_property(view.connection, XCB_PROP_MODE_REPLACE, view.root, stir,
                          XCB_ATOM_CARDINAL, 8, 1, &n);
      xcb_flush(view.connection);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }

  std::filesystem::path home;
  std::thread going;
  std::thread stirring;
  std::atomic<bool> stop = false;
};

WindowManager* Manager = nullptr;

class GuiWindowManager : public GuiTest {
 public:
  static void SetUpTestSuite() {
    const char* command = std::getenv("QUILLORA_TEST_WM");
    if (!OnX() || !command) return;
    // Running before the program connects, as on a desktop.
    Manager = new WindowManager(command);
    XView x;
    ProcessToolkitEventsUntil([&] { return XWindowManagerRuns(x.connection, x.root); });
  }
  static void TearDownTestSuite() {
    delete Manager;
    Manager = nullptr;
  }

 protected:
  void SetUp() override {
    if (!Manager) GTEST_SKIP() << "needs QT_QPA_PLATFORM=xcb and QUILLORA_TEST_WM";
    ASSERT_TRUE(XWindowManagerRuns(x.connection, x.root)) << std::getenv("QUILLORA_TEST_WM");
    GuiTest::SetUp();
    scale = InterfaceScale();
    owner = CreateWindow("Owner", 20, 40, 900, 700, nullptr, WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS);
    owner->Show();
    ProcessToolkitEvents();
  }

  // A side window as the shell makes one: hidden, with a fixed width.
  TGadgetRef MakeSide(const std::string& title, const TScreenRect& shape) {
    TGadgetRef side =
        CreateWindow(title, shape.x, shape.y, shape.w, shape.h, owner.get(), SideKind);
    SetMinWindowSize(side.get(), shape.w, 50);
    SetMaxWindowSize(side.get(), shape.w, 1000);
    return side;
  }

  // The window's frame as the X server has it, in interface pixels, once the
  // window manager has framed it.
  bool FrameShown(const std::string& title, TScreenRect& frame) {
    const uint32_t window = x.Find(title);
    TXRect device;
    bool framed = false;
    if (!window || !x.Frame(window, device, framed) || !framed) return false;
    frame = InInterfacePixels(device, scale);
    return true;
  }

  XView x;
  double scale = 1;
  TGadgetRef owner;
};

struct TShowing {
  const char* name;
  // Whether the window manager is stopped while the windows show, as a busy
  // machine may keep it: the program checks meanwhile on windows not yet on
  // the screen, and news of them (taken into frames) comes before they show.
  bool managerStopped;
};

void PrintTo(const TShowing& s, std::ostream* os) {
  *os << s.name;
}

class GuiWindowManagerShowing : public GuiWindowManager,
                                public ::testing::WithParamInterface<TShowing> {};

// The side windows' frames stand where the program asked for them, frame
// and title bar included, at the size asked, as the X server shows them.
TEST_P(GuiWindowManagerShowing, SideWindowsFramesStandWhereAsked) {
  const TScreenRect upper{1000, 80, 250, 300}, lower{1000, 380, 250, 200};
  TGadgetRef top = MakeSide("Upper side", upper);
  TGadgetRef below = MakeSide("Lower side", lower);
  // The program checks the windows' places every tenth of a second.
  if (GetParam().managerStopped) Manager->StopFor(std::chrono::milliseconds(500));
  top->Show();
  below->Show();
  if (GetParam().managerStopped) {
    ProcessToolkitEvents(500);
    Manager->Going();
  }
  for (const auto& [window, asked] : {std::pair{top, upper}, std::pair{below, lower}}) {
    ASSERT_TRUE(Placed(window)) << window->Text();
    // Framed, the client smaller than the frame: without a frame this would
    // prove nothing.
    TScreenRect frame;
    ASSERT_TRUE(ProcessToolkitEventsUntil([&] {
      return FrameShown(window->Text(), frame) && AsAsked(frame, asked, scale) &&
             window->ClientHeight() < asked.h;
    })) << window->Text()
        << ": frame at " << testing::PrintToString(frame) << ", asked "
        << testing::PrintToString(asked);
    TScreenRect kept;
    EXPECT_FALSE(WindowPlacementPending(window.get(), kept)) << window->Text();
    EXPECT_TRUE(AsAsked(kept, asked, scale))
        << window->Text() << ": keeps " << testing::PrintToString(kept);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, GuiWindowManagerShowing,
                         ::testing::Values(TShowing{"running", false},
                                           TShowing{"stopped_as_they_show", true}),
                         [](const ::testing::TestParamInfo<TShowing>& info) {
                           return info.param.name;
                         });

// ---- Under a window manager the test plays ----

// It shows each window where the window is and answers every request of the
// program's as asked, until it is told to answer none, as a window manager
// that hangs or has lost the requests. The user's moves are its own.
class SilentManager {
 public:
  SilentManager() {
    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) return;
    root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    xcb_generic_error_t* error = xcb_request_check(
        connection,
        xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &redirect));
    runs = !error;
    std::free(error);
  }
  ~SilentManager() { xcb_disconnect(connection); }

  // Serves the requests that have come.
  void Serve() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
      const uint8_t type = event->response_type & 0x7f;
      if (type == XCB_MAP_REQUEST) {
        const xcb_window_t window = reinterpret_cast<xcb_map_request_event_t*>(event)->window;
        if (framing)
          xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                              InternXAtom(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 32,
                              4, sides);
        xcb_map_window(connection, window);
      } else if (type == XCB_CLIENT_MESSAGE &&
                 reinterpret_cast<xcb_client_message_event_t*>(event)->type ==
                     InternXAtom(connection, "_NET_ACTIVE_WINDOW")) {
        ++activations;
      } else if (type == XCB_CONFIGURE_REQUEST && answering) {
        const auto* r = reinterpret_cast<xcb_configure_request_event_t*>(event);
        // The values in the order of their bits in the mask.
        const int32_t given[] = {r->x,
                                 r->y,
                                 r->width,
                                 r->height,
                                 r->border_width,
                                 static_cast<int32_t>(r->sibling),
                                 r->stack_mode};
        std::vector<uint32_t> values;
        for (int bit = 0; bit < 7; ++bit)
          if (r->value_mask & (1 << bit)) values.push_back(static_cast<uint32_t>(given[bit]));
        xcb_configure_window(connection, r->window, r->value_mask, values.data());
      }
      std::free(event);
    }
    xcb_flush(connection);
  }

  void Move(uint32_t window, int32_t x, int32_t y) {
    const uint32_t values[] = {static_cast<uint32_t>(x), static_cast<uint32_t>(y)};
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(connection);
  }

  // Resizes the window, done once the server has it.
  void Resize(uint32_t window, int32_t w, int32_t h) {
    const uint32_t values[] = {static_cast<uint32_t>(w), static_cast<uint32_t>(h)};
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    SyncX(connection);
  }

  // From now on it frames each window it shows with sides of these sizes
  // (left, right, top, bottom), told in _NET_FRAME_EXTENTS, the window kept
  // where it is (no frame window around it); and names itself on the root
  // window, as a window manager does, so the sides count.
  void FrameWith(uint32_t left, uint32_t right, uint32_t top, uint32_t bottom) {
    framing = true;
    sides[0] = left, sides[1] = right, sides[2] = top, sides[3] = bottom;
    const xcb_window_t check = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, check, root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    for (const xcb_window_t on : {root, check})
      xcb_change_property(connection, XCB_PROP_MODE_REPLACE, on,
                          InternXAtom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 32,
                          1, &check);
    xcb_flush(connection);
  }

  // Frames a window shown before it framed any, as a window manager that
  // came late takes the windows already on the screen (after FrameWith).
  void TakeLate(uint32_t window) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                        InternXAtom(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 32, 4,
                        sides);
    xcb_flush(connection);
  }

  // Says on the root window that it takes requests to activate a window
  // (_NET_ACTIVE_WINDOW), so the program asks it, not the X server.
  void TakeActivations() {
    const xcb_atom_t active = InternXAtom(connection, "_NET_ACTIVE_WINDOW");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root,
                        InternXAtom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 32, 1, &active);
    xcb_flush(connection);
  }

  // Gives the window the keyboard, as a window manager does when it takes
  // a window, done once the server has it.
  void Focus(uint32_t window) {
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    SyncX(connection);
  }

  xcb_connection_t* connection = nullptr;
  xcb_window_t root = 0;
  bool runs = false;
  bool answering = true;
  // The requests to activate a window that came.
  int activations = 0;

 private:
  bool framing = false;
  uint32_t sides[4] = {};
};

class GuiSilentWindowManager : public GuiTest {
 protected:
  void SetUp() override {
    if (!OnX()) GTEST_SKIP() << "needs QT_QPA_PLATFORM=xcb";
    manager = std::make_unique<SilentManager>();
    ASSERT_TRUE(manager->runs) << "another window manager runs";
    GuiTest::SetUp();
  }

  // Lets the toolkit and the window manager work until `done` holds.
  bool Served(const std::function<bool()>& done, int32_t timeoutMs = 20000) {
    return ProcessToolkitEventsUntil(
        [&] {
          manager->Serve();
          return done();
        },
        timeoutMs);
  }

  std::unique_ptr<SilentManager> manager;
};

// A shape set on a shown window that no answer ever comes for: the program
// checks where the window stands for a while (a minute), then leaves it
// there. A move after that is the user's, and the window keeps it.
TEST_F(GuiSilentWindowManager, AShapeNeverAnsweredIsGivenUpAndAMoveAfterIsTheUsers) {
  const TScreenRect made{300, 200, 250, 300}, next{700, 150, 250, 350}, moved{100, 400, 250, 300};
  TGadgetRef side = CreateWindow("Side", made.x, made.y, made.w, made.h, nullptr, SideKind);
  side->Show();
  TScreenRect kept;
  ASSERT_TRUE(Served([&] { return !WindowPlacementPending(side.get(), kept); }));
  ASSERT_EQ(kept, made);
  // It has stood there a while: the checks that followed its show are over.
  const auto shown = std::chrono::steady_clock::now();
  Served([&] { return std::chrono::steady_clock::now() - shown > std::chrono::seconds(1); });

  manager->answering = false;
  side->SetShape(next.x, next.y, next.w, next.h);
  const auto asked = std::chrono::steady_clock::now();
  Served([&] { return std::chrono::steady_clock::now() - asked > std::chrono::seconds(62); },
         70000);
  EXPECT_TRUE(WindowPlacementPending(side.get(), kept));
  EXPECT_EQ(kept, next);

  XView x;
  manager->Move(x.Find("Side"), moved.x, moved.y);
  EXPECT_TRUE(Served([&] { return !WindowPlacementPending(side.get(), kept); }));
  EXPECT_EQ(kept, moved);
}

// A window shaped before its window manager framed it has a client as large
// as its shape; framed, it is fitted into its frame. A window manager that
// came after the program (openbox) may then bring the client back to that
// unframed size, a late step of its own: played here after the window was
// placed. The window is fitted into its frame again, and keeps the shape
// asked, not one grown by the frame as if the user had sized it so.
TEST_F(GuiSilentWindowManager, AWindowBroughtBackToItsUnframedSizeIsFittedAgain) {
  const TScreenRect made{300, 200, 250, 300};
  manager->FrameWith(4, 4, 27, 4);
  TGadgetRef side = CreateWindow("Side", made.x, made.y, made.w, made.h, nullptr, SideKind);
  side->Show();
  XView x;
  TScreenRect kept;
  const auto framedAsAsked = [&] {
    TXRect frame;
    bool framed = false;
    return !WindowPlacementPending(side.get(), kept) && kept == made &&
           x.Frame(x.Find("Side"), frame, framed) && framed &&
           TScreenRect{frame.x, frame.y, frame.w, frame.h} == made;
  };
  ASSERT_TRUE(Served(framedAsAsked));

  manager->Resize(x.Find("Side"), made.w, made.h);
  EXPECT_TRUE(Served(framedAsAsked, 10000));
  EXPECT_EQ(kept, made);
}

// A window sized by its client area, shown before a window manager framed
// it: as tall as the screen lets it or taller (a side window's saved shape
// on a small screen, restarted with the window manager late), or near the
// screen's bottom. Framed, the frame would run past the screen's edge: the
// window is fitted to the screen again in its frame, its client scrolled
// where the screen is too small for it. That fit is the program's, not the
// user's.
struct TLateFrame {
  const char* name;
  // The window's shape on a screen this high.
  std::function<TScreenRect(int32_t screenH)> shape;
};

void PrintTo(const TLateFrame& c, std::ostream* os) {
  *os << c.name;
}

class GuiSilentWindowManagerFramedLate : public GuiSilentWindowManager,
                                         public ::testing::WithParamInterface<TLateFrame> {};

TEST_P(GuiSilentWindowManagerFramedLate, AWindowThatNoLongerFitsIsFittedAgain) {
  XView x;
  auto* screen = xcb_setup_roots_iterator(xcb_get_setup(x.connection)).data;
  const int32_t screenW = screen->width_in_pixels, screenH = screen->height_in_pixels;
  const TScreenRect shape = GetParam().shape(screenH);
  TGadgetRef side = CreateWindow(
      "Side", shape.x, shape.y, shape.w, shape.h, nullptr,
      WINDOW_TITLEBAR | WINDOW_RESIZABLE | WINDOW_TOOL | WINDOW_CLIENTCOORDS | WINDOW_HIDDEN);
  side->Show();
  TScreenRect kept;
  ASSERT_TRUE(Served([&] { return !WindowPlacementPending(side.get(), kept); }));

  manager->FrameWith(4, 4, 27, 4);
  manager->TakeLate(x.Find("Side"));
  TXRect frame;
  const auto frameOnScreen = [&] {
    bool framed = false;
    return !WindowPlacementPending(side.get(), kept) && x.Frame(x.Find("Side"), frame, framed) &&
           framed && frame.x >= 0 && frame.y >= 0 && frame.x + frame.w <= screenW &&
           frame.y + frame.h <= screenH;
  };
  EXPECT_TRUE(Served(frameOnScreen, 10000))
      << "frame at " << frame.x << ", " << frame.y << " " << frame.w << " x " << frame.h;
  EXPECT_EQ(frame.h, std::min(screenH, shape.h + 27 + 4));
  EXPECT_FALSE(WindowShapedByUser(side.get())) << "fitted by the program";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GuiSilentWindowManagerFramedLate,
    ::testing::Values(TLateFrame{"as_tall_as_the_screen",
                                 [](int32_t screenH) {
                                   return TScreenRect{0, 40, 200, screenH - 20};
                                 }},
                      TLateFrame{"taller_than_the_screen",
                                 [](int32_t screenH) {
                                   return TScreenRect{0, 40, 200, screenH + 100};
                                 }},
                      TLateFrame{"near_the_bottom",
                                 [](int32_t screenH) {
                                   return TScreenRect{40, screenH - 300, 200, 298};
                                 }}),
    [](const ::testing::TestParamInfo<TLateFrame>& info) { return info.param.name; });

// A main window asked to be maximised before a window manager runs stands
// where it was made until one comes. The windows fitted onto the screen
// meanwhile keep clear of the strip its bars are to take across the top of
// the screen, not of where they stand now.
TEST_F(GuiSilentWindowManager, WindowsKeepClearOfTheBarsOfAMaximiseToCome) {
  XView x;
  auto* screen = xcb_setup_roots_iterator(xcb_get_setup(x.connection)).data;
  const int32_t screenW = screen->width_in_pixels, screenH = screen->height_in_pixels;
  TGadgetRef main = CreateWindow("Main", 300, 200, 600, 400, nullptr,
                                 WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS | WINDOW_HIDDEN);
  TGadgetRef bars = CreatePanel(0, 0, 600, 50, main.get());
  KeepWindowsClearOf(bars.get());
  main->Show();
  TScreenRect kept;
  ASSERT_TRUE(Served([&] { return !WindowPlacementPending(main.get(), kept); }));
  MaximizeWindow(main.get());
  Served([&] { return main->X() != 300; }, 1000);
  ASSERT_EQ(main->X(), 300) << "the maximise landed with no window manager";
  EXPECT_EQ(WindowsClearStrip(), (TScreenRect{0, 0, screenW, 50}));
  // A window manager taking the window may clear its state before it
  // maximises it.
  xcb_change_property(manager->connection, XCB_PROP_MODE_REPLACE, x.Find("Main"),
                      InternXAtom(manager->connection, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 0,
                      nullptr);
  manager->Serve();
  Served([] { return false; }, 300);
  EXPECT_EQ(WindowsClearStrip(), (TScreenRect{0, 0, screenW, 50})) << "state cleared";

  TGadgetRef side = CreateWindow(
      "Side", 0, 40, 200, screenH + 100, nullptr,
      WINDOW_TITLEBAR | WINDOW_RESIZABLE | WINDOW_TOOL | WINDOW_CLIENTCOORDS | WINDOW_HIDDEN);
  SetMinWindowSize(side.get(), 200, 300);
  side->Show();
  ASSERT_TRUE(Served([&] { return !WindowPlacementPending(side.get(), kept); }));
  EXPECT_EQ(side->Y(), 50);
  EXPECT_EQ(side->Y() + WindowOuterHeight(side.get()), screenH);
  KeepWindowsClearOf(nullptr);
}

// A window the window manager gave the keyboard is not asked to be active
// again, even before the program has read that news (a busy machine): dwm
// marks a window asked for while it has selected another as wanting the
// user's attention.
TEST_F(GuiSilentWindowManager, AWindowWithTheKeyboardIsNotAskedToBeActive) {
  manager->TakeActivations();
  TGadgetRef window =
      CreateWindow("Main", 100, 100, 400, 300, nullptr, WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS);
  window->Show();
  TScreenRect kept;
  ASSERT_TRUE(Served([&] { return !WindowPlacementPending(window.get(), kept); }));
  XView x;
  const uint32_t id = x.Find("Main");
  ASSERT_NE(id, 0u);
  manager->Focus(id);
  window->Activate();
  Served([&] { return manager->activations > 0; }, 1000);
  EXPECT_EQ(manager->activations, 0);
  // One without the keyboard is asked.
  manager->Focus(x.root);
  window->Activate();
  EXPECT_TRUE(Served([&] { return manager->activations > 0; }));
}

}  // namespace
