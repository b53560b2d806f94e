// Nested value data and parameter lists, read from a parameter's text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/framework/value_data.h"
#include "foundation/run_log.h"
#include "platform/runtime_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DebugLinesOff = 1;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    TPVDataRef root = ParsePVData(text);
    GetStringsArrayFromPVData(root, "a", 0);
    DebugPrintPVData(*root, 0);
  } catch (const TRuntimeError&) {
    // Nesting too deep is refused with its message.
  }
  ParseParameterList(text);
  return 0;
}
