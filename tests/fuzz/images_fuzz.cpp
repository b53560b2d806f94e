// Any image the program is given: the format found by content, the size
// query that reads only the header, then the full decode.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzImage(data, size, static_cast<TPixmapRef (*)(TStream&)>(LoadPixmap));
}
