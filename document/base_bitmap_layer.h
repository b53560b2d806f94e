// TBaseBitmapLayer: the tiled raster surface under colour layers, hi-res
// layers, masks and the spline layers' pixel planes. A grid of TPixmapTile
// over the panel's tile grid, tiles only where something was painted; every
// dab, fill, paste and transform of the program lands here, and each
// operation ends by refreshing the panel and storing its undo records.
// Its members are spread by concern: grid and strokes (base_bitmap_layer.cpp),
// fills and pastes (_fill), transform pixmaps and tile export (_transform),
// compaction, memory and thumbnails (_compaction).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/element_base.h"
#include "document/pixmap_tile.h"
#include "platform/canvas_painter.h"
#include "platform/pixmap.h"

class TPixmapBuffer;
struct TBitmapTarget;

using TTileGrid = std::vector<std::vector<TPixmapTileRef>>;  // [column][row]

class TBaseBitmapLayer : public TSuperBitmapLayer {
 public:
  int32_t format = 0;            // PF_RGBA8888 colour layers, PF_A8 hi-res layers and masks
  int32_t tileSize = 0;          // pixmapTileSize or pixmapTileSizeHires
  int32_t tileSizeFactor = 0;    // layer pixels per panel pixel: 1 or 2
  int32_t textureIntensity = 0;  // paper texture strength, percent
  TTileGrid PixmapTiles;
  int32_t tileXstart = 0, tileXend = 0, tileYstart = 0, tileYend = 0;
  int32_t preservePixmapTiles = 0;

  // The stamp of the running operation's tile lists (TPixmapTile::listStamp);
  // a new layer's matches no tile.
  uint64_t listStamp = UINT64_MAX;
  // The same for ChangedTiles alone, which its reader may empty while the
  // operation runs (a composite refresh consumes it): a tile changed again
  // after that goes back into it.
  uint64_t changedStamp = UINT64_MAX;

  TLayerElement* GetParent() override;
  int32_t DeleteNodes() override;
  int64_t GetMemoryUsage() override;
  int32_t DeletePixmaps() override;
  int32_t DeleteData() override;
  int32_t InitStroke(const std::shared_ptr<TSuperBrushTool>& brushTool, const TColorRef& color,
                     int32_t blocking) override;
  int32_t InitFillArea(int32_t operation, const TColorRef& color) override;
  int32_t StrokeBrushPoint(TBrushPoint* point) override;
  int32_t FinishStroke(int32_t storeUndo) override;
  int32_t Draw(int32_t*, int32_t) override { return 0; }

  // ---- grid and strokes ----
  virtual int32_t MakeGrid(int32_t withMask);
  virtual int32_t ResetGrid();
  virtual int32_t SetBoundTiles(int32_t flags);
  // The tiles a rectangle touches (layer pixels; panel pixels with bit 1).
  virtual int32_t GetAffectedTilesBounds(double x, double y, int32_t width, int32_t height,
                                         int32_t flags);
  virtual int32_t PrepareTiles();
  virtual int32_t StoreStateForUndo();
  virtual int32_t RemoveStroke();
  // mode 2: the layers group's composite at panel pixel (x, y); which 0
  // reads this layer's pixels as they were before the running operation.
  // -1 outside; this class reads nothing and returns 0.
  virtual int32_t GetPixelRGBA(int32_t& rgba, double x, double y, int32_t mode, int32_t which);

  // ---- fills and pastes ----
  virtual int32_t ColorFill(int32_t flags);
  virtual int32_t Clear(int32_t flags);
  virtual int32_t FinishFillArea(int32_t storeUndo);
  virtual int32_t PastePixmapComplete(const TPixmapRef& pixmap, double x, double y, double opacity,
                                      int32_t flags);
  virtual int32_t CoverPastePixmapOnEmptyTiles(const TPixmapRef& pixmap, double x, double y);
  // On a layer without tiles, what CoverPastePixmapOnEmptyTiles followed by
  // SetOneColorPixmapsAndDeleteEmptyTiles leaves, in one pass: each tile is
  // judged from the pixmap before a pool slot is taken, so a transparent tile
  // takes none and a one-colour tile shares the one-colour pixmap. For big
  // imports.
  int32_t CoverPastePixmapAsCompactTiles(const TPixmapRef& pixmap, double x, double y);

  // ---- transform pixmaps and tile export ----
  virtual TPixmapRef GetTilePixmapForComposite(int32_t column, int32_t row,
                                               const TPixmapRef& buffer);
  virtual TPixmapRef GetMaskTilePixmapForComposite(int32_t column, int32_t row,
                                                   const TPixmapRef& buffer);
  virtual TPixmapRef GetTextureTilePixmap(int32_t column, int32_t row);
  virtual TPixmapRef MakePixmapFromTiles(const TBitmapTarget& target, int32_t& x, int32_t& y,
                                         int32_t flags);
  virtual TPixmapRef MakePixmapForTransform(int32_t& x, int32_t& y, TPixmapBuffer* buffer,
                                            int32_t flags);
  virtual int32_t PasteTransformPixmap(const TPixmapRef& pixmap, int32_t x, int32_t y);
  virtual int32_t FinishTransform();
  virtual int32_t CancelTransform();

  // ---- compaction, memory and thumbnails ----
  virtual int32_t ClearTiles();
  virtual int32_t RemoveEmptyTiles();
  virtual int32_t SetOneColorPixmapsAndDeleteEmptyTiles();
  virtual int32_t IsEmpty();
  virtual TTileList& GetUsedTilesList();
  // A placeholder tile for every cell of the grid the last MakeGrid made,
  // made when first asked for: only a spline change's undo record uses them.
  const TTileList& AllGridDummyTiles();
  virtual int32_t MakeLayerThumbnailImage();

  // ---- helpers ----
  TSuperPanel* GetPanel() const;
  int32_t Columns() const { return static_cast<int32_t>(PixmapTiles.size()); }
  int32_t Rows() const {
    return PixmapTiles.empty() ? 0 : static_cast<int32_t>(PixmapTiles[0].size());
  }
  // The cell's tile, or null for an empty cell or one outside the grid.
  TPixmapTile* TileAt(int32_t column, int32_t row) const;
  TPixmapTileRef& Cell(int32_t column, int32_t row) {
    return PixmapTiles[static_cast<size_t>(column)][static_cast<size_t>(row)];
  }
  // The cell's tile ready to be written: a new cleared tile in an empty cell,
  // a shared one-colour tile converted to pixels of its own. Without
  // `cleared` a new tile's pixels are left as the pool hands them out, for a
  // caller that writes them all.
  TPixmapTile& WritableTile(int32_t column, int32_t row, bool cleared = true);
  // Releases this grid's tiles and takes the other surface's (same shape).
  void TakeTilesOf(const TBaseBitmapLayer& other);
  // A private copy of every tile with pixels into the same cell of `copy`.
  void CopyTilesInto(TBaseBitmapLayer& copy) const;
  // The 8-bit tile that limits writing into the cell (the selection's).
  TPixmapRef SelectionTileMask(int32_t column, int32_t row, int32_t forceNormalSize) const;
  // Where a pixmap at (x, y) on the board lies in the grid's pixels.
  void GridPlace(double x, double y, int32_t& px, int32_t& py) const;
  // Cover-paste helpers: the cells the pixmap covers, and one new tile in an
  // empty cell.
  void CoverPasteCells(const TPixmapRef& pixmap, double x, double y, bool compact);
  // The same with the pixmap placed at (px, py) in the grid's pixels.
  void CoverPasteCellsAt(const TPixmapRef& pixmap, int32_t px, int32_t py, bool compact);
  void CoverPasteTile(int32_t column, int32_t row, const TPixmapRef& pixmap, int32_t px, int32_t py,
                      TPixmapTileRef& cell);
  // Empties StoredTiles and ChangedTiles and starts a new list stamp.
  void ClearTileLists();
  // Appends the tile to both lists unless they hold it already.
  void ListTile(const TPixmapTileRef& tile);
  // Appends the tile to ChangedTiles unless it holds it already.
  void ListChangedTile(const TPixmapTileRef& tile);
  // Refreshes the panel's composite tiles over the list (all for null).
  void UpdatePanel(TTileList* tiles, int32_t flags);
  // The grid's shape from the panel (nTilesX x nTilesY, 0 x 0 without one).
  void PanelGridSize(int32_t& columns, int32_t& rows) const;
  // The grid shape AllGridDummyTiles covers (set by MakeGrid), and its
  // tiles once asked for.
  int32_t dummyGridColumns = 0, dummyGridRows = 0;
  TTileList gridDummyTiles;
};

// The drawable image of the last layer thumbnail, or null.
extern TImageRef LayerThumbnailImage;
