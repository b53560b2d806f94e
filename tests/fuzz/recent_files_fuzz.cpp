// "recent_files.txt": the list of recently used board files.
#include "app/files/recent_files.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InitFuzzModules();
  TRecentFiles recent;
  recent.nMax = 12;
  TMemoryStream stream(data, static_cast<int64_t>(size));
  recent.Read(stream);
  if (recent.paths.size() > 12) __builtin_trap();
  return 0;
}
