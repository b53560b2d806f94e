// BMP decoding: Windows headers of 40 to 124 bytes and the OS/2 ones (12,
// 16 to 64), palettes of 1, 2, 4 and 8 bits, 4- and 8-bit run-length data,
// 16- and 32-bit bit fields, 24- and 32-bit true colour, rows stored
// bottom-up or top-down (negative height). Bit-field channels are scaled to
// the full 0..255 range, rounding to nearest (4 bits: 0xF gives 255). A
// palette index past the palette gives black, and run-length pixels the data
// never reaches take palette entry 0, so a file always decodes the same way.
// A file that ends before its pixels do is refused, never padded.
#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/image_codec_limits.h"
#include "platform/image_codecs.h"

namespace {

enum : uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6 };

uint32_t Le16(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

uint32_t Le32(const uint8_t* p) {
  return Le16(p) | Le16(p + 2) << 16;
}

struct TBmpHeader {
  int64_t width = 0, height = 0;  // height made positive
  bool topDown = false;
  int32_t bits = 0;
  uint32_t compression = BI_RGB;
  uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  std::vector<uint32_t> palette;     // 0xRRGGBB
  int64_t dataAt = 0;                // stream position of the pixels
};

bool Fail(const std::string& reason) {
  LastImageError = "BMP not loaded: " + reason;
  return false;
}

// Reads everything before the pixels; false with LastImageError. The size
// query stops after the dimensions.
bool ReadBmpHeader(TStream& stream, TBmpHeader& h, bool sizeOnly) {
  const int64_t start = stream.Position();
  uint8_t file[14];
  if (stream.ReadRaw(file, sizeof file) != sizeof file || file[0] != 'B' || file[1] != 'M')
    return Fail("not a BMP file");
  const uint32_t dataOffset = Le32(file + 10);
  uint8_t info[124] = {0};
  if (stream.ReadRaw(info, 4) != 4) return Fail("header cut short");
  const uint32_t headerSize = Le32(info);
  if (headerSize < 12 || (headerSize > 12 && headerSize < 16) || headerSize > 124)
    return Fail("unknown header size " + std::to_string(headerSize));
  if (stream.ReadRaw(info + 4, headerSize - 4) != int64_t{headerSize} - 4)
    return Fail("header cut short");
  const bool core = headerSize == 12;
  const bool os2 = headerSize < 40 || headerSize == 64;
  int64_t height;
  if (core) {
    h.width = Le16(info + 4);
    height = static_cast<int16_t>(Le16(info + 6));
    h.bits = static_cast<int32_t>(Le16(info + 10));
  } else {
    h.width = static_cast<int32_t>(Le32(info + 4));
    height = static_cast<int32_t>(Le32(info + 8));
    h.bits = static_cast<int32_t>(Le16(info + 14));
    h.compression = Le32(info + 16);
  }
  h.topDown = height < 0;
  h.height = height < 0 ? -height : height;
  if (h.width <= 0 || h.height <= 0)
    return Fail("bad size " + std::to_string(h.width) + "x" + std::to_string(height));
  if (sizeOnly) return true;

  // OS/2 headers give compression 3 and 4 other meanings (Huffman, 24-bit
  // run-length), which nobody writes any more.
  const uint32_t c = h.compression;
  const int32_t b = h.bits;
  const bool supported =
      (c == BI_RGB && (b == 1 || b == 2 || b == 4 || b == 8 || b == 16 || b == 24 || b == 32)) ||
      (c == BI_RLE8 && b == 8) || (c == BI_RLE4 && b == 4) ||
      ((c == BI_BITFIELDS || c == BI_ALPHABITFIELDS) && !os2 && (b == 16 || b == 32));
  if (!supported)
    return Fail("unsupported compression " + std::to_string(c) + " with " + std::to_string(b) +
                " bits per pixel");

  // Masks: in the header from 52 bytes on, else behind a 40-byte header.
  int64_t paletteAt = start + 14 + headerSize;
  if (c == BI_BITFIELDS || c == BI_ALPHABITFIELDS) {
    if (headerSize >= 52) {
      for (int i = 0; i < 3; ++i) h.masks[i] = Le32(info + 40 + 4 * i);
      if (headerSize >= 56) h.masks[3] = Le32(info + 52);
    } else {
      const int count = c == BI_ALPHABITFIELDS ? 4 : 3;
      uint8_t masks[16];
      if (stream.ReadRaw(masks, 4 * count) != 4 * count) return Fail("bit fields cut short");
      for (int i = 0; i < count; ++i) h.masks[i] = Le32(masks + 4 * i);
      paletteAt += 4 * count;
    }
  } else if (b == 16) {
    h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
  } else if (b >= 24) {
    h.masks[0] = 0xFF0000, h.masks[1] = 0xFF00, h.masks[2] = 0xFF;
    if (b == 32) h.masks[3] = 0xFF000000u;
  }

  // The palette runs up to the pixels; a true-colour file may carry one too,
  // which is skipped. An offset pointing into the headers is ignored.
  const int entrySize = core ? 3 : 4;
  const uint32_t colorsUsed = core ? 0 : Le32(info + 32);
  const bool offsetValid = start + int64_t{dataOffset} >= paletteAt;
  if (b <= 8) {
    int64_t count = colorsUsed == 0 ? int64_t{1} << b : std::min<int64_t>(colorsUsed, 1 << b);
    if (offsetValid) count = std::min<int64_t>(count, (start + dataOffset - paletteAt) / entrySize);
    std::vector<uint8_t> entries(static_cast<size_t>(count * entrySize));
    if (stream.ReadRaw(entries.data(), count * entrySize) != count * entrySize)
      return Fail("palette cut short");
    for (int64_t i = 0; i < count; ++i) {
      const uint8_t* e = entries.data() + i * entrySize;
      h.palette.push_back(uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0]);
    }
    h.dataAt = offsetValid ? start + dataOffset : paletteAt + count * entrySize;
  } else {
    h.dataAt = offsetValid ? start + dataOffset : paletteAt;
  }
  return true;
}

// One channel of a bit-field pixel scaled to 0..255, rounding to nearest.
struct TChannel {
  uint32_t mask = 0;
  int shift = 0;
  uint64_t max = 0;

  explicit TChannel(uint32_t m) : mask(m) {
    if (m == 0) return;
    shift = std::countr_zero(m);
    max = m >> shift;
  }
  uint8_t operator()(uint32_t pixel, uint8_t missing) const {
    if (max == 0) return missing;
    return static_cast<uint8_t>((((pixel & mask) >> shift) * 255 + max / 2) / max);
  }
};

void PutColor(uint8_t* dst, uint32_t rgb, bool alpha) {
  dst[0] = static_cast<uint8_t>(rgb >> 16);
  dst[1] = static_cast<uint8_t>(rgb >> 8);
  dst[2] = static_cast<uint8_t>(rgb);
  if (alpha) dst[3] = 255;
}

uint32_t PaletteColor(const TBmpHeader& h, uint32_t index) {
  return index < h.palette.size() ? h.palette[index] : 0;
}

// Rows stored one after another, each padded to 4 bytes; the last row may
// lack its padding.
bool DecodeRows(TStream& stream, const TBmpHeader& h, TPixmap& pixmap, bool alpha) {
  const int64_t used = (h.width * h.bits + 7) / 8;
  const int64_t rowBytes = (h.width * h.bits + 31) / 32 * 4;
  std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
  const TChannel red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]), opacity(h.masks[3]);
  const int out = alpha ? 4 : 3;
  bool anyAlpha = false;
  for (int64_t r = 0; r < h.height; ++r) {
    const int64_t want = r + 1 < h.height ? rowBytes : used;
    if (stream.ReadRaw(row.data(), want) != want) return Fail("data ends early");
    const int32_t y = static_cast<int32_t>(h.topDown ? r : h.height - 1 - r);
    uint8_t* dst = pixmap.PixelPtr(0, y);
    const uint8_t* src = row.data();
    for (int64_t x = 0; x < h.width; ++x, dst += out) {
      if (h.bits <= 8) {
        const int64_t bit = x * h.bits;
        const uint32_t index = (src[bit / 8] >> (8 - h.bits - bit % 8)) & ((1u << h.bits) - 1);
        PutColor(dst, PaletteColor(h, index), alpha);
        continue;
      }
      const uint8_t* p = src + x * (h.bits / 8);
      const uint32_t pixel = h.bits == 16   ? Le16(p)
                             : h.bits == 24 ? Le16(p) | uint32_t(p[2]) << 16
                                            : Le32(p);
      dst[0] = red(pixel, 0);
      dst[1] = green(pixel, 0);
      dst[2] = blue(pixel, 0);
      if (alpha) {
        dst[3] = opacity(pixel, 255);
        anyAlpha |= dst[3] != 0;
      }
    }
  }
  // Many writers leave the fourth byte 0 in images without transparency: an
  // alpha channel that is 0 everywhere means an opaque image.
  if (alpha && !anyAlpha)
    for (int32_t y = 0; y < pixmap.height; ++y)
      for (int32_t x = 0; x < pixmap.width; ++x) pixmap.PixelPtr(x, y)[3] = 255;
  return true;
}

// 4- and 8-bit run-length data: pairs (count, index), and escapes after a 0
// count: 0 ends the row, 1 the image, 2 moves by (dx, dy), n >= 3 gives n
// literal indices padded to 2 bytes. Pixels past the row's end are dropped.
bool DecodeRunLength(const std::vector<uint8_t>& data, const TBmpHeader& h, TPixmap& pixmap) {
  const bool four = h.compression == BI_RLE4;
  std::vector<uint8_t> indices(static_cast<size_t>(h.width * h.height), 0);
  int64_t x = 0, y = 0;
  size_t i = 0;
  auto put = [&](uint32_t index) {
    if (x < h.width && y < h.height)
      indices[static_cast<size_t>(y * h.width + x)] = static_cast<uint8_t>(index);
    ++x;
  };
  bool ended = false;
  while (!ended && y < h.height) {
    if (data.size() - i < 2) {
      // Some writers stop after the last pixel without an end marker.
      if (y == h.height - 1 && x >= h.width) break;
      return Fail("data ends early");
    }
    const uint8_t count = data[i], value = data[i + 1];
    i += 2;
    if (count > 0) {
      for (int k = 0; k < count; ++k) put(four ? (k % 2 ? value & 15 : value >> 4) : value);
    } else if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      ended = true;
    } else if (value == 2) {
      if (data.size() - i < 2) return Fail("data ends early");
      x += data[i];
      y += data[i + 1];
      i += 2;
    } else {
      const size_t bytes = four ? (value + 1u) / 2 : value;
      if (data.size() - i < bytes) return Fail("data ends early");
      for (int k = 0; k < value; ++k)
        put(four ? (k % 2 ? data[i + k / 2] & 15 : data[i + k / 2] >> 4) : data[i + k]);
      i += std::min(data.size() - i, (bytes + 1) & ~size_t{1});
    }
  }
  for (int64_t r = 0; r < h.height; ++r) {
    uint8_t* dst = pixmap.PixelPtr(0, static_cast<int32_t>(h.topDown ? r : h.height - 1 - r));
    const uint8_t* src = indices.data() + r * h.width;
    for (int64_t c = 0; c < h.width; ++c, dst += 3) PutColor(dst, PaletteColor(h, src[c]), false);
  }
  return true;
}

}  // namespace

bool ReadBmpSize(TStream& stream, int32_t& width, int32_t& height) {
  TBmpHeader h;
  const std::string error = LastImageError;  // a size query leaves no reason behind
  const bool ok = ReadBmpHeader(stream, h, true) && h.width <= INT32_MAX && h.height <= INT32_MAX;
  LastImageError = error;
  if (!ok) return false;
  width = static_cast<int32_t>(h.width);
  height = static_cast<int32_t>(h.height);
  return true;
}

TPixmapRef LoadBMP(TStream& stream) {
  LastImageError.clear();
  TBmpHeader h;
  if (!ReadBmpHeader(stream, h, false) || !ImageSizeAllowed(h.width, h.height, 4)) return nullptr;
  if (!stream.Seek(h.dataAt) || stream.Position() != h.dataAt) {
    Fail("data ends early");
    return nullptr;
  }
  const bool runLength = h.compression == BI_RLE8 || h.compression == BI_RLE4;
  // Check the data against the size before allocating for it. Uncompressed
  // rows have a fixed length; a run-length pair gives at most 255 pixels
  // for 2 bytes.
  const int64_t remaining = stream.Remaining();
  if (runLength ? h.width * h.height > 128 * remaining + 65536
                : (h.width * h.bits + 31) / 32 * 4 * (h.height - 1) + (h.width * h.bits + 7) / 8 >
                      remaining) {
    LastImageError = "BMP data too short for its size";
    return nullptr;
  }
  const bool alpha = h.masks[3] != 0;
  TPixmapRef pixmap = NewImagePixmap(static_cast<int32_t>(h.width), static_cast<int32_t>(h.height),
                                     alpha ? PF_RGBA8888 : PF_RGB888);
  if (!pixmap) return nullptr;
  bool ok;
  if (runLength) {
    std::vector<uint8_t> data(static_cast<size_t>(remaining));
    ok = remaining > 0 && stream.ReadRaw(data.data(), remaining) == remaining
             ? DecodeRunLength(data, h, *pixmap)
             : Fail("data ends early");
  } else {
    ok = DecodeRows(stream, h, *pixmap, alpha);
  }
  return ok ? pixmap : nullptr;
}
