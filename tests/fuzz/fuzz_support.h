// Shared by the fuzz targets: the modules a reader needs, made once, and a
// walk over a decoded pixmap so the sanitizers see every pixel it claims.
#pragma once

#include <cstddef>
#include <cstdint>

#include "document/document_test_setup.h"
#include "document/saved_bitmap.h"
#include "platform/image_codecs.h"
#include "platform/pixmap.h"

// The document tests' modules and the codec row buffers, made once.
inline void InitFuzzModules() {
  static bool done = false;
  if (done) return;
  done = true;
  InitDocumentTestModules();
  InitBitmapCodecGlobals();
}

// Reads every byte of every row; the sum keeps the reads from being dropped.
inline uint32_t TouchPixels(const TPixmap& pixmap) {
  uint32_t sum = 0;
  if (!pixmap.pixels) return sum;
  const int64_t rowBytes = int64_t{pixmap.width} * BytesPerPixel(pixmap.format);
  for (int32_t y = 0; y < pixmap.height; ++y) {
    const uint8_t* row = pixmap.PixelPtr(0, y);
    for (int64_t x = 0; x < rowBytes; ++x) sum += row[x];
  }
  return sum;
}

// Splits the input at the first occurrence of a 4-byte marker: targets that
// need several files take them from one input this way.
inline size_t SplitAt(const uint8_t* data, size_t size, const char* marker, size_t from = 0) {
  for (size_t i = from; i + 4 <= size; ++i)
    if (data[i] == uint8_t(marker[0]) && data[i + 1] == uint8_t(marker[1]) &&
        data[i + 2] == uint8_t(marker[2]) && data[i + 3] == uint8_t(marker[3]))
      return i;
  return size;
}

// An image target: the size query that reads only the header, then the
// decoder, over the same bytes.
inline int FuzzImage(const uint8_t* data, size_t size, TPixmapRef (*load)(TStream&)) {
  TMemoryStream stream(data, static_cast<int64_t>(size));
  int32_t width = 0, height = 0;
  ReadImageSize(stream, width, height);
  if (TPixmapRef pixmap = load(stream)) TouchPixels(*pixmap);
  return 0;
}
