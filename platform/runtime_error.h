// The program's internal consistency failure. Its text starts with the
// function or "Class/Method" that found the broken condition, e.g.
// "F:ScalePixmapTile Source.format<>Destination.format!". The main loop's
// guard turns an uncaught one into a crash report.
#pragma once

#include <stdexcept>
#include <string>

class TRuntimeError : public std::runtime_error {
 public:
  explicit TRuntimeError(const std::string& text) : std::runtime_error(text) {}
};

// Raises a TRuntimeError with the given text.
[[noreturn]] inline void RuntimeError(const std::string& text) {
  throw TRuntimeError(text);
}
