// A small text fetched from the web, such as the update check's version file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The body of a GET answered with a 2xx status, or nothing when the address
// is refused, the server cannot be reached or answers otherwise, the answer
// grows past maxBytes, or it takes longer than timeoutMs in all. Only https
// addresses are fetched, and http ones on the loopback interface (local test
// servers); a redirect must follow the same rule. While it waits the program
// is in the modal state: the toolkit emits nothing and takes no user input.
std::optional<std::string> FetchText(const std::string& url, int32_t timeoutMs, int64_t maxBytes);

// Whether FetchText may contact the address (scheme and host as above).
bool FetchableUrl(const std::string& url);
