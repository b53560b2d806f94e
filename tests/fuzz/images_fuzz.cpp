// Any image the program is given: the format found by content, the size
// query that reads only the header, then the full decode.
#include "fuzz_support.h"
#include "platform/image_codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream stream(data, static_cast<int64_t>(size));
  int32_t width = 0, height = 0;
  ReadImageSize(stream, width, height);
  if (TPixmapRef pixmap = LoadPixmap(stream)) TouchPixels(*pixmap);
  return 0;
}
