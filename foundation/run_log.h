// The run log (a text file in the user data folder, created at every start
// with one header line) and debug lines (">>> " + text on standard output).
// The start-up mutes both; muted, a call costs one flag test and its text is
// not even composed, so the calls can stay on hot paths.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/text_format.h"

class TStream;

// 1 once the start-up runs as a release: debug lines and the run log muted.
extern int32_t ReleaseMode;
// When not 0, DebugLine prints nothing.
extern int32_t DebugLinesOff;

// Prints ">>> " + text as one line on standard output, unmuted.
void PrintDebugLine(const std::string& text);

// DebugLine("time:", ms): the parts are joined (numbers locale-independent)
// only when debug lines are on.
template <class... Parts>
inline void DebugLine(const Parts&... parts) {
  if (DebugLinesOff != 0) return;
  PrintDebugLine(ComposeText(parts...));
}

class TBasicDebug {
 public:
  static constexpr int32_t NO_OUTPUT = 0;
  static constexpr int32_t WRITE_OUTPUT = 1;        // append to the file
  static constexpr int32_t PRINT_OUTPUT = 2;        // print as a debug line
  static constexpr int32_t WRITE_PRINT_OUTPUT = 3;  // both, file first

  int32_t kind = NO_OUTPUT;
  std::string name;  // the file's path
  std::shared_ptr<TStream> file;

  virtual ~TBasicDebug() = default;

  // With a name, the file is created at once (whatever the kind).
  static std::shared_ptr<TBasicDebug> Create(int32_t kind, const std::string& name);

  // Creates (or truncates) the file with the header line
  // "Run Debug file  - created in: 05 Mar 2014 at: 17:03:09". A file that
  // cannot be created is skipped: the log is a diagnostic, never a reason to
  // stop.
  virtual void InitFile();
  // Out("size:", n): composed and written only when the kind asks for it.
  template <class... Parts>
  void Out(const Parts&... parts) {
    if (kind == NO_OUTPUT) return;
    OutText(ComposeText(parts...));
  }
  // Appends one line (reopening the file, so nothing stays open) and/or
  // prints it, by kind. A file that cannot be appended to is skipped.
  virtual void OutText(const std::string& text);
  // Called after every write; nothing to do on this platform.
  virtual void SetPermission() {}
  virtual void Close();
};

using TBasicDebugRef = std::shared_ptr<TBasicDebug>;

// The program's run log. Never null once the foundation is initialised (a
// muted log without a file until the start-up makes the real one).
extern TBasicDebugRef RunDebugLog;
