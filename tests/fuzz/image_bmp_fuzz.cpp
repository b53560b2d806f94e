// BMP files: header, palettes, bit fields and run-length data.
#include "fuzz_support.h"
#include "platform/image_codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream stream(data, static_cast<int64_t>(size));
  int32_t width = 0, height = 0;
  ReadImageSize(stream, width, height);
  if (TPixmapRef pixmap = LoadBMP(stream)) TouchPixels(*pixmap);
  return 0;
}
