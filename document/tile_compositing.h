// Tile compositing of a panel's layers groups: the picture of one panel
// grid tile at one mipmap size (64, 32, 16 or 8 pixels), made from every
// visible group and layer, bottom to top, with clipping groups formed from a
// base layer and the layers clipped to it. The panel's composite tiles call
// it once per grid tile and level.
#pragma once

#include <cstdint>

#include "platform/pixmap.h"
#include "raster/blend_entry_points.h"

class TSuperPanel;

// destination: RGBA, square, 64, 32, 16 or 8 pixels; cleared to clearColor
// first. blend: BlendOpaqueFunc or BlendTransparentFunc (the panel's
// choice). flags bit 64: no layer cache. The scratch it takes from
// TileCompositeBuffer is the caller's to rewind after each tile.
int32_t CompositeTile(TSuperPanel* panel, int32_t column, int32_t row,
                      const TPixmapRef& destination, uint32_t clearColor, TBlendFunc blend,
                      int32_t flags);
