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
class TPicturePanel;
class TSuperLayersGroup;
class TPixmapBuffer;

// destination: RGBA, square, 64, 32, 16 or 8 pixels; cleared to clearColor
// first. blend: BlendOpaqueFunc or BlendTransparentFunc (the panel's
// choice). flags bit 64: no layer cache. The scratch it takes from
// TileCompositeBuffer is the caller's to rewind after each tile.
int32_t CompositeTile(TSuperPanel* panel, int32_t column, int32_t row,
                      const TPixmapRef& destination, uint32_t clearColor, TBlendFunc blend,
                      int32_t flags);

// True when CompositeTile at 64 pixels onto clearColor with BlendOpaqueFunc
// gives the very bytes it gives onto transparency with BlendTransparentFunc:
// the colour is opaque, the first layer drawn at the tile covers every pixel
// at full strength in normal mode (opacity 1 with its group's, no mask, no
// texture, no layer clipped to it), so both destinations are that layer's
// pixels from then on, and no visible layer mixes in colour or hue, whose
// opaque and transparent forms round apart.
bool CompositeTileSameOnTransparency(TSuperPanel* panel, int32_t column, int32_t row,
                                     uint32_t clearColor);

// The picture of one panel grid tile at `side` pixels as the panel shows it:
// CompositeTile, then the selected mask's tint when it belongs to the panel,
// then the frame's outside area erased. The RGBA pixmap comes from
// TileCompositeBuffer, which the caller rewinds when done with it.
TPixmapRef CompositePanelTilePicture(TPicturePanel& panel, int32_t column, int32_t row,
                                     int32_t side, uint32_t clearColor, TBlendFunc blend,
                                     int32_t flags);

// One layers group at a time, for the layered PSD export: every grid tile of
// the group's panel (its AllGridTiles slots) receives in its Pixmap a new
// tile from `buffer` holding the group's visible layers composited onto
// transparency (clipping groups, blend modes, opacities, masks, texture),
// erased outside the panel's frame. The group's own hidden flag is not
// consulted. The tiles live in the caller's arena.
int32_t CompositeTilesForLayersGroup(TSuperLayersGroup* group, TPixmapBuffer& buffer);
// A monochrome hi-res group: A8 tiles of pixmapTileSizeHires, each visible
// layer's coverage x layer and group opacity under its mask (no blend modes,
// clipping or texture).
int32_t CompositeTilesForLayersGroupHires(TSuperLayersGroup* group, TPixmapBuffer& buffer);
// The same from the fill surfaces of the group's visible splines layers.
int32_t CompositeSplineFillTilesForLayersGroupHires(TSuperLayersGroup* group,
                                                    TPixmapBuffer& buffer);
