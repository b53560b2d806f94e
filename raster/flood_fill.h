// Flood fill, selection by colour, mask growth and antialiasing: the bucket
// and the magic wand turn a click on an RGBA image into an A8 mask (255
// inside), either the region connected to the seed within a colour tolerance
// (FloodFillPixmap) or every pixel within it (SelectionMaskViaColorValue);
// the selection grows (ExpandMaskShape) and softens (AntialiasMask) masks.
// Masks come from a scratch arena and stay valid until it is rewound. Colours
// are packed as in memory: red in the low byte, alpha in the high byte.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "platform/pixmap.h"
#include "raster/pixmap_pools.h"

// A queued seed of the flood fill's row scans.
struct Point {
  int32_t x = 0;
  int32_t y = 0;
};

// The queue shared by every flood fill; empty between fills.
extern std::deque<Point> FloodFillSeedList;

// One-time set-up of this module; later calls do nothing.
void InitPixmapOperations();

// 0..1: |a1 - a2| / 255 when either alpha is 0, else the larger of the mean
// RGB difference (single precision) and the alpha difference.
double ColorDistance(int32_t r1, int32_t g1, int32_t b1, int32_t a1, int32_t r2, int32_t g2,
                     int32_t b2, int32_t a2);

// A colour that always differs from the given one: the opposite hue, and an
// alpha moved by 127 (wrapping) so it differs even for greys.
uint32_t ContrastingColor(uint32_t colour);

// The region connected to (seedX, seedY) whose colours lie within the
// tolerance of the seed's: its pixels are overwritten with fillColor in the
// pixmap (a pixel of exactly that colour is a barrier) and set to 255 in the
// returned mask. The mask keeps an empty border of margin + 1 pixels around
// the filled box; (maskX, maskY) is the image position of its first pixel.
// With contrastFill 1 the fill colour is ContrastingColor(seed colour). Null
// when nothing is filled, the seed already has the fill colour, the seed lies
// outside, or the buffer is not an arena (after a message box).
TPixmapRef FloodFillPixmap(const TPixmapRef& pixmap, uint32_t fillColor, double tolerance,
                           int32_t seedX, int32_t seedY, const TPixmapBufferRef& buffer,
                           int32_t& maskX, int32_t& maskY, int32_t margin, int32_t contrastFill);

// An image of columns x rows square tiles of `size` pixels (a power of two),
// read in place: `tile` gives the pixmap of a cell, RGBA or BGRA (its words
// read as RGBA), and is asked once per cell, the first time the fill needs it.
struct TTileGridImage {
  int32_t columns = 0, rows = 0, size = 0;
  std::function<const TPixmap*(int32_t column, int32_t row)> tile;
};

// The mask FloodFillPixmap gives (contrastFill 0) for the image the tiles
// make, without writing to the tiles; only the cells the region reaches and
// their neighbours are asked for. Null in the same cases (with the same
// message box when the buffer is not an arena), and when a cell
// has no usable pixmap.
TPixmapRef FloodFillTileGrid(const TTileGridImage& image, uint32_t fillColor, double tolerance,
                             int32_t seedX, int32_t seedY, const TPixmapBufferRef& buffer,
                             int32_t& maskX, int32_t& maskY, int32_t margin);

// Every pixel within the tolerance of the seed's colour, connected or not; the
// pixmap is not changed. Mask, margin and position as for FloodFillPixmap.
TPixmapRef SelectionMaskViaColorValue(const TPixmapRef& pixmap, double tolerance, int32_t seedX,
                                      int32_t seedY, const TPixmapBufferRef& buffer, int32_t& maskX,
                                      int32_t& maskY, int32_t margin);

// Dilates the mask in place by a (2 radius + 1) square around every edge
// pixel at least radius + 1 from the mask's border. The edge list lives in
// PanelBuffer's memory, so the mask must not.
void ExpandMaskShape(const TPixmapRef& mask, int32_t radius);

// Softens the mask's edge in place: seven in-place passes of a 3 x 3 sum over
// the pixels that were edge pixels before the first pass.
void AntialiasMask(const TPixmapRef& mask);

// 1 when both alphas are at least 11 and alpha and each channel differ by at
// most 10, else 0.
int32_t ColorsSimilar(uint32_t colourA, uint32_t colourB);
