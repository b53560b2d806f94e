// A tiny HTTP server on 127.0.0.1 for tests of the program's web fetches:
// each path answers with the raw response given for it, unknown paths with
// 404, and a path given an empty response accepts the connection and never
// answers (a server that hangs). It runs on a thread of its own until the
// object goes.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A whole HTTP/1.1 response closing its connection.
inline std::string HttpResponse(int32_t status, const std::string& body,
                                const std::string& extraHeaders = "") {
  return "HTTP/1.1 " + std::to_string(status) + " Test\r\nContent-Type: text/plain\r\n" +
         "Content-Length: " + std::to_string(body.size()) + "\r\n" + extraHeaders +
         "Connection: close\r\n\r\n" + body;
}

class TLoopbackServer {
 public:
  explicit TLoopbackServer(std::map<std::string, std::string> answers)
      : routes(std::move(answers)) {
    listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener, 8) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port = ntohs(address.sin_port);
    serving = std::thread([this] { Serve(); });
  }
  ~TLoopbackServer() {
    stopping = true;
    if (serving.joinable()) serving.join();
    for (int connection : held) close(connection);
    if (listener >= 0) close(listener);
  }
  TLoopbackServer(const TLoopbackServer&) = delete;
  TLoopbackServer& operator=(const TLoopbackServer&) = delete;

  // 0 when the server could not start.
  int32_t Port() const { return port; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
  }
  int32_t Requests() const { return requests; }

 private:
  void Serve() {
    while (!stopping) {
      pollfd waiting{listener, POLLIN, 0};
      if (poll(&waiting, 1, 20) <= 0) continue;
      const int connection = accept(listener, nullptr, nullptr);
      if (connection < 0) continue;
      requests++;
      const std::string response = Answer(ReadRequestPath(connection));
      if (response.empty()) {
        held.push_back(connection);
        continue;
      }
      for (size_t sent = 0; sent < response.size();) {
        const ssize_t n =
            send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      shutdown(connection, SHUT_WR);
      close(connection);
    }
  }

  // The path of the request line, once the head has arrived ("" on failure).
  // The wait is generous: a loaded machine may be slow to send the head.
  std::string ReadRequestPath(int connection) {
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
      pollfd readable{connection, POLLIN, 0};
      if (poll(&readable, 1, 20000) <= 0) return {};
      const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
      if (n <= 0) return {};
      head.append(buffer, static_cast<size_t>(n));
    }
    const size_t start = head.find(' ');
    const size_t end = start == std::string::npos ? start : head.find(' ', start + 1);
    return end == std::string::npos ? std::string() : head.substr(start + 1, end - start - 1);
  }

  std::string Answer(const std::string& path) const {
    auto route = routes.find(path);
    return route == routes.end() ? HttpResponse(404, "not here") : route->second;
  }

  std::map<std::string, std::string> routes;
  int listener = -1;
  int32_t port = 0;
  std::atomic<bool> stopping{false};
  std::atomic<int32_t> requests{0};
  std::vector<int> held;
  std::thread serving;
};
