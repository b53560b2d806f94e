// TGA files: colour maps, origins and run-length packets.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzImage(data, size, LoadTGA);
}
