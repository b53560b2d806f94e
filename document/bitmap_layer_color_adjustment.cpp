// TBitmapLayer colour adjustments (hue/saturation/lightness and
// brightness/contrast): every tile in reach keeps its pixels from the start
// in scratch, each preview or final pass recomputes from them, and the end
// records the change like a stroke.
#include "document/bitmap_layer.h"
#include "foundation/run_log.h"
#include "platform/system.h"
#include "raster/color_adjustments.h"
#include "raster/pixmap_pools.h"
#include "raster/pixmap_utilities.h"

namespace {

// The live preview works on blocks, larger the more tiles there are.
int32_t PreviewBlockSize(size_t tiles) {
  // Both limits belong to the smaller block: 2000 tiles give 2, 2001 give 4, 5000 still give 4 and
  // 5001 give 8.
  return tiles <= 2000 ? 2 : tiles <= 5000 ? 4 : 8;
}

}  // namespace

// Has to run before either adjust method, because those walk StoredTiles and read each tile's
// OldPixmap. The lists are emptied first so that tiles of an earlier operation are not adjusted
// along.
int32_t TBitmapLayer::InitColorAdjustment() {
  SetBoundTiles(1);
  ClearTileLists();
  for (int32_t i = tileXstart; i <= tileXend; i++)
    for (int32_t j = tileYstart; j <= tileYend; j++) {
      TPixmapTileRef& cell = Cell(i, j);
      // Empty cells stay empty; an adjustment adds no tiles.
      if (!cell || !cell->Pixmap) continue;
      // The passes write straight into the tile's Pixmap, so a one-colour pixmap shared with other
      // tiles has to be converted before this tile is listed.
      if (cell->sharedOneColorPixmap == 1) cell->ConvertFromSharedOneColorPixmap();
      cell->InitFill();
      ListTile(cell);
    }
  return 0;
}

// Reads OldPixmap and writes Pixmap on every call, so successive slider positions do not add up.
// Flag 1 wins over flag 2 when both are set; with neither, the pixels stay as they are and the
// panel is still updated.
int32_t TBitmapLayer::AdjustColor_HueSaturation(double hue, double saturation, double lightness,
                                                int32_t flags) {
  const int64_t start = Millisecs();
  // Fractions are cut toward zero: a hue of 12.9 works as 12 and -0.5 as 0.
  const int32_t h = static_cast<int32_t>(hue), s = static_cast<int32_t>(saturation),
                l = static_cast<int32_t>(lightness);
  const int32_t block = PreviewBlockSize(StoredTiles.size());
  for (const auto& tile : StoredTiles) {
    // The mask is fetched per tile and handed to the pixel routine, which is where the selection
    // takes effect.
    TPixmapRef mask = SelectionTileMask(tile->xt, tile->yt, 0);
    if (flags & 1) {
      AdjustPixmapHSLPreview(tile->OldPixmap, tile->Pixmap, h, s, l, mask, block);
    } else if (flags & 2) {
      AdjustHSLFunc(tile->OldPixmap, tile->Pixmap, h, s, l, mask);
    }
  }
  if (flags & 1)
    DebugLine("AdjustColor_HueSaturation preview (st:", block, ") time:", Millisecs() - start);
  if (flags & 2) DebugLine("AdjustColor_HueSaturation final time:", Millisecs() - start);
  UpdatePanel(&StoredTiles, 1);
  return 0;
}

// Follows the same flags and tile walk as the hue pass, but contrast keeps its fraction as a
// float.
int32_t TBitmapLayer::AdjustColor_BrightnessContrast(int32_t brightness, double contrast,
                                                     int32_t flags) {
  const int64_t start = Millisecs();
  const float c = static_cast<float>(contrast);
  const int32_t block = PreviewBlockSize(StoredTiles.size());
  for (const auto& tile : StoredTiles) {
    TPixmapRef mask = SelectionTileMask(tile->xt, tile->yt, 0);
    if (flags & 1) {
      AdjustPixmapBrightnessContrastPreview(tile->OldPixmap, tile->Pixmap, brightness, c, mask,
                                            block);
    } else if (flags & 2) {
      AdjustBrightnessContrastFunc(tile->OldPixmap, tile->Pixmap, brightness, c, mask);
    }
  }
  if (flags & 1)
    DebugLine("AdjustColor_BrightnessContrast preview (st:", block, ") time:", Millisecs() - start);
  if (flags & 2) DebugLine("AdjustColor_BrightnessContrast final time:", Millisecs() - start);
  UpdatePanel(&StoredTiles, 1);
  return 0;
}

// Puts the starting pixels back but keeps the tile lists and OldPixmap, so another adjust call can
// follow.
int32_t TBitmapLayer::RevertColorAdjustement() {
  for (const auto& tile : StoredTiles)
    if (tile->OldPixmap) CopyPixmapPixels(tile->OldPixmap, tile->Pixmap);
  UpdatePanel(&StoredTiles, 1);
  return 0;
}

// Undo is stored first, while the tiles are still listed and their strokes unfinished. Any
// storeUndo other than 1 keeps the adjusted pixels without an undo step.
int32_t TBitmapLayer::FinishColorAdjustment(int32_t storeUndo) {
  if (storeUndo == 1) StoreStateForUndo();
  for (const auto& tile : StoredTiles) tile->FinishStroke();
  ClearTileLists();
  if (PanelBuffer) PanelBuffer->ResetPosition();
  Reset();
  return 0;
}

// Each tile is restored before FinishStroke ends its stroke, and the panel is updated before the
// lists are cleared, since UpdatePanel is given StoredTiles itself.
int32_t TBitmapLayer::CancelColorAdjustment() {
  for (const auto& tile : StoredTiles) {
    if (tile->OldPixmap) CopyPixmapPixels(tile->OldPixmap, tile->Pixmap);
    tile->FinishStroke();
  }
  UpdatePanel(&StoredTiles, 0);
  ClearTileLists();
  if (PanelBuffer) PanelBuffer->ResetPosition();
  return 0;
}
