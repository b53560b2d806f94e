/*
 * Creates the shared pixmaps and arenas that are still null, so a repeated call keeps those
 * already made. Arena sides come from PanelMaxSize, BrushMaxSize and TransformPreviewSize as they
 * stand at the moment of creation; changing a limit afterwards does not resize an existing arena.
 * Plain scratch goes through one helper that creates and clears, arenas come from the pool
 * classes, and the thumbnail backdrop is loaded from a resource.
 */
#include "raster/application_buffers.h"

#include <cstring>

#include "foundation/paths.h"
#include "foundation/resources.h"
#include "raster/color_mixing_stroke.h"
#include "raster/pixmap_pools.h"
#include "raster/start_up_limits.h"

TPixmapRef EmptyDabPixmap;
TPixmapRef PanelHalfTilePixmap;
TPixmapRef EmptyAlphaTile;
TPixmapRef FullAlphaTile;
TPixmapRef EmptyAlphaTileHires;
TPixmapRef FullAlphaTileHires;
TPixmapRef HalfTileScratchRGBA, QuarterTileScratchRGBA, HalfTileScratchA8, QuarterTileScratchA8;
TPixmapRef LayerTileBuffer, ClippingTileBuffer, ClippedLayerTileBuffer;
TPixmapRef MaskTileBuffer;
TPixmapRef HiresAlphaTileBuffer;
TPixmapRef BlendScratchTile;
TPixmapRef ThumbnailBackground;

namespace {
// A pixmap created without pixel memory is returned uncleared, so a non-null result alone does not
// prove there are pixels to write.
TPixmapRef Filled(int32_t w, int32_t h, int32_t format, uint32_t value) {
  TPixmapRef p = TPixmap::Create(w, h, format);
  if (p->pixels) p->ClearPixels(value);
  return p;
}
}  // namespace

void MakeApplicationBuffers() {
  if (!TileBuffer)
    TileBuffer = TTilePixmapBuffer::Make(1, 4, 64, pixmapTileSize * pixmapTileSize * 4);
  // The panel arenas hold the largest panel with a margin of hi-res tiles.
  int32_t panelSide =
      (PanelMaxSize + 6 * pixmapTileSizeHires) / pixmapTileSizeHires * pixmapTileSizeHires;
  // The cast drops the fraction: a BrushMaxSize of 501 gives 751.5 and so a side of 751.
  int32_t brushSide = static_cast<int32_t>(BrushMaxSize * 1.5);
  // panelSide is a whole number of hi-res tiles. The integer division rounds down, so the margin
  // is more than five tiles and at most six: with 128-pixel tiles and a limit of 1000, 1768 / 128
  // = 13 tiles, or 1664.
  if (!PanelBuffer)
    PanelBuffer = TPixmapBuffer::Make("PANEL BUFFER", panelSide, panelSide, PF_RGBA8888);
  if (!TransformBuffer)
    TransformBuffer = TPixmapBuffer::Make("TRANSFORM BUFFER", panelSide, panelSide, PF_RGBA8888);
  if (!BrushAlphaBufferA)
    BrushAlphaBufferA = TPixmapBuffer::Make("BRUSH ALPHA BUFFER-A", brushSide, brushSide, PF_A8);
  if (!BrushAlphaBufferB)
    BrushAlphaBufferB = TPixmapBuffer::Make("BRUSH ALPHA BUFFER-B", brushSide, brushSide, PF_A8);
  // An alias of arena B, not a third arena, so B must exist by now. The null test keeps a
  // selection made since an earlier call.
  if (!CurrentBrushAlphaBuffer) CurrentBrushAlphaBuffer = BrushAlphaBufferB;
  if (!TransformPreviewBufferA)
    TransformPreviewBufferA = TPixmapBuffer::Make(
        "TRANSFORM PREVIEW BUFFER-A", TransformPreviewSize, TransformPreviewSize, PF_RGBA8888);
  if (!TransformPreviewBufferB)
    TransformPreviewBufferB = TPixmapBuffer::Make(
        "TRANSFORM PREVIEW BUFFER-B", TransformPreviewSize, TransformPreviewSize, PF_RGBA8888);
  // Has no null test here, so it runs on each call.
  SizeStrokeMixArrays();
  if (!TileCompositeBuffer)
    TileCompositeBuffer =
        TPixmapBuffer::Make("TILES BUFFER", 8 * pixmapTileSize, 8 * pixmapTileSize, PF_RGBA8888);
  if (!EmptyDabPixmap) EmptyDabPixmap = Filled(2, 2, PF_A8, 0);
  if (!PanelHalfTilePixmap)
    PanelHalfTilePixmap = Filled(pixmapTileSize / 2, pixmapTileSize / 2, PF_BGRA8888, 0);
  if (!EmptyAlphaTile) EmptyAlphaTile = Filled(pixmapTileSize, pixmapTileSize, PF_A8, 0);
  if (!FullAlphaTile) FullAlphaTile = Filled(pixmapTileSize, pixmapTileSize, PF_A8, 255);
  if (!EmptyAlphaTileHires)
    EmptyAlphaTileHires = Filled(pixmapTileSizeHires, pixmapTileSizeHires, PF_A8, 0);
  if (!FullAlphaTileHires)
    FullAlphaTileHires = Filled(pixmapTileSizeHires, pixmapTileSizeHires, PF_A8, 255);
  if (!HalfTileScratchRGBA)
    HalfTileScratchRGBA = Filled(pixmapTileSize / 2, pixmapTileSize / 2, PF_RGBA8888, 0);
  if (!QuarterTileScratchRGBA)
    QuarterTileScratchRGBA = Filled(pixmapTileSize / 4, pixmapTileSize / 4, PF_RGBA8888, 0);
  if (!HalfTileScratchA8)
    HalfTileScratchA8 = Filled(pixmapTileSize / 2, pixmapTileSize / 2, PF_A8, 0);
  if (!QuarterTileScratchA8)
    QuarterTileScratchA8 = Filled(pixmapTileSize / 4, pixmapTileSize / 4, PF_A8, 0);
  // Walks the addresses of the globals so that the assignment reaches the globals themselves; each
  // gets its own pixmap.
  for (TPixmapRef* rgba : {&LayerTileBuffer, &ClippingTileBuffer, &ClippedLayerTileBuffer})
    if (!*rgba) *rgba = Filled(pixmapTileSize, pixmapTileSize, PF_RGBA8888, 0);
  if (!MaskTileBuffer) MaskTileBuffer = Filled(pixmapTileSize, pixmapTileSize, PF_A8, 0);
  if (!BlendScratchTile) BlendScratchTile = Filled(pixmapTileSize, pixmapTileSize, PF_A8, 0);
  if (!HiresAlphaTileBuffer)
    HiresAlphaTileBuffer = Filled(pixmapTileSizeHires, pixmapTileSizeHires, PF_A8, 0);
  if (!ThumbnailBackground) {
    TPixmapRef image = LoadPixmapResource(GraphicsPath + "thumbnail_background.png");
    // An image already in RGBA is kept as loaded; another format is replaced by its converted
    // pixmap.
    ThumbnailBackground = image->format == PF_RGBA8888 ? image : image->Convert(PF_RGBA8888);
  }
}
