// TGA through stb_image, which reads through callbacks on our stream (so it
// never reads past the stream's end) and is built here with only that
// decoder. Its functions stay private to this file. stb fills data missing
// at the end with zeros: the callbacks note when it asked for bytes that
// were not there, and such a file is refused. It also ignores the
// right-to-left bit of the origin, which is applied here.
#include <algorithm>
#include <cstring>

#include "platform/image_codec_limits.h"
#include "platform/image_codecs.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 32768
// stb's code trips these (false positives once inlined into our loaders), so
// they are off for this whole file.
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb_image.h>

static_assert(STBI_MAX_DIMENSIONS == MaxImageSide);

namespace {

// What stb reads from: the stream, and whether stb asked for bytes past its end.
struct TStbSource {
  TStream* stream;
  bool ranDry = false;
};

int StbRead(void* user, char* data, int size) {
  auto* source = static_cast<TStbSource*>(user);
  const int got = static_cast<int>(source->stream->ReadRaw(data, size));
  if (got == 0 && size > 0) source->ranDry = true;
  return got;
}

void StbSkip(void* user, int count) {
  TStream* stream = static_cast<TStbSource*>(user)->stream;
  const int64_t to = std::clamp<int64_t>(stream->Position() + count, 0, stream->Size());
  stream->Seek(to);
}

int StbEof(void* user) {
  return static_cast<TStbSource*>(user)->stream->Eof() ? 1 : 0;
}

const stbi_io_callbacks kCallbacks = {StbRead, StbSkip, StbEof};

// stb reads ahead in blocks; every query puts the position back itself.
bool StbInfo(TStream& stream, int& width, int& height, int& components) {
  const int64_t start = stream.Position();
  TStbSource source{&stream};
  const bool ok = stbi_info_from_callbacks(&kCallbacks, &source, &width, &height, &components) != 0;
  stream.Seek(start);
  return ok;
}

TPixmapRef LoadWithStb(TStream& stream, const char* kind) {
  LastImageError.clear();
  int width = 0, height = 0, components = 0;
  if (!StbInfo(stream, width, height, components)) {
    LastImageError =
        std::string(kind) + " not loaded: " + (stbi_failure_reason() ? stbi_failure_reason() : "");
    return nullptr;
  }
  if (!ImageSizeAllowed(width, height, 4)) return nullptr;
  // The densest TGA packet (run-length) gives 128 pixels for 2 bytes; a
  // header promising more pixels than the bytes left could hold is corrupt,
  // and nothing is allocated for it.
  if (static_cast<int64_t>(width) * height > 64 * stream.Remaining() + 65536) {
    LastImageError = std::string(kind) + " data too short for its size";
    return nullptr;
  }
  uint8_t header[18] = {0};
  const int64_t start = stream.Position();
  const bool fullHeader = stream.ReadRaw(header, sizeof header) == sizeof header;
  stream.Seek(start);
  // stb reads raw pixels in blocks and does not look at the count it got:
  // their length is checked here. Run-length data goes byte by byte, which
  // the callbacks watch.
  if (fullHeader && header[2] >= 1 && header[2] <= 3) {
    auto le16 = [&](int at) { return int64_t{header[at]} | int64_t{header[at + 1]} << 8; };
    const int64_t mapBytes = header[1] ? le16(5) * ((header[7] + 7) / 8) : 0;
    const int64_t pixelBytes = le16(12) * le16(14) * ((header[16] + 7) / 8);
    if (stream.Remaining() < 18 + header[0] + mapBytes + pixelBytes) {
      LastImageError = std::string(kind) + " not loaded: data ends early";
      return nullptr;
    }
  }
  // Bit 4 of the image descriptor: columns stored right to left.
  const bool rightToLeft = fullHeader && (header[17] & 0x10);
  TStbSource source{&stream};
  stbi_uc* data = stbi_load_from_callbacks(&kCallbacks, &source, &width, &height, &components, 0);
  if (!data) {
    LastImageError =
        std::string(kind) + " not loaded: " + (stbi_failure_reason() ? stbi_failure_reason() : "");
    return nullptr;
  }
  if (source.ranDry) {
    stbi_image_free(data);
    LastImageError = std::string(kind) + " not loaded: data ends early";
    return nullptr;
  }
  // Grey (with or without alpha) becomes colour; alpha decides the format.
  const bool alpha = components == 2 || components == 4;
  TPixmapRef pixmap = NewImagePixmap(width, height, alpha ? PF_RGBA8888 : PF_RGB888);
  if (pixmap) {
    const int out = alpha ? 4 : 3;
    for (int y = 0; y < height; ++y) {
      const stbi_uc* src = data + static_cast<size_t>(y) * width * components;
      for (int x = 0; x < width; ++x, src += components) {
        uint8_t* dst = pixmap->PixelPtr(rightToLeft ? width - 1 - x : x, y);
        if (components <= 2) {
          dst[0] = dst[1] = dst[2] = src[0];
          if (alpha) dst[3] = src[1];
        } else {
          std::memcpy(dst, src, static_cast<size_t>(out));
        }
      }
    }
  }
  stbi_image_free(data);
  return pixmap;
}

}  // namespace

bool ReadStbSize(TStream& stream, int32_t& width, int32_t& height) {
  int w = 0, h = 0, components = 0;
  if (!StbInfo(stream, w, h, components)) return false;
  width = w;
  height = h;
  return true;
}

bool LooksLikeTGA(TStream& stream) {
  const int64_t start = stream.Position();
  stbi__context context;
  TStbSource source{&stream};
  stbi__start_callbacks(&context, const_cast<stbi_io_callbacks*>(&kCallbacks), &source);
  const bool tga = stbi__tga_test(&context) != 0;
  stream.Seek(start);
  return tga;
}

TPixmapRef LoadTGA(TStream& stream) {
  if (!LooksLikeTGA(stream)) {
    LastImageError = "TGA not loaded: not a TGA file";
    return nullptr;
  }
  return LoadWithStb(stream, "TGA");
}
