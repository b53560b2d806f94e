#include "foundation/run_log.h"

#include <cstdio>

int32_t ReleaseMode = 0;
int32_t DebugLinesOff = 0;
TBasicDebugRef RunDebugLog;

void PrintDebugLine(const std::string& text) {
  std::string line = ">>> ";
  line += text;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}
