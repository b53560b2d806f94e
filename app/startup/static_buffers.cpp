/*
 * Sizes the arenas from PanelMaxSize and BrushMaxSize, makes them, and keeps a running byte total
 * in StaticMemory. The limits must hold their final values before MakeStaticBuffers runs, because
 * a later change has no effect until it is called again. Such a call starts the total from zero
 * and assigns new arenas to the same globals.
 */
#include "app/startup/static_buffers.h"

#include <vector>

#include "brushes/brush_data.h"
#include "raster/application_buffers.h"
#include "raster/pixmap_pools.h"
#include "raster/pixmap_utilities.h"
#include "raster/raster_services.h"
#include "raster/start_up_limits.h"

int64_t StaticMemory = 0;

namespace {

constexpr int32_t TransformPreviewSide = 1024;

TPixmapBufferRef Arena(const char* name, int32_t side, int32_t format) {
  TPixmapBufferRef arena = TPixmapBuffer::Make(name, side, side, format);
  StaticMemory += arena->size;
  return arena;
}

}  // namespace

int32_t PanelArenaSide(int32_t panelMaxSize) {
  // Integer division drops the partial tile, so the side is a multiple of the tile and still more
  // than five tiles beyond the panel.
  return (panelMaxSize + 6 * pixmapTileSizeHires) / pixmapTileSizeHires * pixmapTileSizeHires;
}

int32_t BrushArenaSide(int32_t brushMaxSize) {
  // 1000 gives 1500, and 1001 gives 1501 from 1501.5.
  return static_cast<int32_t>(brushMaxSize * 1.5);
}

void MakeStaticBuffers() {
  StaticMemory = 0;
  const int32_t s = PanelArenaSide(PanelMaxSize);
  const int32_t b = BrushArenaSide(BrushMaxSize);
  PanelBuffer = Arena("PANEL BUFFER", s, PF_RGBA8888);
  TransformBuffer = Arena("TRANSFORM BUFFER", s, PF_RGBA8888);
  BrushAlphaBufferA = Arena("BRUSH ALPHA BUFFER-A", b, PF_A8);
  BrushAlphaBufferB = Arena("BRUSH ALPHA BUFFER-B", b, PF_A8);
  CurrentBrushAlphaBuffer = BrushAlphaBufferB;
  BrushPointerBuffer = Arena("BRUSH POINTER RGBA BUFFER", NextPowerOfTwo(b), PF_RGBA8888);
  BrushSizeSelectorBuffer = Arena("BRUSH SIZE SELECTOR RGBA BUFFER",
                                  static_cast<int32_t>(BrushThumbnailSize * 1.5), PF_RGBA8888);
  TransformPreviewBufferA =
      Arena("TRANSFORM PREVIEW RGBA BUFFER", TransformPreviewSide, PF_RGBA8888);
  TransformPreviewBufferB =
      Arena("TRANSFORM PREVIEW RGBA BUFFER", TransformPreviewSide, PF_RGBA8888);
  TileCompositeBuffer = Arena("TILES BUFFER", 8 * pixmapTileSize, PF_RGBA8888);

  // The scratch tiles, made where still missing.
  MakeApplicationBuffers();
  for (const TPixmapRef* scratch :
       {&EmptyAlphaTile, &FullAlphaTile, &EmptyAlphaTileHires, &FullAlphaTileHires,
        &BlendScratchTile, &EmptyDabPixmap, &PanelHalfTilePixmap, &LayerTileBuffer,
        &ClippingTileBuffer, &ClippedLayerTileBuffer, &MaskTileBuffer, &HiresAlphaTileBuffer,
        &HalfTileScratchRGBA, &QuarterTileScratchRGBA, &HalfTileScratchA8, &QuarterTileScratchA8})
    if (*scratch) StaticMemory += (*scratch)->capacity;

  // Reserved, not filled: the tables take their rows when a mask is read.
  for (std::vector<uint8_t*>* table : {&RowPointerTableA, &RowPointerTableB, &RowPointerTableC}) {
    // Swapping with an empty vector lets go of the old storage; clear() would keep a larger
    // capacity left by an earlier call.
    std::vector<uint8_t*>().swap(*table);
    table->reserve(static_cast<size_t>(s));
    StaticMemory += static_cast<int64_t>(s) * 8;
  }

  // The pool's bytes are not added to StaticMemory.
  TileBuffer = TTilePixmapBuffer::Make(3, 20, 500, pixmapTileSize * pixmapTileSize * 4);
}
