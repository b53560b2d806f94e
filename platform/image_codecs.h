// Image codecs: PNG and JPEG load and save (libpng, libjpeg), TGA load
// (stb_image) and BMP load (our own decoder, for the run-length and bit-field
// variants stb does not read). Loaded images come back as PF_RGB888 when they have no alpha
// and PF_RGBA8888 (straight alpha) when they have any (an alpha channel or a
// transparency chunk); palette, grey and 16-bit images are expanded to 8 bits
// per channel. Loaders read from a stream's current position and never past
// its end; a truncated or corrupt image, or one too large to allocate, gives
// null and a reason in LastImageError.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pixmap.h"
#include "platform/stream.h"

enum TImageFormat : int32_t { IMAGE_UNKNOWN = 0, IMAGE_PNG, IMAGE_JPEG, IMAGE_BMP, IMAGE_TGA };

// The largest side and the largest pixel block a decoder accepts.
inline constexpr int32_t MaxImageSide = 32768;
inline constexpr int64_t MaxImageBytes = int64_t(1) << 31;

// Why the last load or save failed (empty after a success).
extern std::string LastImageError;

// The format of the image at the stream's position, by its content; the
// position is left where it was.
TImageFormat DetectImageFormat(TStream& stream);

// Loads an image of any of the four formats. The path may be "incbin::...".
TPixmapRef LoadPixmap(const std::string& path);
TPixmapRef LoadPixmap(TStream& stream);

// One format each.
TPixmapRef LoadPNG(TStream& stream);
TPixmapRef LoadJPEG(TStream& stream);
TPixmapRef LoadBMP(TStream& stream);
TPixmapRef LoadTGA(TStream& stream);

// The width and height from the image's header, without decoding pixels.
// False when the header cannot be read. The stream position is left where it
// was.
bool ReadImageSize(const std::string& path, int32_t& width, int32_t& height);
bool ReadImageSize(TStream& stream, int32_t& width, int32_t& height);

// PNG of a PF_RGBA8888, PF_BGRA8888, PF_RGB888, PF_BGR888 (colour) or PF_A8
// (grey) pixmap; compression level 0..9 (clamped). The path form saves
// atomically. False when anything failed.
bool SavePixmapPNG(const TPixmap& pixmap, TStream& stream, int32_t compression);
bool SavePixmapPNG(const TPixmap& pixmap, const std::string& path, int32_t compression);

// JPEG with quality 1..100 (clamped). Colour formats lose their alpha; PF_A8
// is saved as grey.
bool SavePixmapJPEG(const TPixmap& pixmap, TStream& stream, int32_t quality);
bool SavePixmapJPEG(const TPixmap& pixmap, const std::string& path, int32_t quality);
