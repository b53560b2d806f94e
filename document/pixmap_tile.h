// TPixmapTile: one square tile of a raster surface (colour layer, hi-res
// layer, mask): its pixels from the tile pool, its place in the grid, and the
// scratch a running stroke or fill needs (the pixels before the operation and
// the stroke's coverage, both in PanelBuffer). Uniform tiles may share one
// pool pixmap per colour. Also the reduction of a tile to the zoomed-out
// composite sizes and the small helpers over tile lists.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_set>

#include "platform/pixmap.h"

class TPixmapTile;
using TPixmapTileRef = std::shared_ptr<TPixmapTile>;
using TPixmapTileList = std::list<TPixmapTileRef>;

class TPixmapTile {
 public:
  int32_t size = 0;
  int32_t format = 0;
  int32_t xt = 0, yt = 0;
  TPixmapRef Pixmap;
  // During a stroke or fill a PanelBuffer copy; during a paste Pixmap itself.
  // Never a pool slot of its own, so it is only ever let go, not released.
  TPixmapRef OldPixmap;
  TPixmapRef StrokeAlphaMaxPixmap;
  // During a stroke, a pool copy of the pixels before it, taken when the
  // stroke first touches the tile: the undo record takes it over, so the
  // stroke's end copies none of them.
  TPixmapRef UndoPixmap;
  int32_t sharedOneColorPixmap = 0;
  // The operation whose tile lists hold this tile (its layer's stamp while
  // the operation runs): tells a prepared tile without searching the lists.
  uint64_t listStamp = 0;
  // The stamp of the layer's ChangedTiles while this tile is in it.
  uint64_t changedStamp = 0;

  ~TPixmapTile();

  TPixmapTile* Make(int32_t tileSize, int32_t tileFormat, int32_t column, int32_t row,
                    int32_t noClear);
  // A new tile holding the source's square of the tile's side at (x, y),
  // which must lie inside the source; the tile takes the source's format.
  TPixmapTile* MakeFromPixmapArea(int32_t tileSize, int32_t column, int32_t row,
                                  const TPixmap& source, int32_t x, int32_t y);
  TPixmapTile* MakePixmapTileFromPixmap(int32_t column, int32_t row, const TPixmapRef& pixmap);
  TPixmapTile* MakeDummy(int32_t column, int32_t row);
  TPixmapTile* MakePixmapTileFromPSDmask(int32_t column, int32_t row, int32_t value);
  TPixmapTile* MakeFromNormalPixmap(int32_t tileSize, int32_t tileFormat, int32_t column,
                                    int32_t row, int32_t noClear);
  TPixmapTile* MakeEmpty(int32_t tileSize, int32_t tileFormat, int32_t column, int32_t row,
                         int32_t ignored);
  TPixmapTileRef Copy(int32_t ignored) const;
  // InitFill, the stroke's coverage cleared and UndoPixmap.
  void InitStroke();
  void InitFill();
  void RemoveStroke();
  void FinishStroke();
  void Clear();
  int32_t PixmapIsEmpty() const;
  void SetSharedOneColorPixmap(uint32_t color);
  void ConvertFromSharedOneColorPixmap();
  int32_t OneColorPixmap(uint32_t& color) const;
  int64_t GetMemoryUsage() const;
  void DeleteData();
};

// The one-colour pixmaps of the running compaction pass.
extern std::list<TPixmapRef> SharedOneColorPixmaps;

// Reduces a full tile to the destination's side (full, 1/2, 1/4 or 1/8).
TPixmapRef ScalePixmapTile(const TPixmapRef& source, const TPixmapRef& destination);

template <class List>
int32_t ListContainsTileAt(const List& list, int32_t column, int32_t row) {
  for (const auto& tile : list)
    if (tile && tile->xt == column && tile->yt == row) return 1;
  return 0;
}

template <class List>
int32_t ListContainsTile(const List& list, const TPixmapTile& tile) {
  return ListContainsTileAt(list, tile.xt, tile.yt);
}

template <class List>
void ListAddMissingTiles(const List& source, List& target) {
  // Short lists are searched; long ones (a page-size fill lists thousands of
  // tiles) would make the search quadratic, so their places are hashed.
  if (source.size() + target.size() <= 64) {
    for (const auto& tile : source)
      if (tile && !ListContainsTile(target, *tile)) target.push_back(tile);
    return;
  }
  const auto place = [](const TPixmapTile& tile) {
    return uint64_t(uint32_t(tile.xt)) << 32 | uint32_t(tile.yt);
  };
  std::unordered_set<uint64_t> listed;
  listed.reserve(source.size() + target.size());
  for (const auto& tile : target)
    if (tile) listed.insert(place(*tile));
  for (const auto& tile : source)
    if (tile && listed.insert(place(*tile)).second) target.push_back(tile);
}

// The integer part for x >= 0, the integer part minus one below 0 (so -1.0
// gives -2): at most the floor, which is all tile-index callers rely on.
int32_t FloorToInt(double x);
