// FetchText against a server on the loopback interface: what it returns,
// what it refuses before contacting anything, its size and time limits.
#include "platform/fetch_text.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "platform/events.h"
#include "platform/gui_test_driver.h"
#include "support/loopback_server.h"

TEST(FetchTextTest, OnlyHttpsAndLoopbackHttpAreFetched) {
  const std::pair<const char*, bool> cases[] = {
      {"https://example.com/version.txt", true},
      {"HTTPS://example.com/", true},
      {"http://127.0.0.1:8080/v.txt", true},
      {"http://localhost/v.txt", true},
      {"http://[::1]:8080/", true},
      {"http://example.com/version.txt", false},
      {"http://10.0.0.1/", false},
      {"ftp://127.0.0.1/v.txt", false},
      {"file:///etc/hostname", false},
      {"https://", false},
      {"", false},
      {"version.txt", false},
  };
  for (const auto& [url, fetchable] : cases) {
    EXPECT_EQ(FetchableUrl(url), fetchable) << url;
    if (!fetchable) {
      EXPECT_FALSE(FetchText(url, 1000, 1024)) << url;
    }
  }
}

TEST(FetchTextTest, AnswersWithinTheLimits) {
  const std::string big(70000, 'x');
  TLoopbackServer server({
      {"/version.txt", HttpResponse(200, "name:Quillora\nfull:1.081\n")},
      {"/big.txt", HttpResponse(200, big)},
      {"/moved", HttpResponse(302, "", "Location: /version.txt\r\n")},
      {"/away", HttpResponse(302, "", "Location: http://example.com/version.txt\r\n")},
      {"/error", HttpResponse(500, "full:1.081\n")},
      {"/silent", ""},
  });
  ASSERT_NE(server.Port(), 0);
  struct TCase {
    const char* path;
    int64_t maxBytes;
    std::optional<std::string> text;
  };
  const TCase cases[] = {
      {"/version.txt", 1024, "name:Quillora\nfull:1.081\n"},
      {"/big.txt", 70000, big},
      {"/big.txt", 65536, std::nullopt},
      {"/moved", 1024, "name:Quillora\nfull:1.081\n"},
      {"/away", 1024, std::nullopt},
      {"/error", 1024, std::nullopt},
      {"/missing", 1024, std::nullopt},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(FetchText(server.Url(c.path), 10000, c.maxBytes), c.text) << c.path;
  EXPECT_EQ(ModalDepth, 0);
}

TEST(FetchTextTest, AServerThatNeverAnswersTimesOut) {
  TLoopbackServer server(std::map<std::string, std::string>{{"/silent", ""}});
  ASSERT_NE(server.Port(), 0);
  // Each fetch gives up after 300 ms. On a loaded machine one may give up
  // before its request has even reached the server: fetch again until one
  // has (the server's thread counts it when it gets to it).
  int32_t fetches = 0;
  EXPECT_TRUE(ProcessToolkitEventsUntil([&] {
    ++fetches;
    EXPECT_FALSE(FetchText(server.Url("/silent"), 300, 1024));
    return server.Requests() > 0;
  }));
  EXPECT_LE(server.Requests(), fetches);
  EXPECT_EQ(ModalDepth, 0);
}
