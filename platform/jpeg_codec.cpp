// JPEG through libjpeg. Errors leave by longjmp, so the functions that call it
// hold no C++ objects with destructors; the pixmap is made in a helper that
// returns normally. Data that ends early is an error (no grey filler).
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
// jerror.h after it: its messages use jpeglib.h's error codes.
#include <jerror.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "platform/files.h"
#include "platform/image_codec_limits.h"
#include "platform/image_codecs.h"

namespace {

// Size of both the read and the write buffer; DestinationTerm also derives the unwritten byte
// count from it.
constexpr size_t kBufferSize = 16384;

struct TJpegError {
  // Must stay the first member: libjpeg keeps only a pointer to the manager, and JpegErrorExit
  // casts that back to the whole struct.
  jpeg_error_mgr manager;
  jmp_buf jump;
  // Stays empty unless libjpeg raised a fatal error, which lets the callers tell such an error
  // from other failures.
  char message[JMSG_LENGTH_MAX] = {0};
};

// libjpeg requires that this handler never returns. The text is formatted first, while the error
// state is at hand, then control lands at the setjmp in DecodeJpeg or EncodeJpeg, which returns 0.
void JpegErrorExit(j_common_ptr info) {
  auto* error = reinterpret_cast<TJpegError*>(info->err);
  (*info->err->format_message)(info, error->message);
  std::longjmp(error->jump, 1);
}

// Warnings (corrupt but decodable data) are not printed.
void JpegOutputMessage(j_common_ptr) {}

// ---- reading from a TStream ----

struct TJpegSource {
  // First member for the same reason as in TJpegError: the callbacks cast info->src back to
  // TJpegSource.
  jpeg_source_mgr manager;
  TStream* stream;
  JOCTET buffer[kBufferSize];
};

void SourceInit(j_decompress_ptr) {}

boolean SourceFill(j_decompress_ptr info) {
  auto* source = reinterpret_cast<TJpegSource*>(info->src);
  const int64_t got = source->stream->ReadRaw(source->buffer, kBufferSize);
  // ERREXIT does not return, so the lines below run only with at least one byte. A short read is
  // fine, as just the bytes obtained are announced.
  if (got <= 0) ERREXIT(info, JERR_INPUT_EOF);
  source->manager.next_input_byte = source->buffer;
  source->manager.bytes_in_buffer = static_cast<size_t>(got);
  return TRUE;
}

// Skips data that may reach beyond the buffer. With 5000 bytes buffered and a skip of 20000, the
// loop takes off 5000 and refills; if that brings 16384 bytes, the pointer moves on by 15000 and
// 1384 remain. A count of zero or less changes nothing, and a skip past the end of the data fails
// in SourceFill.
void SourceSkip(j_decompress_ptr info, long count) {
  auto* source = reinterpret_cast<TJpegSource*>(info->src);
  while (count > static_cast<long>(source->manager.bytes_in_buffer)) {
    count -= static_cast<long>(source->manager.bytes_in_buffer);
    SourceFill(info);
  }
  if (count > 0) {
    source->manager.next_input_byte += count;
    source->manager.bytes_in_buffer -= static_cast<size_t>(count);
  }
}

void SourceTerm(j_decompress_ptr) {}

void AttachSource(j_decompress_ptr info, TJpegSource* source, TStream* stream) {
  source->stream = stream;
  source->manager.init_source = SourceInit;
  source->manager.fill_input_buffer = SourceFill;
  source->manager.skip_input_data = SourceSkip;
  source->manager.resync_to_restart = jpeg_resync_to_restart;
  source->manager.term_source = SourceTerm;
  // An empty buffer makes libjpeg call SourceFill for its first byte.
  source->manager.bytes_in_buffer = 0;
  source->manager.next_input_byte = nullptr;
  info->src = &source->manager;
}

// ---- writing to a TStream ----

struct TJpegDestination {
  jpeg_destination_mgr manager;
  TStream* stream;
  JOCTET buffer[kBufferSize];
};

void DestinationInit(j_compress_ptr info) {
  auto* destination = reinterpret_cast<TJpegDestination*>(info->dest);
  destination->manager.next_output_byte = destination->buffer;
  destination->manager.free_in_buffer = kBufferSize;
}

// Called when the buffer is full. The whole buffer is written without consulting free_in_buffer,
// which libjpeg does not keep up to date for this call.
boolean DestinationEmpty(j_compress_ptr info) {
  auto* destination = reinterpret_cast<TJpegDestination*>(info->dest);
  if (!destination->stream->WriteBytes(destination->buffer, kBufferSize))
    ERREXIT(info, JERR_FILE_WRITE);
  destination->manager.next_output_byte = destination->buffer;
  destination->manager.free_in_buffer = kBufferSize;
  return TRUE;
}

// Writes what is left after the last full buffer: with 16000 bytes free, 16384 - 16000 = 384 are
// pending.
void DestinationTerm(j_compress_ptr info) {
  auto* destination = reinterpret_cast<TJpegDestination*>(info->dest);
  const int64_t pending = static_cast<int64_t>(kBufferSize - destination->manager.free_in_buffer);
  if (!destination->stream->WriteBytes(destination->buffer, pending))
    ERREXIT(info, JERR_FILE_WRITE);
}

// ---- decoding ----

struct TJpegLoad {
  // Points at the caller's reference, so the pixmap is owned outside the frames a longjmp leaves
  // and is still released after a failed decode.
  TPixmapRef* result;
  TJpegSource source;
};

// Stores the new pixmap in the caller's reference. On refusal the reason is already in
// LastImageError, and RunJpegDecoder keeps it.
bool AllocateJpeg(TJpegLoad* load, JDIMENSION width, JDIMENSION height) {
  if (!ImageSizeAllowed(width, height, 3)) return false;
  TPixmapRef pixmap =
      NewImagePixmap(static_cast<int32_t>(width), static_cast<int32_t>(height), PF_RGB888);
  if (!pixmap) return false;
  *load->result = pixmap;
  return true;
}

// Adobe applications store CMYK inverted (0 = full ink); the channel product
// is the usual approximation to RGB.
void CmykRowToRgb(const JSAMPLE* cmyk, uint8_t* rgb, JDIMENSION width, bool inverted) {
  for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
    int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    // From here on 255 means no ink in either case, so the products below give brightness. Adding
    // 127 rounds to nearest: c = 128 and k = 200 give (25600 + 127) / 255 = 100.
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    rgb[0] = static_cast<uint8_t>((c * k + 127) / 255);
    rgb[1] = static_cast<uint8_t>((m * k + 127) / 255);
    rgb[2] = static_cast<uint8_t>((y * k + 127) / 255);
  }
}

// Returns 1 on success and 0 on failure, leaving the decoder for RunJpegDecoder to destroy. The
// size goes out before the headerOnly return, so a size query allocates no pixmap.
int DecodeJpeg(jpeg_decompress_struct* info, TJpegError* error, TJpegLoad* load, TStream* stream,
               bool headerOnly, JDIMENSION* width, JDIMENSION* height) {
  // Set before the first libjpeg call, since creating the decoder can already raise an error.
  if (setjmp(error->jump)) return 0;
  jpeg_create_decompress(info);
  // Has to follow jpeg_create_decompress, which clears the struct and with it the src pointer.
  AttachSource(info, &load->source, stream);
  jpeg_read_header(info, TRUE);
  *width = info->image_width;
  *height = info->image_height;
  if (headerOnly) return 1;
  const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
  // libjpeg turns YCCK into CMYK but not CMYK into RGB, so CmykRowToRgb does that last step.
  info->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  // Fills in output_width and output_height ahead of jpeg_start_decompress, so an oversized image
  // is refused before any pixels are decoded.
  jpeg_calc_output_dimensions(info);
  if (!AllocateJpeg(load, info->output_width, info->output_height)) return 0;
  TPixmap* pixmap = load->result->get();
  // Scratch from libjpeg's own pool: freed with the decoder, longjmp or not.
  JSAMPLE* cmykRow = nullptr;
  if (cmyk)
    cmykRow = (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE,
                                         info->output_width * 4, 1)[0];
  jpeg_start_decompress(info);
  while (info->output_scanline < info->output_height) {
    // Taken before the read, which advances output_scanline. RGB rows are decoded straight into
    // the pixmap; CMYK rows go through the scratch row.
    uint8_t* row = pixmap->PixelPtr(0, static_cast<int32_t>(info->output_scanline));
    JSAMPROW target = cmyk ? cmykRow : row;
    jpeg_read_scanlines(info, &target, 1);
    if (cmyk) CmykRowToRgb(cmykRow, row, info->output_width, info->saw_Adobe_marker);
  }
  jpeg_finish_decompress(info);
  return 1;
}

int RunJpegDecoder(TStream& stream, TPixmapRef* result, bool headerOnly, JDIMENSION* width,
                   JDIMENSION* height) {
  jpeg_decompress_struct info;
  TJpegError error;
  // The error manager must be in place before DecodeJpeg creates the decoder, because creation
  // reports through it.
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegErrorExit;
  error.manager.output_message = JpegOutputMessage;
  TJpegLoad load{result, {}};
  const int ok = DecodeJpeg(&info, &error, &load, &stream, headerOnly, width, height);
  // Reached on success, failure and the headerOnly return alike, as DecodeJpeg never lets a jump
  // go past it.
  jpeg_destroy_decompress(&info);
  if (!ok && LastImageError.empty())
    LastImageError = std::string("JPEG not loaded: ") + error.message;
  return ok;
}

// ---- encoding ----

int EncodeJpeg(jpeg_compress_struct* info, TJpegError* error, TJpegDestination* destination,
               const TPixmap* pixmap, int quality) {
  if (setjmp(error->jump)) return 0;
  jpeg_create_compress(info);
  destination->manager.init_destination = DestinationInit;
  destination->manager.empty_output_buffer = DestinationEmpty;
  destination->manager.term_destination = DestinationTerm;
  info->dest = &destination->manager;
  const bool grey = pixmap->format == PF_A8;
  info->image_width = static_cast<JDIMENSION>(pixmap->width);
  info->image_height = static_cast<JDIMENSION>(pixmap->height);
  info->input_components = grey ? 1 : 3;
  info->in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  // Needs in_color_space set beforehand, and comes before jpeg_set_quality because it resets the
  // quantisation tables.
  jpeg_set_defaults(info);
  jpeg_set_quality(info, quality, TRUE);
  uint8_t* rgbRow = nullptr;
  if (!grey)
    rgbRow = (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE,
                                        info->image_width * 3, 1)[0];
  jpeg_start_compress(info, TRUE);
  const int bytes = BytesPerPixel(pixmap->format);
  const bool bgr = pixmap->format == PF_BGRA8888 || pixmap->format == PF_BGR888;
  while (info->next_scanline < info->image_height) {
    const uint8_t* source = pixmap->PixelPtr(0, static_cast<int32_t>(info->next_scanline));
    // libjpeg's row type is not const, but the compressor only reads the row. Grey rows are passed
    // as they are, without a copy.
    JSAMPROW row = const_cast<uint8_t*>(source);
    if (!grey) {
      // Packs each pixel into R, G, B order. A BGRA pixel 10, 20, 30, 255 becomes 30, 20, 10;
      // stepping by `bytes` passes over the alpha.
      for (int32_t x = 0; x < pixmap->width; ++x, source += bytes) {
        rgbRow[3 * x + 0] = bgr ? source[2] : source[0];
        rgbRow[3 * x + 1] = source[1];
        rgbRow[3 * x + 2] = bgr ? source[0] : source[2];
      }
      row = rgbRow;
    }
    jpeg_write_scanlines(info, &row, 1);
  }
  jpeg_finish_compress(info);
  return 1;
}

}  // namespace

TPixmapRef LoadJPEG(TStream& stream) {
  LastImageError.clear();
  TPixmapRef result;
  JDIMENSION width = 0, height = 0;
  // A decode that fails midway has already filled part of `result`; returning null drops that
  // partial picture.
  if (!RunJpegDecoder(stream, &result, false, &width, &height)) return nullptr;
  return result;
}

// Leaves the stream wherever buffered reading stopped, often beyond the header; ReadImageSize
// seeks back. The outputs are written only on success.
bool ReadJpegSize(TStream& stream, int32_t& width, int32_t& height) {
  TPixmapRef unused;
  JDIMENSION w = 0, h = 0;
  if (!RunJpegDecoder(stream, &unused, true, &w, &h)) return false;
  width = static_cast<int32_t>(w);
  height = static_cast<int32_t>(h);
  return true;
}

bool SavePixmapJPEG(const TPixmap& pixmap, TStream& stream, int32_t quality) {
  LastImageError.clear();
  const int32_t f = pixmap.format;
  // 65500 is libjpeg's own limit for a side. Checking here, before the compressor exists, means
  // the early return has nothing to destroy.
  if (!pixmap.pixels || pixmap.width <= 0 || pixmap.height <= 0 || pixmap.width > 65500 ||
      pixmap.height > 65500 ||
      (f != PF_RGBA8888 && f != PF_BGRA8888 && f != PF_RGB888 && f != PF_BGR888 && f != PF_A8)) {
    LastImageError = "JPEG save: unsupported pixmap";
    return false;
  }
  jpeg_compress_struct info;
  TJpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegErrorExit;
  error.manager.output_message = JpegOutputMessage;
  TJpegDestination destination{};
  destination.stream = &stream;
  const int ok = EncodeJpeg(&info, &error, &destination, &pixmap, std::clamp(quality, 1, 100));
  jpeg_destroy_compress(&info);
  // The stream's own failure state counts too, even if libjpeg finished; the message is then empty
  // and "write failed" stands in.
  if (!ok || stream.Failed()) {
    LastImageError =
        std::string("JPEG not saved: ") + (error.message[0] ? error.message : "write failed");
    return false;
  }
  return true;
}

bool SavePixmapJPEG(const TPixmap& pixmap, const std::string& path, int32_t quality) {
  return SaveImageAtomically(path, "JPEG",
                             [&](TStream& s) { return SavePixmapJPEG(pixmap, s, quality); });
}
