/*
 * Recognises an image by its leading bytes and hands the stream to the decoder or size reader for
 * that format. LoadPixmap and ReadImageSize both start with DetectImageFormat, which rewinds, so
 * the chosen reader meets the signature again. The path forms open a stream and pass it to the
 * stream forms. Loading sets LastImageError here when the path does not open or no format matches;
 * a size query here only returns false.
 */
#include "platform/image_codecs.h"

#include <cstring>

#include "platform/image_codec_limits.h"

std::string LastImageError;

TImageFormat DetectImageFormat(TStream& stream) {
  const int64_t start = stream.Position();
  uint8_t head[8] = {0};
  const int64_t got = stream.ReadRaw(head, sizeof head);
  // Rewound before the TGA test too, because LooksLikeTGA examines the data at the stream's
  // current position.
  stream.Seek(start);
  static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (got >= 8 && std::memcmp(head, png, 8) == 0) return IMAGE_PNG;
  if (got >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return IMAGE_JPEG;
  if (got >= 2 && head[0] == 'B' && head[1] == 'M') return IMAGE_BMP;
  if (got > 0 && LooksLikeTGA(stream)) return IMAGE_TGA;
  return IMAGE_UNKNOWN;
}

TPixmapRef LoadPixmap(TStream& stream) {
  switch (DetectImageFormat(stream)) {
    case IMAGE_PNG:
      return LoadPNG(stream);
    case IMAGE_JPEG:
      return LoadJPEG(stream);
    case IMAGE_BMP:
      return LoadBMP(stream);
    case IMAGE_TGA:
      return LoadTGA(stream);
    default:
      LastImageError = "Unknown image format";
      return nullptr;
  }
}

TPixmapRef LoadPixmap(const std::string& path) {
  TStreamRef stream = OpenReadStream(path);
  if (!stream) {
    LastImageError = "Cannot open " + path;
    return nullptr;
  }
  return LoadPixmap(*stream);
}

namespace {

// Width and height stand in the IHDR chunk that must follow the signature.
bool ReadPngSize(TStream& stream, int32_t& width, int32_t& height) {
  uint8_t head[24];
  // The 8-byte signature and the chunk's 4-byte length put the chunk name at offset 12, the width
  // at 16 and the height at 20.
  if (stream.ReadRaw(head, sizeof head) != sizeof head || std::memcmp(head + 12, "IHDR", 4) != 0)
    return false;
  auto be32 = [](const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
  };
  const uint32_t w = be32(head + 16), h = be32(head + 20);
  // Above INT32_MAX the casts below would not keep the value; MaxImageSide is not applied here.
  if (w == 0 || h == 0 || w > INT32_MAX || h > INT32_MAX) return false;
  width = static_cast<int32_t>(w);
  height = static_cast<int32_t>(h);
  return true;
}

}  // namespace

bool ReadImageSize(TStream& stream, int32_t& width, int32_t& height) {
  const int64_t start = stream.Position();
  bool ok = false;
  switch (DetectImageFormat(stream)) {
    case IMAGE_PNG:
      ok = ReadPngSize(stream, width, height);
      break;
    case IMAGE_JPEG:
      ok = ReadJpegSize(stream, width, height);
      break;
    case IMAGE_BMP:
      ok = ReadBmpSize(stream, width, height);
      break;
    case IMAGE_TGA:
      ok = ReadStbSize(stream, width, height);
      break;
    default:
      break;
  }
  // The size readers consume header bytes, so the position is restored after failure as well.
  stream.Seek(start);
  return ok;
}

bool ReadImageSize(const std::string& path, int32_t& width, int32_t& height) {
  TStreamRef stream = OpenReadStream(path);
  return stream && ReadImageSize(*stream, width, height);
}
