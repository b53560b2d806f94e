// The "lmsk" content: the mask's variables directly (no "cvar") and a
// bitmaps pack of its tiles.
#include "document/chunk_io.h"
#include "document/layer_mask.h"
#include "document/tile_pack.h"

// The ten zero Ints are the 40 bytes Load skips, so the two must change together. The result is 0
// even when the tiles fail to save; that failure shows in the stream's failed mark.
int32_t TMask::Save(TChunkWriter& writer) {
  writer.String(name);
  writer.Byte(locked);
  writer.Byte(hidden);
  for (int k = 0; k < 10; k++) writer.Int(0);
  TPixmapTileList tiles;
  for (const auto& column : PixmapTiles)
    for (const auto& tile : column)
      if (tile) tiles.push_back(tile);
  if (!SaveTilesPack(writer.stream, tiles)) writer.stream.MarkFailed();
  return 0;
}

// Name and flags may already be overwritten when this returns -1.
int32_t TMask::Load(TChunkReader& reader) {
  int32_t lockedByte, hiddenByte;
  if (!reader.String(name) || !reader.Byte(lockedByte) || !reader.Byte(hiddenByte) ||
      !reader.Skip(40))
    return -1;
  locked = lockedByte;
  hidden = hiddenByte;
  MakeGrid(0);
  if (LoadTilesPackIntoGrid(reader, reader.prefix, *this) != 1) return -1;
  SetOneColorPixmapsAndDeleteEmptyTiles();
  GetMemoryUsage();
  return 1;
}
