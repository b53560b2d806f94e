// BMP files: header, palettes, bit fields and run-length data.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzImage(data, size, LoadBMP);
}
