// TBaseBitmapLayer: the grid, the tile range of an operation, the
// preparation of tiles, the dab and the end of a stroke with its undo records.
#include "document/base_bitmap_layer.h"

#include <cmath>

#include "brushes/brush_point.h"
#include "brushes/tool_settings.h"
#include "document/records/changed_pixmap_tiles_record.h"
#include "document/records/undo_manager.h"
#include "document/selection.h"
#include "foundation/function_trace.h"
#include "raster/color_mixing_stroke.h"
#include "raster/flood_fill.h"
#include "raster/pixmap_pools.h"
#include "raster/stroke_compositor.h"

TImageRef LayerThumbnailImage;

namespace {

// Every operation's lists get a stamp no other operation, of any layer, had:
// tiles move between layers (undo, merges) and keep theirs.
uint64_t NextListStamp = 0;

// Truncates toward zero, unlike FloorToInt: -0.5 becomes 0, not -1.
int32_t Int(double v) {
  return static_cast<int32_t>(v);
}

}  // namespace

// ---- helpers ----

TSuperPanel* TBaseBitmapLayer::GetPanel() const {
  TSuperLayersGroup* group = GetLayersGroup();
  return group ? group->GetPanel() : nullptr;
}

// Negative counts become 0 here, because MakeGrid casts them to size_t, where they would turn into
// huge sizes.
void TBaseBitmapLayer::PanelGridSize(int32_t& columns, int32_t& rows) const {
  TSuperPanel* panel = GetPanel();
  columns = panel ? std::max(panel->nTilesX, 0) : 0;
  rows = panel ? std::max(panel->nTilesY, 0) : 0;
}

TPixmapTile* TBaseBitmapLayer::TileAt(int32_t column, int32_t row) const {
  if (column < 0 || row < 0 || column >= Columns() || row >= Rows()) return nullptr;
  return PixmapTiles[static_cast<size_t>(column)][static_cast<size_t>(row)].get();
}

TPixmapTile& TBaseBitmapLayer::WritableTile(int32_t column, int32_t row, bool cleared) {
  TPixmapTileRef& cell = Cell(column, row);
  // A tile object without pixels counts as an empty cell and is replaced, not filled in. The cell
  // must lie inside the grid, since Cell, unlike TileAt, checks no bounds.
  if (!cell || !cell->Pixmap) {
    cell = std::make_shared<TPixmapTile>();
    cell->Make(tileSize, format, column, row, cleared ? 0 : 1);
  } else if (cell->sharedOneColorPixmap == 1) {
    cell->ConvertFromSharedOneColorPixmap();
  }
  return *cell;
}

// The tiles are shared, not copied: afterwards both grids point to the same objects, and a
// ResetGrid on `other` would release the pixels of this layer as well. `other` must not be this
// layer, whose tiles are gone before they could be taken.
void TBaseBitmapLayer::TakeTilesOf(const TBaseBitmapLayer& other) {
  ResetGrid();
  PixmapTiles = other.PixmapTiles;
}

// Only the overlap of the two grids is copied. Where this layer has no pixels, the cell in `copy`
// keeps what it had.
void TBaseBitmapLayer::CopyTilesInto(TBaseBitmapLayer& copy) const {
  for (int32_t i = 0; i < std::min(Columns(), copy.Columns()); i++)
    for (int32_t j = 0; j < std::min(Rows(), copy.Rows()); j++)
      if (TPixmapTile* tile = TileAt(i, j))
        if (tile->Pixmap) copy.Cell(i, j) = tile->Copy(0);
}

TPixmapRef TBaseBitmapLayer::SelectionTileMask(int32_t column, int32_t row,
                                               int32_t forceNormalSize) const {
  return GetSelectionTileMask(column, row, GetPanel(), tileSize, forceNormalSize);
}

// With new stamps no tile counts as listed any more, so the tiles themselves need no visit. The
// two lists have separate stamps because ChangedTiles can start over in the middle of an
// operation.
void TBaseBitmapLayer::ClearTileLists() {
  StoredTiles.clear();
  ChangedTiles.clear();
  listStamp = ++NextListStamp;
  changedStamp = ++NextListStamp;
}

void TBaseBitmapLayer::ListTile(const TPixmapTileRef& tile) {
  if (tile->listStamp != listStamp) {
    tile->listStamp = listStamp;
    StoredTiles.push_back(tile);
  }
  ListChangedTile(tile);
}

void TBaseBitmapLayer::ListChangedTile(const TPixmapTileRef& tile) {
  // An empty list may have been consumed by a refresh while its tiles still carry the old stamp.
  // If that was 8 and the counter has reached 8, the list goes on with 9, and a tile stamped 8 is
  // accepted again.
  if (ChangedTiles.empty()) changedStamp = ++NextListStamp;
  if (tile->changedStamp == changedStamp) return;
  tile->changedStamp = changedStamp;
  ChangedTiles.push_back(tile);
}

void TBaseBitmapLayer::UpdatePanel(TTileList* tiles, int32_t flags) {
  if (TSuperPanel* panel = GetPanel()) panel->UpdateCompositeTiles(tiles, flags);
}

TLayerElement* TBaseBitmapLayer::GetParent() {
  return GetLayersGroup();
}

int32_t TBaseBitmapLayer::DeleteNodes() {
  Node = nullptr;
  return 0;
}

// ---- grid ----

int32_t TBaseBitmapLayer::MakeGrid(int32_t) {
  // Comes before the assign below, which drops the old references without calling DeleteData on
  // the tiles.
  ResetGrid();
  int32_t columns, rows;
  PanelGridSize(columns, rows);
  PixmapTiles.assign(static_cast<size_t>(columns),
                     std::vector<TPixmapTileRef>(static_cast<size_t>(rows)));
  // Placeholders of the former shape go; AllGridDummyTiles builds new ones from the sizes recorded
  // here.
  gridDummyTiles.clear();
  dummyGridColumns = columns;
  dummyGridRows = rows;
  return 0;
}

const TTileList& TBaseBitmapLayer::AllGridDummyTiles() {
  if (gridDummyTiles.empty())
    for (int32_t i = 0; i < dummyGridColumns; i++)
      for (int32_t j = 0; j < dummyGridRows; j++) {
        auto dummy = std::make_shared<TPixmapTile>();
        dummy->MakeDummy(i, j);
        gridDummyTiles.push_back(dummy);
      }
  return gridDummyTiles;
}

// Empties the cells but keeps the grid's shape, so Columns and Rows stay valid. With
// preservePixmapTiles at 1 the tiles stay in place and keep their data.
int32_t TBaseBitmapLayer::ResetGrid() {
  if (preservePixmapTiles == 1) return 0;
  for (auto& column : PixmapTiles)
    for (auto& tile : column) {
      if (tile) tile->DeleteData();
      tile = nullptr;
    }
  return 0;
}

// Both ends are inclusive, so a grid without cells gives 0 to -1 and loops over it do nothing. Bit
// 1 narrows the range to the selection, but only to one that has tiles and lies on this layer's
// panel.
int32_t TBaseBitmapLayer::SetBoundTiles(int32_t flags) {
  tileXstart = 0;
  tileXend = Columns() - 1;
  tileYstart = 0;
  tileYend = Rows() - 1;
  if ((flags & 1) && Selection && !Selection->Tiles.empty() &&
      Selection->GetPanel() == GetPanel()) {
    tileXstart = Selection->tileXstart;
    tileXend = Selection->tileXend;
    tileYstart = Selection->tileYstart;
    tileYend = Selection->tileYend;
  }
  return 0;
}

// The ends are inclusive: with tiles of 256, x = 250 and width 20 give 250 / 256 = 0 and 270 / 256
// = 1, so columns 0 to 1. A rectangle wholly outside the grid ends up with a start above its end,
// which is an empty range.
int32_t TBaseBitmapLayer::GetAffectedTilesBounds(double x, double y, int32_t width, int32_t height,
                                                 int32_t flags) {
  const double s = (flags & 1) ? pixmapTileSize : tileSize;
  // Far-off rectangles (a corrupt position, a runaway sample) clamp like
  // any other rectangle outside the grid.
  auto index = [](double v) { return v < -1e9 ? -1 : v > 1e9 ? INT32_MAX : FloorToInt(v); };
  tileXstart = std::max(index(x / s), 0);
  tileXend = std::min(index((x + width) / s), Columns() - 1);
  tileYstart = std::max(index(y / s), 0);
  tileYend = std::min(index((y + height) / s), Rows() - 1);
  return 0;
}

// Readies the tiles in the current range for writing and lists them. The range must be set first,
// and the lists must have been restarted by InitStroke or InitFillArea, or tiles of the previous
// operation would pass as already prepared.
int32_t TBaseBitmapLayer::PrepareTiles() {
  TAFdebugScope af("TBaseBitmapLayer/PrepareTiles");
  for (int32_t i = tileXstart; i <= tileXend; i++) {
    for (int32_t j = tileYstart; j <= tileYend; j++) {
      TPixmapTileRef& cell = Cell(i, j);
      // Only operations 1 and 3 put new tiles into empty cells; for the others such a cell is
      // skipped below.
      if (!cell && (operation == 1 || operation == 3)) {
        cell = std::make_shared<TPixmapTile>();
        cell->Make(tileSize, format, i, j, 0);
      }
      if (!cell) continue;
      // Already prepared by an earlier dab of this operation. Running InitStroke or InitFill again
      // would start the tile over in mid-operation, so it is only reported as changed.
      if (cell->listStamp == listStamp) {
        ListChangedTile(cell);
        continue;
      }
      // The one-colour pixmap is shared between tiles, so the tile gets pixels of its own before
      // the stroke or fill starts on it. Operation 4 leaves it shared here.
      if (operation != 4 && cell->sharedOneColorPixmap == 1)
        cell->ConvertFromSharedOneColorPixmap();
      if (operation == 1 || operation == 2) {
        cell->InitStroke();
      } else {
        cell->InitFill();
      }
      ListTile(cell);
    }
  }
  return 0;
}

// ---- strokes ----

int32_t TBaseBitmapLayer::InitStroke(const std::shared_ptr<TSuperBrushTool>& brushTool,
                                     const TColorRef& color, int32_t blocking) {
  TSuperBitmapLayer::InitStroke(brushTool, color, blocking);
  ClearTileLists();
  return 0;
}

int32_t TBaseBitmapLayer::InitFillArea(int32_t fillOperation, const TColorRef& color) {
  TSuperBitmapLayer::InitFillArea(fillOperation, color);
  ClearTileLists();
  return 0;
}

// Draws one dab: the brush makes it, the tiles under it are prepared, then each is drawn through
// the selection's mask by the routine that fits format, operation and brush. Needs InitStroke
// first; FinishStroke or RemoveStroke ends the stroke.
int32_t TBaseBitmapLayer::StrokeBrushPoint(TBrushPoint* point) {
  TAFdebugScope af("TBaseBitmapLayer/StrokeBrushPoint");
  if (!point || !BrushTool) return 0;
  // A sample far outside any panel (or not a number) places no dab.
  if (!(std::fabs(point->x) < 1e8) || !(std::fabs(point->y) < 1e8)) return 0;
  StrokeDabCounter++;
  BrushDab = nullptr;  // the pen refills the last dab when nobody holds it
  BrushDab = BrushTool->GetBrushDab(*point, tileSizeFactor);
  const TPixmapRef& dab = BrushDab->Pixmap;
  if (!dab) return 0;
  const double dx = point->x - BrushDab->xOffset;
  const double dy = point->y - BrushDab->yOffset;
  // Centres the dab on the point in whole layer pixels: dx = 100.7 with a dab 31 wide and no
  // jitter gives 100 - 15 = 85, so it covers 85 to 115.
  const int32_t xd = Int(Int(dx) - (dab->width / 2) + BrushDab->jitterDX);
  const int32_t yd = Int(Int(dy) - (dab->height / 2) + BrushDab->jitterDY);
  GetAffectedTilesBounds(xd, yd, dab->width, dab->height, 0);
  PrepareTiles();
  if (strokeStarted == 0) {
    xStrokeStart = dx;
    yStrokeStart = dy;
  }
  strokeDistanceFromStart = std::sqrt((xStrokeStart - dx) * (xStrokeStart - dx) +
                                      (yStrokeStart - dy) * (yStrokeStart - dy));
  strokeOpacityMax = std::max(strokeOpacityMax, BrushDab->opacity);

  // Stroke blocking: once the stroke has left its start, it stops where a
  // dab no longer changes the colour shown under its centre.
  if (strokeBlocking == 1) strokeBlockingActive = strokeDistanceFromStart > BrushTool->sizeDefault;
  int32_t before = -1;
  // Converts layer pixels to the panel pixels GetPixelRGBA expects: with tiles twice
  // pixmapTileSize f is 2, and x = 301 reads panel pixel 150.
  const int32_t f = std::max(tileSize / pixmapTileSize, 1);
  if (strokeBlockingActive == 1 && strokeBlocked == 0 &&
      GetPixelRGBA(before, Int(dx) / f, Int(dy) / f, 2, 0) == -1)
    before = 0;

  // A blocked stroke still prepares and lists tiles, but draws nothing more.
  if (strokeBlocked == 0) {
    TPixmapsWrite& w = *PixmapsWriter;
    const double o = BrushDab->opacity, cap = BrushTool->opacityDefault;
    const bool skip = o == 0 || cap == 0;
    const int32_t color = OperationColor ? OperationColor->RGBA : 0;
    const bool rgba = format == PF_RGBA8888;
    // Without a selection on this panel every tile takes the shared full
    // mask: asked once per dab, not once per tile.
    const bool selected =
        Selection && !Selection->Tiles.empty() && Selection->GetPanel() == GetPanel();
    const TPixmapRef unlimited = selected ? nullptr : SelectionTileMask(0, 0, 0);
    auto maskOf = [&](int32_t i, int32_t j) {
      return selected ? SelectionTileMask(i, j, 0) : unlimited;
    };
    for (int32_t i = tileXstart; i <= tileXend; i++) {
      for (int32_t j = tileYstart; j <= tileYend; j++) {
        TPixmapTile* tile = TileAt(i, j);
        // Normal when erasing: PrepareTiles leaves empty cells empty for operation 2.
        if (!tile || !tile->Pixmap) continue;
        // The draw calls below take no position, so each relies on this having set the dab against
        // the tile's origin just before.
        auto place = [&] {
          w.SetPixmapOnPixmap(tile->Pixmap, i * tileSize, j * tileSize, dab, xd, yd);
        };
        const TPixmapRef& sam = tile->StrokeAlphaMaxPixmap;
        const TPixmapRef& old = tile->OldPixmap;
        if (rgba && operation == 1 && BrushTool->kind == 1) {
          // `skip` is not tested here, because a dab without opacity can still move background
          // colour: o = 0, l = 0.5 and size 10 give paint 0 but background 0.5 * 1 / 10 = 0.05.
          place();
          const double l = BrushTool->liftBackgroundColor, s = BrushDab->size;
          // strokeStarted stays 0 until the end of the first dab, so this runs for each tile drawn
          // in it; later dabs go on with the mix colours as they stand.
          if (strokeStarted == 0)
            w.SetDabColors(StrokeMixRed, StrokeMixGreen, StrokeMixBlue, color, l == 0 ? 0 : 1);
          // The exponent runs from 0.01 at l = 0 to 1.5 at l = 1. With o = 1 and size 10, l = 0
          // gives 0.1 ^ 0.01, about 0.98, l = 0.5 gives 0.05 ^ 0.755, about 0.10, and l = 1 gives
          // 0.
          const double paint = std::pow((1 - l) * o / s, double(0.01f) + double(1.49f) * l);
          const double background = l * (1 - o) / s;
          TPixmapRef mask = maskOf(i, j);
          if (BrushTool->transparencyAdd == 1) {
            w.DrawBlendedStroke_AlphaAdd(sam, old, StrokeMixRed, StrokeMixGreen, StrokeMixBlue,
                                         o * o, cap, color, paint, background, mask,
                                         lockedTransparency);
          } else {
            w.DrawBlendedStroke_AlphaMax(sam, old, StrokeMixRed, StrokeMixGreen, StrokeMixBlue, o,
                                         color, paint, background, mask, lockedTransparency);
          }
        } else if (rgba && operation == 1 && BrushTool->kind == 0) {
          if (skip) continue;
          place();
          TPixmapRef mask = maskOf(i, j);
          // When drawing, the adding variants take the opacity squared, 0.5 going in as 0.25,
          // along with the brush's opacity as cap. The erasing ones take it plain.
          if (BrushTool->transparencyAdd == 1) {
            w.DrawStroke_AlphaAdd(sam, old, o * o, cap, color, mask, lockedTransparency);
          } else {
            w.DrawStroke_AlphaMax(sam, old, o, color, mask, lockedTransparency);
          }
        } else if (rgba && operation == 2) {
          if (skip) continue;
          place();
          TPixmapRef mask = maskOf(i, j);
          if (BrushTool->transparencyAdd == 1) {
            w.EraseStroke_AlphaAdd(sam, old, o, cap, mask, lockedTransparency);
          } else {
            w.EraseStroke_AlphaMax(sam, old, o, mask, lockedTransparency);
          }
        } else if (!rgba && lockedTransparency == 0 && (operation == 1 || operation == 2)) {
          // A locked layer of this format never gets here: its pixels are alpha alone, so there is
          // nothing a stroke could change.
          if (skip) continue;
          place();
          TPixmapRef mask = maskOf(i, j);
          const bool add = BrushTool->transparencyAdd == 1;
          if (operation == 1 && add) {
            w.DrawStrokeGreyscale_AlphaAdd(sam, old, o * o, cap, mask);
          } else if (operation == 1) {
            w.DrawStrokeGreyscale_AlphaMax(sam, old, o, mask);
          } else if (add) {
            w.EraseStrokeGreyscale_AlphaAdd(sam, old, o, cap, mask);
          } else {
            w.EraseStrokeGreyscale_AlphaMax(sam, old, o, mask);
          }
        }
      }
    }
    if (strokeBlockingActive == 1 && before != -1) {
      int32_t after = 0;
      if (GetPixelRGBA(after, Int(dx) / f, Int(dy) / f, 2, 1) == -1) after = 0;
      // The dab that changed nothing visible has already been drawn; blocking takes effect from
      // the next one.
      strokeBlocked = ColorsSimilar(static_cast<uint32_t>(before), static_cast<uint32_t>(after));
    }
  }
  strokeStarted = 1;
  return 0;
}

// The order matters: the undo records need StoredTiles and the old pixels, which lie in the
// scratch that ResetPosition rewinds, and the lists may be emptied only after their last use. With
// storeUndo other than 1 the stroke stays without a record.
int32_t TBaseBitmapLayer::FinishStroke(int32_t storeUndo) {
  TAFdebugScope af("TBitmapLayer/FinishStroke");
  if (!BrushTool) return 0;
  UpdatePanel(&ChangedTiles, 0);
  if (storeUndo == 1) StoreStateForUndo();
  for (auto& tile : StoredTiles) tile->FinishStroke();
  strokeBlocked = 0;
  BrushTool->FixedSizeDabPixmap = nullptr;
  if (PanelBuffer) PanelBuffer->ResetPosition();
  ClearTileLists();
  Reset();
  return 0;
}

int32_t TBaseBitmapLayer::StoreStateForUndo() {
  TAFdebugScope af("TBaseBitmapLayer/StoreStateForUndo");
  if (!UndoManager) return 0;
  auto before = std::dynamic_pointer_cast<TUChangedPixmapTiles>(UndoManager->LastState);
  // A last record that already belongs to this layer serves as the state before this operation and
  // only gains the old pixels of the tiles touched now. Two strokes in a row thus need three
  // records, not four.
  if (!before || before->GetLayer() != this) {
    before = TUChangedPixmapTiles::Make(this);
    UndoManager->AddStoredState(before);
  }
  before->StoreOldPixmaps(StoredTiles);
  UndoManager->AddStoredState(TUChangedPixmapTiles::MakeAndStorePixmaps(StoredTiles, this));
  return 0;
}

// Takes the running operation back without an undo record. It walks StoredTiles because
// ChangedTiles may have been emptied by a refresh since. The panel is refreshed after the tiles
// are restored and before the lists are cleared.
int32_t TBaseBitmapLayer::RemoveStroke() {
  TAFdebugScope af("TBitmapLayer/RemoveStroke");
  for (auto& tile : StoredTiles) {
    tile->RemoveStroke();
    // Restored: the copy lies in scratch that is rewound below, so nothing
    // may read it as the pixels before the operation any more.
    tile->OldPixmap = nullptr;
  }
  UpdatePanel(&ChangedTiles, 32);
  strokeBlocked = 0;
  ClearTileLists();
  if (PanelBuffer) PanelBuffer->ResetPosition();
  return 0;
}

// Leaves rgba untouched, so `before` in StrokeBrushPoint stays -1 and strokes never block unless a
// derived class reads real pixels.
int32_t TBaseBitmapLayer::GetPixelRGBA(int32_t&, double, double, int32_t, int32_t) {
  return 0;
}
