/*
 * Moves a surface's tiles through a bitmaps pack. Loading decodes each record into one scratch
 * tile, picked by size and format, and passes it to a callback once its column and row are below
 * the grid's counts. LoadTilesPackIntoGrid supplies such a callback: it empties the cell, then
 * decides from the pixels whether the cell stays null, shares a pool colour or gets a tile of its
 * own.
 */
#include "document/tile_pack.h"

#include <string>

#include "document/base_bitmap_layer.h"
#include "document/chunk_io.h"
#include "document/saved_bitmap.h"
#include "raster/application_buffers.h"
#include "raster/pixmap_pools.h"

namespace {

// The scratch tile records of this size and format are decoded into.
TPixmapRef ScratchTile(int32_t tileSize, int32_t format) {
  // Only these three pairs of size and format have a scratch tile; null for another pair makes
  // LoadTilesPack fail before it reads a record.
  if (format == PF_RGBA8888 && tileSize == pixmapTileSize) return LayerTileBuffer;
  if (format == PF_A8 && tileSize == pixmapTileSize) return MaskTileBuffer;
  if (format == PF_A8 && tileSize == pixmapTileSizeHires) return HiresAlphaTileBuffer;
  return nullptr;
}

}  // namespace

bool SaveTilesPack(TStream& stream, const TPixmapTileList& tiles) {
  TSDbitmapsPack pack;
  bool ok = pack.BeginSave(stream);
  // After a failed write the remaining tiles are skipped and EndSave is not called.
  for (const auto& tile : tiles)
    if (ok && tile && tile->Pixmap)
      ok = pack.SaveBitmapRLE(stream, *tile->Pixmap, tile->xt, tile->yt);
  return ok && pack.EndSave(stream);
}

int32_t LoadTilesPack(TChunkReader& reader, const std::string& prefix, int32_t tileSize,
                      int32_t format, int32_t columns, int32_t rows, const TTakeTile& take) {
  TBitmapTarget target;
  target.pixmap = ScratchTile(tileSize, format);
  if (!target.pixmap)
    return reader.Fail(prefix + " error! Wrong tile format:" + std::to_string(format));
  TSDbitmapsPack pack;
  return pack.LoadEach(reader, target, [&](const std::shared_ptr<TSDbitmap>& record) {
    if (record->xt >= columns || record->yt >= rows)
      return reader.Fail(prefix + " error! Wrong tile position:" + std::to_string(record->xt) +
                         "," + std::to_string(record->yt));
    // The same scratch serves the next record, so a taker that wants to keep the pixels has to
    // copy them.
    take(record->xt, record->yt, record->Pixmap);
    return 1;
  });
}

int32_t LoadTilesPackIntoGrid(TChunkReader& reader, const std::string& prefix,
                              TBaseBitmapLayer& surface) {
  return LoadTilesPack(reader, prefix, surface.tileSize, surface.format, surface.Columns(),
                       surface.Rows(), [&](int32_t column, int32_t row, const TPixmapRef& pixels) {
                         TPixmapTileRef& cell = surface.Cell(column, row);
                         // Cleared before the new pixels are looked at, so a later transparent
                         // record for the same cell leaves it empty instead of showing the earlier
                         // tile.
                         if (cell) cell->DeleteData();
                         cell = nullptr;
                         auto tile = std::make_shared<TPixmapTile>();
                         tile->MakeEmpty(surface.tileSize, surface.format, column, row, 0);
                         tile->Pixmap = pixels;
                         uint32_t color = 0;
                         if (tile->OneColorPixmap(color) == 1) {
                           // 0x00FFFFFF has colour but alpha 0 and makes no tile, whereas
                           // 0x80FFFFFF gives 128 and does.
                           uint32_t visible =
                               surface.format == PF_RGBA8888 ? color >> 24 : color & 0xFF;
                           // The scratch is no pool slot: SetSharedOneColorPixmap only lets go of
                           // it.
                           if (visible > 0) {
                             tile->SetSharedOneColorPixmap(color);
                             cell = tile;
                           } else {
                             tile->Pixmap = nullptr;
                           }
                           return;
                         }
                         tile->MakePixmapTileFromPixmap(column, row, pixels);
                         cell = tile;
                       });
}
