// TGA through stb_image, which reads through callbacks on our stream (so it
// never reads past the stream's end) and is built here with only that
// decoder. Its functions stay private to this file. stb fills data missing
// at the end with zeros: the callbacks note when it asked for bytes that
// were not there, and such a file is refused. It also ignores the
// right-to-left bit of the origin and drops the alpha bit of 16-bit pixels;
// both are applied here.
#include <algorithm>
#include <cstring>
#include <vector>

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

// Bytes of a stream one at a time, read in blocks; 0 past the end, as stb
// gives (whose own check for that has run by the time this is used).
class TByteReader {
 public:
  explicit TByteReader(TStream& s) : stream(s) {}
  uint8_t Get() {
    if (at == end) {
      at = 0;
      end = std::max<int64_t>(stream.ReadRaw(buffer, sizeof buffer), 0);
      if (end == 0) return 0;
    }
    return buffer[at++];
  }
  uint32_t Get16() {
    const uint32_t low = Get();
    return low | uint32_t{Get()} << 8;
  }
  void Skip(int64_t count) {
    while (count-- > 0) Get();
  }

 private:
  TStream& stream;
  uint8_t buffer[4096];
  int64_t at = 0, end = 0;
};

// stb reads 16-bit pixels and 16-bit colour map entries as 5-5-5 and drops
// their top bit, which is alpha when the descriptor's low four bits (the
// attribute bits per pixel) say there is one. This walks the data the way
// stb does (its skips, run-length packets, index rules and row order) and
// gives each pixel's alpha, 0 or 255, in stb's output order; empty when
// the file has no alpha bit. The stream is at the header's start.
std::vector<uint8_t> Tga16Alpha(TStream& stream, const uint8_t (&header)[18]) {
  const bool indexed = header[1] != 0;
  const int type = header[2] & 7;
  const bool runLength = header[2] >= 8;
  const int depth = indexed ? header[7] : header[16];
  if ((header[17] & 0x0F) == 0 || depth != 16 || (!indexed && type == 3)) return {};
  auto le16 = [&](int at) { return int{header[at]} | int{header[at + 1]} << 8; };
  const int64_t width = le16(12), height = le16(14);
  TByteReader in(stream);
  in.Skip(18 + header[0]);
  std::vector<uint8_t> palette;
  if (indexed) {
    in.Skip(le16(3));  // stb skips the first entry index as bytes
    palette.resize(static_cast<size_t>(le16(5)));
    for (uint8_t& alpha : palette) alpha = in.Get16() & 0x8000 ? 255 : 0;
    if (palette.empty()) return {};
  }
  std::vector<uint8_t> alpha(static_cast<size_t>(width * height));
  const bool bottomUp = (header[17] & 0x20) == 0;
  int count = 0;
  bool repeating = false;
  uint8_t value = 0;
  for (int64_t i = 0; i < width * height; ++i) {
    bool read = true;
    if (runLength) {
      if (count == 0) {
        const uint8_t packet = in.Get();
        count = 1 + (packet & 127);
        repeating = packet >> 7;
      } else {
        read = !repeating;
      }
    }
    if (read) {
      if (indexed) {
        uint32_t index = header[16] == 8 ? in.Get() : in.Get16();
        if (index >= palette.size()) index = 0;
        value = palette[index];
      } else {
        value = in.Get16() & 0x8000 ? 255 : 0;
      }
    }
    --count;
    const int64_t row = bottomUp ? height - 1 - i / width : i / width;
    alpha[static_cast<size_t>(row * width + i % width)] = value;
  }
  return alpha;
}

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
  std::vector<uint8_t> bitAlpha;
  if (fullHeader && components == 3) {
    const int64_t end = stream.Position();
    stream.Seek(start);
    bitAlpha = Tga16Alpha(stream, header);
    stream.Seek(end);
    if (bitAlpha.size() != static_cast<size_t>(width) * height) bitAlpha.clear();
  }
  // Grey (with or without alpha) becomes colour; alpha decides the format.
  const bool alpha = components == 2 || components == 4 || !bitAlpha.empty();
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
          std::memcpy(dst, src, static_cast<size_t>(std::min(out, components)));
          if (components == 3 && alpha) dst[3] = bitAlpha[static_cast<size_t>(y) * width + x];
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
