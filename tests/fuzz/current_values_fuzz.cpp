// A current-values file of one of the other tools ("current_bucket.txt" and
// the like), read from a stream without the kind word check. The first byte
// picks the tool; the rest is the file.
#include "fuzz_support.h"
#include "fuzz_tools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InitFuzzModules();
  if (size < 1) return 0;
  std::shared_ptr<TTool> tool = MakeToolOfKind(data[0]);
  TMemoryStream stream(data + 1, static_cast<int64_t>(size - 1));
  tool->LoadParameters(&stream);
  WriteBack(*tool);
  return 0;
}
