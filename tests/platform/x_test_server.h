// An X server of a suite's own (Xvfb), on the first free display from :100
// up: never a low number another program on the machine starts its own
// server on.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// The atom named `name` on `connection`, made if none has it yet.
inline xcb_atom_t InternXAtom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
      nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

// Returns once the X server has done every request sent on `connection`.
inline void SyncX(xcb_connection_t* connection) {
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

class XTestServer {
 public:
  XTestServer() {
    for (int number = 100; number < 200 && display.empty(); number++) Start(number);
  }
  ~XTestServer() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  XTestServer(const XTestServer&) = delete;
  XTestServer& operator=(const XTestServer&) = delete;
  std::string display;

 private:
  // The server writes its display number once it takes connections; it
  // ends at once where the number is taken.
  void Start(int number) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const std::string name = ":" + std::to_string(number);
      const std::string fd = std::to_string(fds[1]);
      if (FILE* null = std::fopen("/dev/null", "w")) dup2(fileno(null), 2);
      // No reset as each test's last client leaves: the next would find it
      // going.
      execlp("Xvfb", "Xvfb", name.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24",
             "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char told[32] = {};
    size_t got = 0;
    while (got < sizeof told - 1) {
      const ssize_t n = read(fds[0], told + got, sizeof told - 1 - got);
      if (n <= 0) break;
      got += n;
      if (told[got - 1] == '\n') break;
    }
    close(fds[0]);
    if (got > 0) {
      display = ":" + std::string(told, std::strcspn(told, "\n"));
    } else if (pid > 0) {
      waitpid(pid, nullptr, 0);
      pid = -1;
    }
  }

  pid_t pid = -1;
};

// A suite on an X server of its own, with two connections to it: the
// program's, and the one the tests play the window manager on.
class XServerTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    if (!Server) Server = new XTestServer();
  }
  static void TearDownTestSuite() {
    delete Server;
    Server = nullptr;
  }

  void SetUp() override {
    ASSERT_FALSE(Server->display.empty()) << "Xvfb did not start";
    program = xcb_connect(Server->display.c_str(), nullptr);
    manager = xcb_connect(Server->display.c_str(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(program)) << Server->display;
    ASSERT_FALSE(xcb_connection_has_error(manager)) << Server->display;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(program)).data;
    root = screen->root;
    visual = screen->root_visual;
    // Nothing of an earlier test's window manager is left.
    xcb_delete_property(manager, root, Atom("_NET_SUPPORTING_WM_CHECK"));
    Sync(manager);
  }
  void TearDown() override {
    if (program) xcb_disconnect(program);
    if (manager) xcb_disconnect(manager);
  }

  static void Sync(xcb_connection_t* c) { SyncX(c); }
  xcb_atom_t Atom(const char* name) { return InternXAtom(manager, name); }

  inline static XTestServer* Server = nullptr;
  xcb_connection_t* program = nullptr;
  xcb_connection_t* manager = nullptr;
  uint32_t root = 0;
  xcb_visualid_t visual = 0;
};
