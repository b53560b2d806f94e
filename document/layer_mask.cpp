/*
 * Builds, copies and fills layer masks, and ties each to its owner through a weak reference. Make
 * sets up the grid that Copy fills from another mask, while PastePSDmaskPixmap replaces each cell
 * of an existing grid and uses PSDGridOrigin to place the picture on it.
 */
#include "document/layer_mask.h"

#include "document/bitmap_layer.h"
#include "foundation/run_log.h"
#include "raster/pixmap_pools.h"
#include "raster/pixmap_utilities.h"
#include "raster/stroke_compositor.h"

TMaskRef TMask::Make(TBitmapLayer* owner) {
  auto mask = std::make_shared<TMask>();
  mask->name = "Mask";
  if (owner) {
    mask->BitmapLayer = owner->SharedThis();
    mask->LayersGroup = owner->LayersGroup;
    mask->tileSize = owner->tileSize;
  }
  // Both the factor and the format are set before MakeGrid; without an owner the tile size keeps
  // its default.
  mask->tileSizeFactor = mask->tileSize == pixmapTileSizeHires ? 2 : 1;
  mask->format = PF_A8;
  mask->MakeGrid(1);
  return mask;
}

// Group and tile size come from the new owner, and this mask's hidden and locked flags are not
// carried over.
TMaskRef TMask::Copy(TBitmapLayer* newOwner) {
  TMaskRef copy = Make(newOwner);
  copy->memoryUsage = memoryUsage;
  CopyTilesInto(*copy);
  copy->SetOneColorPixmapsAndDeleteEmptyTiles();
  copy->GetMemoryUsage();
  return copy;
}

TLayerElement* TMask::GetParent() {
  return BitmapLayer.lock().get();
}

int32_t TMask::DeleteData() {
  DebugLine("  delete data for mask:", name);
  TBaseBitmapLayer::DeleteData();
  BitmapLayer.reset();
  return 0;
}

void TMask::PSDGridOrigin(int32_t& gx, int32_t& gy) const {
  gx = gy = 0;
  TSuperPanel* panel = GetPanel();
  if (TSuperBoard* board = panel ? panel->GetBoard() : nullptr) {
    // Undoes the board's scale around its origin: with board->x 100, a grid at 300 and scale 2, gx
    // is 100 + 200 / 2 = 200. The cast drops the fraction.
    gx = static_cast<int32_t>(board->x + (panel->xBitmapGridFloat - board->x) / board->scale);
    gy = static_cast<int32_t>(board->y + (panel->yBitmapGridFloat - board->y) / board->scale);
  }
}

int32_t TMask::PastePSDmaskPixmap(const TPixmapRef& pixmap, int32_t x, int32_t y,
                                  int32_t defaultValue) {
  DebugLine("PastePSDmaskPixmap 1");
  for (int32_t i = 0; i < Columns(); i++)
    for (int32_t j = 0; j < Rows(); j++) {
      // Each cell gets a tile, even where the picture does not reach, because the paste below uses
      // Cell(i, j)->Pixmap without a null test.
      TPixmapTileRef& cell = Cell(i, j);
      if (cell) cell->DeleteData();
      cell = std::make_shared<TPixmapTile>();
      cell->MakePixmapTileFromPSDmask(i, j, defaultValue);
    }
  DebugLine("PastePSDmaskPixmap 2");
  int32_t gx = 0, gy = 0;
  PSDGridOrigin(gx, gy);
  const int32_t a = x - gx, b = y - gy;
  if (pixmap && pixmap->pixels) {
    // Leaves the touched range in tileXstart to tileYend, both ends included. With gx 200, a mask
    // at x 250 is pasted at a = 50.
    GetAffectedTilesBounds(a, b, pixmap->width, pixmap->height, 0);
    for (int32_t i = tileXstart; i <= tileXend; i++)
      for (int32_t j = tileYstart; j <= tileYend; j++) {
        PixmapsWriter->SetPixmapOnPixmap(Cell(i, j)->Pixmap, i * tileSize, j * tileSize, pixmap, a,
                                         b);
        PixmapsWriter->CoverPaste();
      }
  }
  DebugLine("PastePSDmaskPixmap 3");
  // Inversion comes last so that it covers the default and the pasted pixels alike: a PSD 255,
  // visible, becomes 0, which shows the layer.
  for (auto& column : PixmapTiles)
    for (auto& tile : column)
      if (tile) InvertApixmap(tile->Pixmap);
  return 0;
}
