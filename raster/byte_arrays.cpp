/*
 * Converts between byte arrays held as vectors of rows and pixmaps, and builds or copies such
 * arrays. Both array-to-pixmap conversions run CheckArray first, then size the pixmap from row 0
 * and fill it row by row through PixelPtr. The functions share no state, and results come back by
 * value or as a new pixmap.
 */
#include "raster/byte_arrays.h"

#include <cstring>
#include <string>

#include "platform/runtime_error.h"
#include "raster/raster_services.h"

namespace {

void CheckArray(const TByteArray2D& bytes, const char* fn) {
  // Comes first because the later checks read bytes[0], which must exist.
  if (bytes.empty() || bytes[0].empty()) RuntimeError(std::string(fn) + " empty byte array!");
  for (const auto& row : bytes) {
    if (row.size() != bytes[0].size())
      RuntimeError(std::string(fn) + " rows of different lengths!");
  }
  // Keeps the int32_t casts of width and height lossless, and the 4 * x byte offsets within
  // int32_t.
  if (bytes[0].size() > INT32_MAX / 4 || bytes.size() > INT32_MAX)
    RuntimeError(std::string(fn) + " byte array too large!");
}

}  // namespace

TPixmapRef ByteArrayToRGBAPixmap(const TByteArray2D& bytes, uint32_t color) {
  CheckArray(bytes, "F:ByteArrayToRGBAPixmap");
  const int32_t width = static_cast<int32_t>(bytes[0].size()),
                height = static_cast<int32_t>(bytes.size());
  auto pixmap = AllocatePixmap(width, height, PF_RGBA8888, 4);
  // A pixmap without pixel memory is returned as it is, so callers must test pixels before using
  // it.
  if (!pixmap->pixels) return pixmap;
  const uint32_t rgb = color & 0x00FFFFFFu;
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = pixmap->PixelPtr(0, y);
    for (int32_t x = 0; x < width; ++x) {
      // The colour's own top byte is dropped: colour 0xFF112233 with array byte 0x80 gives
      // 0x80112233, stored on a little-endian machine as 33 22 11 80.
      const uint32_t v = rgb | (uint32_t(bytes[y][x]) << 24);
      std::memcpy(row + 4 * x, &v, 4);
    }
  }
  return pixmap;
}

TPixmapRef ByteArrayToAlphaPixmap(const TByteArray2D& bytes) {
  CheckArray(bytes, "F:ByteArrayToAlphaPixmap");
  const int32_t width = static_cast<int32_t>(bytes[0].size()),
                height = static_cast<int32_t>(bytes.size());
  auto pixmap = AllocatePixmap(width, height, PF_A8, 4);
  if (!pixmap->pixels) return pixmap;
  // Each array row is its own allocation, so one memcpy cannot cover the whole image.
  for (int32_t y = 0; y < height; ++y) std::memcpy(pixmap->PixelPtr(0, y), bytes[y].data(), width);
  return pixmap;
}

TByteArray2D AlphaPixmapToByteArray(const TPixmapRef& pixmap) {
  if (!pixmap || !pixmap->pixels || BytesPerPixel(pixmap->format) == 0) {
    RuntimeError("F:AlphaPixmapToByteArray Pixmap.pixels=null");
  }
  TByteArray2D bytes(pixmap->height);
  for (int32_t y = 0; y < pixmap->height; ++y) {
    const uint8_t* row = pixmap->PixelPtr(0, y);
    bytes[y].assign(row, row + pixmap->width);
  }
  return bytes;
}

// A null pixmap or null pixels also gives 0; the scan stops at the first byte that is not 255.
int32_t PixmapHasTransparency(const TPixmapRef& pixmap) {
  if (!pixmap || !pixmap->pixels) return 0;
  if (pixmap->format == PF_RGBA8888) {
    for (int32_t y = 0; y < pixmap->height; ++y) {
      const uint8_t* row = pixmap->PixelPtr(0, y);
      for (int32_t x = 0; x < pixmap->width; ++x)
        if (row[4 * x + 3] != 255) return 1;
    }
  } else if (pixmap->format == PF_A8) {
    for (int32_t y = 0; y < pixmap->height; ++y) {
      const uint8_t* row = pixmap->PixelPtr(0, y);
      for (int32_t x = 0; x < pixmap->width; ++x)
        if (row[x] != 255) return 1;
    }
  }
  return 0;
}

std::vector<std::vector<uint8_t>> MakeByteArrays(int32_t length, int32_t count, int32_t fill) {
  // A negative size would turn into a huge unsigned length in the vector constructors.
  if (length < 0 || count < 0) RuntimeError("F:MakeByteArrays negative size!");
  // Fill keeps only its low 8 bits: 300 gives 44, and 256 gives 0.
  return std::vector<std::vector<uint8_t>>(
      count, std::vector<uint8_t>(length, fill > 0 ? uint8_t(fill) : 0));
}

std::vector<std::vector<uint8_t>> CopyByteArrays(const std::vector<std::vector<uint8_t>>& arrays) {
  return arrays;
}
