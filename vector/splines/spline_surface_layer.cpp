/*
 * Draws spline strokes dab by dab, or copies a ready fill mask, into a tiled 8-bit surface.
 * StrokeBrushPoint gets a dab from the pen, finds the tiles it touches, has PrepareTiles create or
 * list them and then composites the dab into them. The range tileXstart..tileXend,
 * tileYstart..tileYend is shared state, so GetAffectedTilesBounds has to run before PrepareTiles
 * and before the loops over tiles. A stroke is closed by FinishStroke, which keeps the pixels,
 * while RemoveStroke takes them back; both work through StoredTiles.
 */
#include "vector/splines/spline_surface_layer.h"

#include <cmath>

#include "brushes/brush_point.h"
#include "brushes/tool_settings.h"
#include "document/pixmap_tile.h"
#include "foundation/function_trace.h"
#include "raster/pixmap_pools.h"
#include "raster/pixmap_utilities.h"
#include "raster/stroke_compositor.h"

namespace {

int32_t Int(double v) {
  return static_cast<int32_t>(v);
}

}  // namespace

TSplineSurfaceLayer* TSplineSurfaceLayer::MakeSplineSurfaceLayer(TSuperLayersGroup* group) {
  // A null group leaves LayersGroup as it was, and the tile size then falls back to
  // pixmapTileSize.
  if (group)
    LayersGroup = std::dynamic_pointer_cast<TSuperLayersGroup>(group->weak_from_this().lock());
  tileSize = group ? group->tileSize : pixmapTileSize;
  tileSizeFactor = tileSize == pixmapTileSizeHires ? 2 : 1;
  format = PF_A8;
  MakeGrid(1);
  return this;
}

int32_t TSplineSurfaceLayer::MakeGrid(int32_t) {
  ResetGrid();
  int32_t columns, rows;
  PanelGridSize(columns, rows);
  // Indexed by column first, then row; the cells start null and tiles are made on demand.
  PixmapTiles.assign(static_cast<size_t>(columns),
                     std::vector<TPixmapTileRef>(static_cast<size_t>(rows)));
  gridDummyTiles.clear();
  dummyGridColumns = dummyGridRows = 0;
  return 0;
}

int32_t TSplineSurfaceLayer::StrokeBrushPoint(TBrushPoint* point) {
  if (!point || !BrushTool) return 0;
  // The comparisons are negated so that NaN fails them as well. The limit of 1e8 also keeps the
  // later casts to int32_t far inside their range.
  if (!(std::fabs(point->x) < 1e8) || !(std::fabs(point->y) < 1e8)) return 0;
  TSuperBrushTool& pen = *BrushTool;
  // A dab wholly off the grid draws nothing: it only sets the spacing to the
  // next dab, without making its image. Jittering pens draw every dab so
  // their random sequence stays the same.
  if (!PenJitters(pen)) {
    const double reach = DabReach(point->size);
    const double right = static_cast<double>(Columns()) * tileSize;
    const double bottom = static_cast<double>(Rows()) * tileSize;
    if (point->x + reach < 0 || point->y + reach < 0 || point->x - reach > right ||
        point->y - reach > bottom) {
      pen.SetDabSpacing(std::fabs(point->size) * tileSizeFactor);
      return 0;
    }
  }
  StrokeDabCounter++;
  BrushDab = nullptr;  // the pen refills the last dab when nobody holds it
  BrushDab = pen.GetBrushDab(*point, tileSizeFactor);
  const TPixmapRef& dab = BrushDab->Pixmap;
  if (!dab) return 0;
  // Top left corner of the dab, truncated before and after the jitter is added. With x 100.7,
  // xOffset 0.2 and width 9 it is 100 - 4 = 96; a jitterDX of -1.5 then gives 94.5, cut to 94.
  int32_t x0 = Int(point->x - BrushDab->xOffset) - dab->width / 2;
  x0 = Int(x0 + BrushDab->jitterDX);
  int32_t y0 = Int(point->y - BrushDab->yOffset) - dab->height / 2;
  y0 = Int(y0 + BrushDab->jitterDY);
  GetAffectedTilesBounds(x0, y0, dab->width, dab->height, 0);
  PrepareTiles();
  if (operation != 1) return 0;
  const double opacity = BrushDab->opacity;
  // Tested after PrepareTiles, so a fully transparent dab still has its tiles made and listed, but
  // leaves strokeStarted alone.
  if (opacity == 0 || pen.opacityDefault == 0) return 0;
  TPixmapsWrite& w = *PixmapsWriter;
  for (int32_t i = tileXstart; i <= tileXend; i++)
    for (int32_t j = tileYstart; j <= tileYend; j++) {
      TPixmapTile* tile = TileAt(i, j);
      if (!tile || !tile->Pixmap) continue;
      w.SetPixmapOnPixmap(tile->Pixmap, i * tileSize, j * tileSize, dab, x0, y0);
      w.DrawStrokeGreyscaleSplines_AlphaMax(tile->StrokeAlphaMaxPixmap, tile->OldPixmap, opacity);
    }
  strokeStarted = 1;
  return 0;
}

// Handles the cells of the current range in three ways: an empty cell gets a fresh tile, a tile
// already carrying this stroke's listStamp is only listed as changed, and a tile from before the
// stroke is left to the base class, which runs once at the end if there was one.
int32_t TSplineSurfaceLayer::PrepareTiles() {
  if (operation != 1) return TBaseBitmapLayer::PrepareTiles();
  bool older = false;
  for (int32_t i = tileXstart; i <= tileXend; i++)
    for (int32_t j = tileYstart; j <= tileYend; j++) {
      TPixmapTileRef& cell = Cell(i, j);
      if (cell) {
        // Listed by an earlier dab of the stroke, or there before it.
        if (cell->listStamp == listStamp) {
          ListChangedTile(cell);
        } else {
          older = true;
        }
        continue;
      }
      cell = std::make_shared<TPixmapTile>();
      cell->Make(tileSize, format, i, j, 0);
      // Sharing one pixmap is also the mark by which RemoveStroke recognises a tile made by the
      // stroke.
      cell->StrokeAlphaMaxPixmap = cell->Pixmap;
      ListTile(cell);
    }
  // The tiles there before the stroke, listed and prepared as usual.
  return older ? TBaseBitmapLayer::PrepareTiles() : 0;
}

bool TSplineSurfaceLayer::PenJitters(const TSuperBrushTool& pen) {
  return pen.positionJitter != 0 || pen.sizeJitter != 0 || pen.angleJitter != 0 ||
         pen.mirrorXjitter != 0 || pen.mirrorYjitter != 0;
}

// In layer pixels with a margin of 4: size 12.5 at factor 2 reaches 29, so a dab centred at x =
// -30 is skipped and one at -28 is drawn.
double TSplineSurfaceLayer::DabReach(double size) const {
  return std::fabs(size) * tileSizeFactor + 4;
}

int32_t TSplineSurfaceLayer::FinishStroke(int32_t) {
  for (auto& tile : StoredTiles) tile->FinishStroke();
  strokeBlocked = 0;
  if (BrushTool) BrushTool->FixedSizeDabPixmap = nullptr;
  ChangedTiles.clear();
  if (PanelBuffer) PanelBuffer->ResetPosition();
  Reset();
  return 0;
}

int32_t TSplineSurfaceLayer::RemoveStroke() {
  for (auto& tile : StoredTiles) {
    // Equal pointers mean the tile had no earlier pixels to restore, so clearing it to 0 undoes
    // the stroke there.
    if (tile->Pixmap && tile->StrokeAlphaMaxPixmap == tile->Pixmap) ClearPixmap(tile->Pixmap, 0);
    tile->RemoveStroke();
    tile->OldPixmap = nullptr;
  }
  strokeBlocked = 0;
  ChangedTiles.clear();
  if (PanelBuffer) PanelBuffer->ResetPosition();
  return 0;
}

int32_t TSplineSurfaceLayer::FinishFillArea(int32_t) {
  ChangedTiles.clear();
  if (PanelBuffer) PanelBuffer->ResetPosition();
  Reset();
  return 0;
}

int32_t TSplineSurfaceLayer::PasteSplineFillPixmap(const TPixmapRef& pixmap, int32_t x, int32_t y,
                                                   bool compact) {
  if (!pixmap || pixmap->width == 0 || pixmap->height == 0 || !pixmap->pixels) return 0;
  StoredTiles.clear();
  // Compact pasting needs an empty surface and A8 on both sides; otherwise the call falls through
  // to the plain paste, which does list its tiles.
  if (compact && pixmap->format == PF_A8 && format == PF_A8 && IsEmpty()) {
    CoverPasteCellsAt(pixmap, x, y, true);
    SharedOneColorPixmaps.clear();
    return 0;
  }
  GetAffectedTilesBounds(x, y, pixmap->width, pixmap->height, 0);
  TPixmapsWrite& w = *PixmapsWriter;
  for (int32_t i = tileXstart; i <= tileXend; i++)
    for (int32_t j = tileYstart; j <= tileYend; j++) {
      // WritableTile has to come before Cell is read, since the cell may still be null until then
      // and a null entry would be listed.
      TPixmapTile& tile = WritableTile(i, j);
      StoredTiles.push_back(Cell(i, j));
      w.SetPixmapOnPixmap(tile.Pixmap, i * tileSize, j * tileSize, pixmap, x, y);
      w.CoverPaste();
    }
  return 0;
}
