/*
 * Sends log lines to a file, to standard output or to both, opening and closing the file around
 * each write.
 */
#include "foundation/run_log.h"

#include <cstdio>

#include "platform/stream.h"
#include "platform/system.h"

int32_t ReleaseMode = 0;
int32_t DebugLinesOff = 0;
// Muted and without a file until the start-up makes the real one.
TBasicDebugRef RunDebugLog = std::make_shared<TBasicDebug>();

void PrintDebugLine(const std::string& text) {
  std::string line = ">>> ";
  line += text;
  line += '\n';
  // The line goes out in one write, newline included, and the flush pushes it out of the stdio
  // buffer before the call returns.
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

std::shared_ptr<TBasicDebug> TBasicDebug::Create(int32_t kind, const std::string& name) {
  auto log = std::make_shared<TBasicDebug>();
  log->kind = kind;
  log->name = name;
  if (!name.empty()) log->InitFile();
  return log;
}

void TBasicDebug::InitFile() {
  if (name.empty()) return;
  file = OpenWriteStream(name);
  if (!file) return;
  file->WriteLine("Run Debug file  - created in: " + CurrentDateText() +
                  " at: " + CurrentTimeText());
  file->Close();
  SetPermission();
}

void TBasicDebug::OutText(const std::string& text) {
  if ((kind == WRITE_OUTPUT || kind == WRITE_PRINT_OUTPUT) && !name.empty()) {
    // Reopened for every line, so nothing stays open between calls.
    file = OpenUpdateStream(name);
    if (file) {
      // Moves to the end first, so the new line follows the earlier ones.
      file->Seek(file->Size());
      file->WriteLine(text);
      file->Close();
      SetPermission();
    }
  }
  // DebugLine still obeys DebugLinesOff, so a printing log can stay silent.
  if (kind == PRINT_OUTPUT || kind == WRITE_PRINT_OUTPUT) DebugLine(text);
}

void TBasicDebug::Close() {
  if (!file) return;
  file->Close();
  SetPermission();
  file.reset();
}
