// Two-dimensional byte arrays ([y][x], the form the compositor also accepts
// as a top image) to and from pixmaps, and the transparency test used by the
// panel border frame. An array's height is its row count and its width the
// length of row 0; an empty or ragged array is refused with a TRuntimeError.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pixmap.h"

using TByteArray2D = std::vector<std::vector<uint8_t>>;

// RGBA 8888: R, G, B from the colour's bytes 0..2, alpha from the array.
TPixmapRef ByteArrayToRGBAPixmap(const TByteArray2D& bytes, uint32_t color);
TPixmapRef ByteArrayToAlphaPixmap(const TByteArray2D& bytes);
// height rows of the first width bytes of every pixmap row.
TByteArray2D AlphaPixmapToByteArray(const TPixmapRef& pixmap);
// 1 when an RGBA alpha or an A8 byte is not 255; 0 otherwise and for every
// other format.
int32_t PixmapHasTransparency(const TPixmapRef& pixmap);

// count arrays of length bytes, every byte fill when fill > 0 (else 0).
std::vector<std::vector<uint8_t>> MakeByteArrays(int32_t length, int32_t count, int32_t fill);
std::vector<std::vector<uint8_t>> CopyByteArrays(const std::vector<std::vector<uint8_t>>& arrays);
