// Whole-image colour operations of the framework on pixmaps: tints, a hue
// and saturation shift, and flattening several images with the
// straight-alpha over operator. Colours passed as one int are 0xAARRGGBB.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pixmap.h"

// The pixel as 0xAARRGGBB whatever the pixmap's byte order (A8 reads as
// white with that alpha, 3-byte formats as opaque).
uint32_t ReadPixelARGB(const TPixmap& pixmap, int32_t x, int32_t y);
void WritePixelARGB(TPixmap& pixmap, int32_t x, int32_t y, uint32_t argb);

// RGBA 8888 of the same size: colour (r, g, b), alpha the source's fourth
// byte. The source must have 4-byte pixels; rows are walked by pitch.
TPixmapRef TintPixmapFast(const TPixmap& pixmap, int32_t r, int32_t g, int32_t b);
// The same in the source's own format, pixel by pixel.
TPixmapRef TintPixmap(const TPixmap& pixmap, int32_t r, int32_t g, int32_t b);
// Hue + hue degrees (wrapped into 0..360), saturation + saturation / 100
// (clamped to 0..1).
TPixmapRef ShiftHueSaturation(const TPixmap& pixmap, float hue, float saturation);
// A copy of the first pixmap with every later one laid over it where they
// overlap (top-left aligned). Raises "null!" for an empty list; null entries
// are skipped.
TPixmapRef FlattenPixmaps(const std::vector<TPixmapRef>& pixmaps);
// Null when no entry is non-null, that one when only one is, else the flattening.
TPixmapRef MergePixmaps(const std::vector<TPixmapRef>& pixmaps);

void SplitARGB(uint32_t pixel, int32_t& r, int32_t& g, int32_t& b, int32_t& a);
uint32_t PackARGB(int32_t r, int32_t g, int32_t b, int32_t a);
float AlphaUnion(int32_t a, int32_t b);
int32_t BlendChannelOver(int32_t top, int32_t topAlpha, int32_t bottom, int32_t bottomAlpha,
                         float outAlpha);

// The handle of an image of w x h for an alignment code: -1 keeps it, 0
// bottom centre, 1 centre, 2 and 6 top centre, 3 top right, 4 right middle,
// 5 bottom right, 7 bottom left, 8 left middle, 9 and others top left.
void ImageAlignmentHandle(int32_t code, int32_t w, int32_t h, float& hx, float& hy);
