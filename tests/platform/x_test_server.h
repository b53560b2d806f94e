// An X server of a suite's own (Xvfb), on the first free display from :100
// up: never a low number another program on the machine starts its own
// server on.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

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
