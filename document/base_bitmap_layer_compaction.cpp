// TBaseBitmapLayer: compaction (empty tiles go, one-colour tiles share a pool
// pixmap), the smaller grid services, the memory figure, the layer
// thumbnail and the layer's release.
#include <algorithm>

#include "document/base_bitmap_layer.h"
#include "foundation/function_trace.h"
#include "foundation/run_log.h"
#include "raster/application_buffers.h"
#include "raster/halving.h"
#include "raster/pixmap_pools.h"
#include "raster/pixmap_transforms.h"
#include "raster/pixmap_utilities.h"
#include "raster/stroke_compositor.h"

// Zeroes the pixels but keeps every tile in the grid, so IsEmpty still returns 0 until
// RemoveEmptyTiles or the compaction pass takes the tiles out.
int32_t TBaseBitmapLayer::ClearTiles() {
  TAFdebugScope af("TBitmapLayer/ClearTiles");
  for (auto& column : PixmapTiles)
    for (auto& tile : column) {
      if (!tile) continue;
      // A shared pixmap backs several tiles. The tile needs pixels of its own first, or the clear
      // would wipe all the others too.
      if (tile->sharedOneColorPixmap == 1) tile->ConvertFromSharedOneColorPixmap();
      if (tile->Pixmap) ClearPixmap(tile->Pixmap, 0);
    }
  return 0;
}

int32_t TBaseBitmapLayer::RemoveEmptyTiles() {
  TAFdebugScope af("TBitmapLayer/RemoveEmptyTiles");
  for (auto& column : PixmapTiles)
    for (auto& tile : column)
      if (tile && tile->PixmapIsEmpty() == 1) {
        // The data goes explicitly because a reference held elsewhere, such as in StoredTiles,
        // would keep the tile object alive.
        tile->DeleteData();
        tile = nullptr;
      }
  return 0;
}

int32_t TBaseBitmapLayer::SetOneColorPixmapsAndDeleteEmptyTiles() {
  TAFdebugScope af("TBaseBitmapLayer/SetOneColorPixmapsAndDeleteEmptyTiles");
  int32_t nSame = 0, nEmpty = 0;
  for (auto& column : PixmapTiles) {
    for (auto& tile : column) {
      if (!tile) continue;
      // Tiles that already share a pixmap are counted without scanning their pixels again.
      if (tile->sharedOneColorPixmap == 1) {
        nSame++;
        continue;
      }
      uint32_t color = 0;
      if (tile->OneColorPixmap(color) != 1) continue;
      // Alpha is the top byte of an RGBA value, so 0x00FFFFFF counts as empty despite its colour
      // bits, while 0x01000000 is kept. In the other formats the value itself decides.
      const uint32_t visible = format == PF_RGBA8888 ? (color >> 24) & 255 : color;
      if (visible > 0) {
        tile->SetSharedOneColorPixmap(color);
        nSame++;
      } else {
        tile->DeleteData();
        tile = nullptr;
        nEmpty++;
      }
    }
  }
  DebugLine("SetOneColorPixmapsAndDeleteEmptyTiles ", name, "  nSameColorTiles:", nSame,
            " nEmptyTiles:", nEmpty);
  SharedOneColorPixmaps.clear();
  return 0;
}

int32_t TBaseBitmapLayer::IsEmpty() {
  for (const auto& column : PixmapTiles)
    for (const auto& tile : column)
      if (tile) return 0;
  return 1;
}

// The result is the StoredTiles member, not a copy. A running transform keeps its backup tiles in
// the same list, so a call between MakePixmapForTransform and FinishTransform or CancelTransform
// would lose them.
TTileList& TBaseBitmapLayer::GetUsedTilesList() {
  StoredTiles.clear();
  for (const auto& column : PixmapTiles)
    for (const auto& tile : column)
      if (tile) StoredTiles.push_back(tile);
  return StoredTiles;
}

int64_t TBaseBitmapLayer::GetMemoryUsage() {
  int64_t total = 0;
  for (const auto& column : PixmapTiles)
    for (const auto& tile : column)
      if (tile) total += tile->GetMemoryUsage();
  memoryUsage = total;
  return total;
}

int32_t TBaseBitmapLayer::MakeLayerThumbnailImage() {
  DebugLine("MakeLayerThumbnailImage 1");
  int32_t columns, rows;
  PanelGridSize(columns, rows);
  columns = std::min(columns, Columns());
  rows = std::min(rows, Rows());
  // Big drawings are assembled from reduced tiles to keep the canvas small. Both tests are strict:
  // exactly 2048 still gives half-size tiles and exactly 1024 full-size ones.
  const int32_t largest = std::max(columns, rows) * pixmapTileSize;
  const int32_t side = largest > 2048   ? pixmapTileSize / 4
                       : largest > 1024 ? pixmapTileSize / 2
                                        : pixmapTileSize;
  TPixmapBuffer& arena = *PanelBuffer;
  TPixmapRef thumbnailTile = arena.GetPixmap(side, side, PF_RGBA8888);
  TPixmapRef canvas = arena.GetPixmap(columns * side, rows * side, PF_RGBA8888);
  canvas->ClearPixels(0);
  for (int32_t i = 0; i < columns; i++) {
    for (int32_t j = 0; j < rows; j++) {
      TPixmapRef tile = GetTilePixmapForComposite(i, j, LayerTileBuffer);
      if (!tile) continue;
      TPixmapRef mask = GetMaskTilePixmapForComposite(i, j, MaskTileBuffer);
      // Mask value 0 hides nothing, so the all-0 tile stands in where the layer has no mask.
      MakeThumbnailTilePixmap(tile, mask ? mask : EmptyAlphaTile, thumbnailTile);
      PixmapsWriter->SetPixmapOnPixmap(canvas, 0, 0, thumbnailTile, i * side, j * side);
      PixmapsWriter->CoverPaste();
    }
  }
  DebugLine("MakeLayerThumbnailImage 2");
  const int32_t larger = std::max(canvas->width, canvas->height);
  if (larger > 512) {
    // The longer side comes down to 98% of 512: for 1024, f is 501.76 / 1024 = 0.49, which leaves
    // about 5 pixels of margin at each end. Canvases up to 512 are not enlarged.
    const double f = static_cast<double>(512.0f * 0.98f) / larger;
    RGBATransform->PrepareScale(canvas->width, canvas->height, f, f);
    TPixmapRef scaled =
        arena.GetPixmap(RGBATransform->widthOut, RGBATransform->heightOut, PF_RGBA8888);
    canvas = FastScalePixmap(canvas, f, f, scaled);
  }
  TPixmapRef final = arena.GetPixmap(512, 512, PF_RGBA8888);
  // Both final and canvas are still used after this reset, so nothing more may be taken from the
  // arena until the copy below is made.
  arena.ResetPosition();
  CopyPixmapPixels(ThumbnailBackground, final);
  PixmapsWriter->SetPixmapOnPixmap(final, 0, 0, canvas, (512 - canvas->width) / 2,
                                   (512 - canvas->height) / 2);
  PixmapsWriter->AlphaPaste();
  ConvertSelfRGBAtoBGRA(final);
  DebugLine("MakeLayerThumbnailImage 3");
  // The image keeps its pixels: give it its own, the arena is reused next.
  LayerThumbnailImage = TImage::Create(final->Copy(), IMAGE_DEFAULT_FLAGS);
  return 0;
}

int32_t TBaseBitmapLayer::DeletePixmaps() {
  ResetGrid();
  // The column count stays, but each column is left without cells.
  PixmapTiles.assign(PixmapTiles.size(), {});
  return 0;
}

int32_t TBaseBitmapLayer::DeleteData() {
  TSuperBitmapLayer::DeleteData();
  ResetGrid();
  PixmapTiles.assign(PixmapTiles.size(), {});
  return 0;
}
