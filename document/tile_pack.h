// Tile packs: how a tiled surface's tiles travel in a bitmaps pack (the
// "bpck" of a layer chunk, the content of a mask chunk, an undo snapshot's
// file). Writing puts one run-length record per tile, at its column and
// row. Reading decodes each record into a scratch tile of the surface's size
// and format (a record of any other size or format is refused), checks its
// cell against the grid and hands it on before the next record is read.
#pragma once

#include <cstdint>
#include <functional>

#include "document/pixmap_tile.h"
#include "platform/pixmap.h"
#include "platform/stream.h"

class TChunkReader;
class TBaseBitmapLayer;

// One record per tile that has pixels, in the list's order. False when a
// write failed.
bool SaveTilesPack(TStream& stream, const TPixmapTileList& tiles);

// take(column, row, pixels) gets the decoded scratch tile. Outside the grid:
// "<prefix> error! Wrong tile position:<column>,<row>". 1 or -1.
using TTakeTile = std::function<void(int32_t column, int32_t row, const TPixmapRef& pixels)>;
int32_t LoadTilesPack(TChunkReader& reader, const std::string& prefix, int32_t tileSize,
                      int32_t format, int32_t columns, int32_t rows, const TTakeTile& take);

// Reads a pack straight into the surface's grid the way compaction would
// leave it: a record of one visible colour shares that colour's pool pixmap,
// a fully transparent one makes no tile, the others become pool tiles. A
// second record for a cell replaces the first.
int32_t LoadTilesPackIntoGrid(TChunkReader& reader, const std::string& prefix,
                              TBaseBitmapLayer& surface);
