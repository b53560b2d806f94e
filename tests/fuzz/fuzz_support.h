// Shared by the fuzz targets: the modules a reader needs, made once, and a
// walk over a decoded pixmap so the sanitizers see every pixel it claims.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/application_buffers.h"
#include "document/document_module.h"
#include "document/saved_bitmap.h"
#include "foundation/run_log.h"
#include "platform/pixmap.h"
#include "raster/alpha_curves.h"
#include "raster/flood_fill.h"
#include "raster/raster_compositing.h"
#include "raster/raster_transforms_init.h"

inline void InitFuzzModules() {
  static bool done = false;
  if (done) return;
  done = true;
  DebugLinesOff = 1;
  InitRasterTransforms();
  InitRasterCompositing();
  InitPixmapOperations();
  InitStrokeAlphaCurves();
  MakeApplicationBuffers();
  InitDocumentModule();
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
