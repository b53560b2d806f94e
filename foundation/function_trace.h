// The function trace: which of the program's operations are running now and
// how far each has got. The crash report lists it after an uncaught error,
// and the logic step checks that it is empty when a step ends.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

// One marker: "Class/Method", "F:" + function name, or "Root:F:Logic".
class TAFdebug {
 public:
  std::string name;
  int32_t pos = 0;  // last checkpoint passed (10, 20, 30, ...)

  TAFdebug& Make(const std::string& markerName) {
    name = markerName;
    return *this;
  }
};

using TAFdebugRef = std::shared_ptr<TAFdebug>;

class TActiveFunctionsDebug {
 public:
  // Outermost first.
  std::vector<TAFdebugRef> ActiveFunctions;

  // Appends the marker and hands it back, so a caller pushes and keeps it in
  // one expression.
  const TAFdebugRef& Add(const TAFdebugRef& marker);
  // Removes the first entry that is this very marker; nothing when absent.
  void Remove(const TAFdebug* marker);
  void Remove(const TAFdebugRef& marker) { Remove(marker.get()); }
  // "name pos" per marker, outermost first.
  std::vector<std::string> GetDebugText() const;
};

extern TActiveFunctionsDebug ActiveFunctionsDebug;

// Pushes a marker for the lifetime of a scope. On a normal return (or any
// scope exit that is not an exception unwinding through it) the marker is
// removed; while an exception passes through, the marker stays in the trace,
// so the crash report shows the chain that was running when it failed.
//
//   TAFdebugScope af("TBoard/Make");
//   af->pos = 10;
class TAFdebugScope {
 public:
  explicit TAFdebugScope(const char* name)
      : marker_(std::make_shared<TAFdebug>()), exceptionsAtEntry_(std::uncaught_exceptions()) {
    marker_->name = name;
    ActiveFunctionsDebug.Add(marker_);
  }
  ~TAFdebugScope() {
    if (std::uncaught_exceptions() <= exceptionsAtEntry_) ActiveFunctionsDebug.Remove(marker_);
  }
  TAFdebugScope(const TAFdebugScope&) = delete;
  TAFdebugScope& operator=(const TAFdebugScope&) = delete;

  TAFdebug* operator->() const { return marker_.get(); }
  const TAFdebugRef& marker() const { return marker_; }

 private:
  TAFdebugRef marker_;
  int exceptionsAtEntry_;
};
