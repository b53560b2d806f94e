// Object data files in both formats: the first byte picks the keyword
// (even) or the bracket (odd) reader, the rest is the file.
#include <cstddef>
#include <cstdint>

#include "foundation/framework/object_data.h"
#include "foundation/run_log.h"
#include "platform/runtime_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  DebugLinesOff = 1;
  TMemoryStream stream(data + 1, static_cast<int64_t>(size - 1));
  try {
    if (data[0] % 2 == 0) {
      ReadObjectData(stream, "fuzz.txt", nullptr);
    } else {
      LoadData(stream, "fuzz.txt", nullptr);
    }
  } catch (const TRuntimeError&) {
    // The reader's own messages are the expected way out.
  }
  return 0;
}
