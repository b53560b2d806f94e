// Shared checks of the image codecs (internal to platform/*codec*.cpp).
#pragma once

#include <functional>
#include <string>

#include "platform/files.h"
#include "platform/image_codecs.h"

// True when an image of this size fits the decoders' limits; otherwise sets
// LastImageError.
inline bool ImageSizeAllowed(int64_t width, int64_t height, int bytesPerPixel) {
  if (width <= 0 || height <= 0 || width > MaxImageSide || height > MaxImageSide ||
      width * height * bytesPerPixel > MaxImageBytes) {
    LastImageError =
        "Image size not supported: " + std::to_string(width) + "x" + std::to_string(height);
    return false;
  }
  return true;
}

// A new pixmap for a decoder, or null (with LastImageError) when memory is short.
inline TPixmapRef NewImagePixmap(int32_t width, int32_t height, int32_t format) {
  TPixmapRef pixmap = TPixmap::Create(width, height, format);
  if (!pixmap->pixels) {
    LastImageError = "Not enough memory for a " + std::to_string(width) + "x" +
                     std::to_string(height) + " image";
    return nullptr;
  }
  return pixmap;
}

// Header-only size readers of the codecs that need more than a few bytes.
bool ReadJpegSize(TStream& stream, int32_t& width, int32_t& height);
bool ReadStbSize(TStream& stream, int32_t& width, int32_t& height);
// The BMP header's size, the height positive for top-down files too.
bool ReadBmpSize(TStream& stream, int32_t& width, int32_t& height);
// True when stb_image takes the data at the stream's position for a TGA
// (TGA has no signature). The position is left where it was.
bool LooksLikeTGA(TStream& stream);

// Saves through SaveFileAtomically. A failure outside the encoder (a missing
// folder, no room, the rename) leaves a reason too, never an old one.
inline bool SaveImageAtomically(const std::string& path, const char* kind,
                                const std::function<bool(TStream&)>& encode) {
  LastImageError.clear();
  if (SaveFileAtomically(path, encode)) return true;
  if (LastImageError.empty())
    LastImageError = std::string(kind) + " not saved: cannot write " + path;
  return false;
}
