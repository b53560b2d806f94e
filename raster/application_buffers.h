// Scratch pixmaps made once at start-up and shared by the brushes and the
// document: the empty dab, the half-tile used to build the zoomed-out
// composite tiles, the empty and full 8-bit alpha tiles, the half and
// quarter scratch of tile reduction, the tiles the layer compositors convert
// and blend through, and the backdrop of layer thumbnails. The arenas themselves live with the
// pools (raster/pixmap_pools.h). The shell makes them once it has set the
// start-up limits that size them (raster/start_up_limits.h).
#pragma once

#include "platform/pixmap.h"

extern TPixmapRef EmptyDabPixmap;       // 2 x 2 A8, all 0
extern TPixmapRef PanelHalfTilePixmap;  // 32 x 32 BGRA
extern TPixmapRef EmptyAlphaTile;       // pixmapTileSize A8, all 0
extern TPixmapRef FullAlphaTile;        // pixmapTileSize A8, all 255
extern TPixmapRef EmptyAlphaTileHires;  // pixmapTileSizeHires A8, all 0
extern TPixmapRef FullAlphaTileHires;   // pixmapTileSizeHires A8, all 255
extern TPixmapRef HalfTileScratchRGBA, QuarterTileScratchRGBA, HalfTileScratchA8,
    QuarterTileScratchA8;
// pixmapTileSize RGBA: a layer's tile converted for compositing, a clipping
// base's copy, a clipped layer's converted tile.
extern TPixmapRef LayerTileBuffer, ClippingTileBuffer, ClippedLayerTileBuffer;
extern TPixmapRef MaskTileBuffer;        // pixmapTileSize A8
extern TPixmapRef HiresAlphaTileBuffer;  // pixmapTileSizeHires A8
extern TPixmapRef BlendScratchTile;      // pixmapTileSize A8: the blend coverage run
// 512 x 512 RGBA, the interface image "thumbnail_background.png".
extern TPixmapRef ThumbnailBackground;

// Makes those still missing, and the pools and arenas when start-up has not
// made them yet (tests): a small tile pool, arenas sized by BrushMaxSize and
// PanelMaxSize, the transform previews' arenas, the tile compositing arena;
// and sizes the carried paint of colour-mixing strokes. Idempotent.
void MakeApplicationBuffers();
