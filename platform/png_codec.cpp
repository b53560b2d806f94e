// PNG through libpng. libpng reports errors by longjmp, so the functions that
// call it hold no C++ objects with destructors between setjmp and the calls;
// the pixmap is made in a callback that returns normally.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "platform/files.h"
#include "platform/image_codec_limits.h"
#include "platform/image_codecs.h"

namespace {

// State handed to libpng as both its error pointer and its I/O pointer. The callbacks cast that
// void pointer straight to TPngIo, so TPngIo has to stay the first base of TPngRead.
struct TPngIo {
  TStream* stream = nullptr;
  char error[256] = {0};
};

struct TPngRead : TPngIo {
  TPixmapRef* result = nullptr;
  int64_t available = 0;  // bytes of input, for the size sanity check
};

// libpng requires that an error handler does not return. The message is copied, cut to 255
// characters, before the jump to the setjmp in DecodePng or EncodePng.
void PngError(png_structp png, png_const_charp message) {
  auto* io = static_cast<TPngIo*>(png_get_error_ptr(png));
  std::snprintf(io->error, sizeof io->error, "%s", message ? message : "PNG error");
  png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// A short read counts as an error, and png_error leaves through PngError, so libpng never works on
// a half-filled buffer.
void PngReadData(png_structp png, png_bytep data, size_t length) {
  auto* io = static_cast<TPngIo*>(png_get_io_ptr(png));
  if (io->stream->ReadRaw(data, static_cast<int64_t>(length)) != static_cast<int64_t>(length))
    png_error(png, "PNG data ends early");
}

void PngWriteData(png_structp png, png_bytep data, size_t length) {
  auto* io = static_cast<TPngIo*>(png_get_io_ptr(png));
  if (!io->stream->WriteBytes(data, static_cast<int64_t>(length)))
    png_error(png, "PNG write failed");
}

// Passing null instead would select libpng's default flush, which treats the I/O pointer as a
// FILE.
void PngFlush(png_structp) {}

// Makes the target pixmap; false (with the reason in io->error) when the size
// is refused. Called from DecodePng with no longjmp pending.
bool AllocatePng(TPngRead* io, png_uint_32 width, png_uint_32 height, int channels,
                 size_t fileRowBytes) {
  if (!ImageSizeAllowed(width, height, channels)) return false;
  // Deflate expands at most about 1032:1; a header promising far more rows
  // (as stored in the file, before expansion) than the remaining bytes could
  // hold is corrupt, so nothing is allocated.
  const int64_t raw = static_cast<int64_t>(height) * (static_cast<int64_t>(fileRowBytes) + 1);
  // The extra byte per row is PNG's filter byte, and 2048 leaves about twice deflate's best ratio
  // as margin. With 1000 rows of 3000 bytes, raw is 3001000 and the quotient 1465, so 1400
  // available bytes are refused and 1465 pass.
  if (raw / 2048 > io->available) {
    LastImageError = "PNG data too short for its size";
    return false;
  }
  TPixmapRef pixmap = NewImagePixmap(static_cast<int32_t>(width), static_cast<int32_t>(height),
                                     channels == 4 ? PF_RGBA8888 : PF_RGB888);
  if (!pixmap) return false;
  *io->result = pixmap;
  return true;
}

// Returns 1 with the pixmap filled, 0 on failure. An error in a late row leaves a partly filled
// pixmap in io->result, which LoadPNG owns and drops.
int DecodePng(png_structp png, png_infop info, TPngRead* io) {
  if (setjmp(png_jmpbuf(png))) return 0;
  png_set_user_limits(png, MaxImageSide, MaxImageSide);
  png_read_info(png, info);
  // Taken before the transforms below change it: a 1-bit grey row 800 pixels wide is 100 bytes in
  // the file but 2400 once expanded to RGB.
  const size_t fileRowBytes = png_get_rowbytes(png, info);
  const int colorType = png_get_color_type(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
  // From here to the update call, every colour type and depth is turned into 8-bit RGB, or RGBA
  // when there is alpha or a tRNS chunk.
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if ((colorType & PNG_COLOR_MASK_COLOR) == 0 && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_scale_16(png);
  if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  const int passes = png_set_interlace_handling(png);
  // Applies the requested transforms to info, so the channel count read below describes the output
  // rows.
  png_read_update_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info),
                    height = png_get_image_height(png, info);
  const int channels = png_get_channels(png, info);
  if (channels != 3 && channels != 4) png_error(png, "unexpected PNG layout");
  if (!AllocatePng(io, width, height, channels, fileRowBytes)) return 0;
  TPixmap* pixmap = io->result->get();
  // An interlaced file takes seven passes, each adding pixels to the same rows, so the rows must
  // keep their contents between passes.
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < height; ++y)
      png_read_row(png, pixmap->PixelPtr(0, static_cast<int32_t>(y)), nullptr);
  return 1;
}

int EncodePng(png_structp png, png_infop info, const TPixmap* pixmap, int compression) {
  if (setjmp(png_jmpbuf(png))) return 0;
  int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  if (pixmap->format == PF_RGB888 || pixmap->format == PF_BGR888) colorType = PNG_COLOR_TYPE_RGB;
  // Alpha is stored as grey brightness, so LoadPNG brings such a file back as RGB888, not A8.
  if (pixmap->format == PF_A8) colorType = PNG_COLOR_TYPE_GRAY;
  png_set_IHDR(png, info, static_cast<png_uint_32>(pixmap->width),
               static_cast<png_uint_32>(pixmap->height), 8, colorType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, compression);
  png_write_info(png, info);
  // Describes the byte order in memory only; the file still holds RGB.
  if (pixmap->format == PF_BGRA8888 || pixmap->format == PF_BGR888) png_set_bgr(png);
  for (int32_t y = 0; y < pixmap->height; ++y) png_write_row(png, pixmap->PixelPtr(0, y));
  png_write_end(png, info);
  return 1;
}

}  // namespace

TPixmapRef LoadPNG(TStream& stream) {
  LastImageError.clear();
  TPixmapRef result;
  TPngRead io;
  io.stream = &stream;
  io.result = &result;
  // Measured before libpng reads anything, so it includes the signature and headers.
  io.available = stream.Remaining();
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &io, PngError, PngWarning);
  if (!png) {
    LastImageError = "PNG decoder unavailable";
    return nullptr;
  }
  png_infop info = png_create_info_struct(png);
  png_set_read_fn(png, &io, PngReadData);
  const int ok = info ? DecodePng(png, info, &io) : 0;
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  if (!ok) {
    // A reason already set by AllocatePng is kept; otherwise the text PngError saved is used.
    if (LastImageError.empty()) LastImageError = std::string("PNG not loaded: ") + io.error;
    return nullptr;
  }
  return result;
}

bool SavePixmapPNG(const TPixmap& pixmap, TStream& stream, int32_t compression) {
  LastImageError.clear();
  const int32_t f = pixmap.format;
  if (!pixmap.pixels || pixmap.width <= 0 || pixmap.height <= 0 ||
      (f != PF_RGBA8888 && f != PF_BGRA8888 && f != PF_RGB888 && f != PF_BGR888 && f != PF_A8)) {
    LastImageError = "PNG save: unsupported pixmap";
    return false;
  }
  TPngIo io;
  io.stream = &stream;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &io, PngError, PngWarning);
  if (!png) {
    LastImageError = "PNG encoder unavailable";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &io, PngWriteData, PngFlush);
  // Out-of-range levels are pulled in, so 12 becomes 9 and -3 becomes 0, which stores without
  // compressing.
  const int ok = info ? EncodePng(png, info, &pixmap, std::clamp(compression, 0, 9)) : 0;
  png_destroy_write_struct(&png, info ? &info : nullptr);
  // The stream can report failure even when libpng raised no error; io.error is then empty and the
  // generic text is used.
  if (!ok || stream.Failed()) {
    LastImageError = std::string("PNG not saved: ") + (io.error[0] ? io.error : "write failed");
    return false;
  }
  return true;
}

bool SavePixmapPNG(const TPixmap& pixmap, const std::string& path, int32_t compression) {
  return SaveImageAtomically(path, "PNG",
                             [&](TStream& s) { return SavePixmapPNG(pixmap, s, compression); });
}
