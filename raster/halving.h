// Fixed-ratio resampling of whole pixmaps: 2 x 2 box halving for panel tile
// mipmaps, flattening and hi-res monochrome layers; doubling by pixel
// replication; the layer thumbnail tile; and the weighted 2 x 2 filter that
// shifts brush dabs by a sub-pixel offset.
// Every function takes an optional destination last (null: a new one of the
// stated size is made); a given destination is checked to be large enough
// and of a usable format, or a TRuntimeError names the function. Halving
// truncates: each byte is (sum of the 2 x 2 block) >> 2, colour and alpha
// alike (no alpha weighting); an odd last column or row is dropped. Rows are
// addressed through each pixmap's pitch.
#pragma once

#include <cstdint>

#include "platform/pixmap.h"

// Four-byte pixels (any channel order); new destinations are RGBA. The
// destination may start on the source's first pixel with a pitch no wider
// than half the source's: rows are written top down, each pixel after the
// ones it reads, so nothing is overwritten before it is read (halving in
// place, as the export does over the page).
TPixmapRef HalveRGBAPixmapFast(const TPixmapRef& src, TPixmapRef dst);
// One row of it: outWidth pixels from the source rows row0 and row1 (each at
// least 2 x outWidth pixels), the same bytes.
void HalveRGBARow(const uint8_t* row0, const uint8_t* row1, int32_t outWidth, uint8_t* out);
// A8.
TPixmapRef HalveApixmapFast(const TPixmapRef& src, TPixmapRef dst);
TPixmapRef HalveApixmap(const TPixmapRef& src, TPixmapRef dst);
// RGBA of the colour's low three bytes, alpha the A8 2 x 2 average.
TPixmapRef HalveApixmapToRGBA(const TPixmapRef& src, uint32_t color, TPixmapRef dst);
// Black ink over white paper, unpremultiplied RGBA.
TPixmapRef HalveApixmapPairToRGBA(const TPixmapRef& ink, const TPixmapRef& paper, TPixmapRef dst);

// 2w x 2h by replication.
TPixmapRef DoubleApixmap(const TPixmapRef& src, TPixmapRef dst);
// Four-byte pixels; new destinations take the source's format.
TPixmapRef DoublePixmap(const TPixmapRef& src, TPixmapRef dst);

// The layer thumbnail tile: every 1st, 2nd or 4th tile pixel (by the width
// ratio), alpha limited by 255 - mask. dst must be given.
void MakeThumbnailTilePixmap(const TPixmapRef& tile, const TPixmapRef& mask, const TPixmapRef& dst);

// For 1 <= x < width, 1 <= y < height: dst = min(255, (W1 s(x,y) + W2 s(x-1,y)
// + W3 s(x,y-1) + W4 s(x-1,y-1)) >> 16) in unsigned 32-bit, Wi = trunc(wi x
// 65536). Row 0, column 0 and the bytes past a row's width are not written.
// Returns 1.
int32_t WeightedAlphaFilter2x2(const uint8_t* src, uint8_t* dst, int32_t width, int32_t height,
                               int32_t pitch, double w1, double w2, double w3, double w4);

// The halving functions the rest of the program calls; they raise a
// TRuntimeError until InitRasterTransforms installs the fast forms.
using THalvePixmapFunc = TPixmapRef (*)(const TPixmapRef& src, TPixmapRef dst);
extern THalvePixmapFunc HalveRGBAPixmapFunc;
extern THalvePixmapFunc HalveApixmapFunc;
