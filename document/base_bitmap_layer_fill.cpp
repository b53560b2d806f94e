// TBaseBitmapLayer: the colour fill, clearing, pasting a finished pixmap with
// undo, and cover-pasting into cells without tiles.
#include <algorithm>
#include <string>
#include <vector>

#include "brushes/painting_colors.h"
#include "document/base_bitmap_layer.h"
#include "document/panel_tile.h"
#include "document/records/changed_pixmap_tiles_record.h"
#include "document/records/undo_manager.h"
#include "document/selection.h"
#include "foundation/function_trace.h"
#include "foundation/run_log.h"
#include "platform/runtime_error.h"
#include "raster/application_buffers.h"
#include "raster/halving.h"
#include "raster/opacity_byte.h"
#include "raster/pixmap_pools.h"
#include "raster/pixmap_utilities.h"
#include "raster/same_size_operations.h"
#include "raster/stroke_compositor.h"

namespace {

enum TSelectionCover { COVER_EMPTY, COVER_FULL, COVER_PARTIAL };

int32_t Int(double v) {
  return static_cast<int32_t>(v);
}

// What the part of a pixmap placed at (px, py) over the tile cell (i, j)
// holds (a pixmap missing the cell counts as transparent), with its one
// colour, and whether that part covers the whole cell.
int32_t ClassifyOverTile(const TPixmap& pixmap, int32_t px, int32_t py, int32_t i, int32_t j,
                         int32_t tileSize, uint32_t& color, bool& whole) {
  const int32_t left = std::max(i * tileSize, px), top = std::max(j * tileSize, py);
  const int32_t right = std::min((i + 1) * tileSize, px + pixmap.width);
  const int32_t bottom = std::min((j + 1) * tileSize, py + pixmap.height);
  whole = right - left == tileSize && bottom - top == tileSize;
  if (right <= left || bottom <= top) return AREA_TRANSPARENT;
  return ClassifyPixmapArea(pixmap, left - px, top - py, right - left, bottom - top, color);
}

// At full opacity, unlocked and unselected, the paste puts exactly the
// opaque colour under 255 and leaves a pixel under 0 as it is: where the
// mask's part over cell (i, j) holds nothing else, the cell's tile takes
// that without the per-pixel paste. False (the tile untouched) when the part
// holds another value.
bool PasteTwoLevelMask(const TPixmap& mask, int32_t px, int32_t py, int32_t i, int32_t j,
                       int32_t tileSize, TPixmap& tile, uint32_t colour) {
  const int32_t left = std::max(i * tileSize, px), top = std::max(j * tileSize, py);
  const int32_t right = std::min((i + 1) * tileSize, px + mask.width);
  const int32_t bottom = std::min((j + 1) * tileSize, py + mask.height);
  if (right <= left || bottom <= top) return true;
  const int32_t width = right - left;
  for (int32_t y = top; y < bottom; y++) {
    const uint8_t* m = mask.PixelPtr(left - px, y - py);
    uint8_t other = 0;
    for (int32_t k = 0; k < width; k++) other |= uint8_t(m[k] != 0 && m[k] != 255);
    if (other) return false;
  }
  for (int32_t y = top; y < bottom; y++) {
    const uint8_t* m = mask.PixelPtr(left - px, y - py);
    auto* row = reinterpret_cast<uint32_t*>(tile.PixelPtr(left - i * tileSize, y - j * tileSize));
    for (int32_t k = 0; k < width; k++) row[k] = m[k] ? colour : row[k];
  }
  return true;
}

}  // namespace

// How the selection covers cell (i, j) when bit 1 of the flags asks for it:
// recognised by the shared all-0 and all-255 tiles, so no mask byte is read.
static TSelectionCover SelectionCover(const TBaseBitmapLayer& layer, int32_t flags, int32_t i,
                                      int32_t j, TPixmapRef& mask) {
  mask = nullptr;
  if (!(flags & 1) || !Selection || Selection->Tiles.empty() ||
      Selection->GetPanel() != layer.GetPanel())
    return COVER_FULL;
  mask = layer.SelectionTileMask(i, j, 0);
  if (mask == EmptyAlphaTile || mask == EmptyAlphaTileHires) return COVER_EMPTY;
  if (mask == FullAlphaTile || mask == FullAlphaTileHires) return COVER_FULL;
  return COVER_PARTIAL;
}

int32_t TBaseBitmapLayer::ColorFill(int32_t flags) {
  TAFdebugScope af("TBitmapLayer/ColorFill");
  if (lockedTransparency == 1 && format == PF_A8) return 0;
  SetBoundTiles(flags);
  const uint32_t color =
      format == PF_A8 ? 255u : static_cast<uint32_t>(OperationColor ? OperationColor->RGBA : 0);
  const bool counted =
      (flags & 1) && Selection && !Selection->Tiles.empty() && Selection->GetPanel() == GetPanel();
  int32_t nEmpty = 0, nFull = 0, nPartial = 0;
  TPixmapRef shared;  // the one pixmap of every whole tile of this fill
  for (int32_t i = tileXstart; i <= tileXend; i++) {
    for (int32_t j = tileYstart; j <= tileYend; j++) {
      TPixmapRef mask;
      TSelectionCover cover = SelectionCover(*this, flags, i, j, mask);
      TPixmapTileRef& cell = Cell(i, j);
      if (cover == COVER_EMPTY) {
        nEmpty++;
        continue;
      }
      if (cover == COVER_PARTIAL || lockedTransparency == 1) {
        WritableTile(i, j).InitFill();
        if (cover == COVER_PARTIAL) {
          SameSizePixmapsWriter->ColorizeSelection(cell->Pixmap, static_cast<int32_t>(color), mask,
                                                   lockedTransparency);
        } else {
          SameSizePixmapsWriter->Colorize(cell->Pixmap, static_cast<int32_t>(color), 1);
        }
      } else {
        if (!cell) {
          cell = std::make_shared<TPixmapTile>();
          cell->MakeEmpty(tileSize, format, i, j, 0);
        } else {
          cell->InitFill();
          ReleasePoolPixmap(cell->Pixmap);
        }
        if (!shared) {
          shared = GetBufferTilePixmap(tileSize, format);
          ClearPixmap(shared, color);
        } else if (auto* slot = dynamic_cast<TBufferTilePixmap*>(shared.get())) {
          slot->AddInstance();
        }
        cell->Pixmap = shared;
        cell->sharedOneColorPixmap = 1;
      }
      (cover == COVER_PARTIAL ? nPartial : nFull)++;
      ListTile(cell);
    }
  }
  if (!counted) nEmpty = nFull = nPartial = 0;
  DebugLine("nA:", nEmpty, " nB:", nFull, " nC:", nPartial);
  return 0;
}

int32_t TBaseBitmapLayer::Clear(int32_t flags) {
  TAFdebugScope af("TBitmapLayer/Clear");
  if (lockedTransparency == 1) return 0;
  SetBoundTiles(flags);
  PrepareTiles();
  for (int32_t i = tileXstart; i <= tileXend; i++) {
    for (int32_t j = tileYstart; j <= tileYend; j++) {
      TPixmapTileRef& cell = Cell(i, j);
      if (!cell) continue;
      TPixmapRef mask;
      TSelectionCover cover = SelectionCover(*this, flags, i, j, mask);
      if (cover == COVER_PARTIAL) {
        if (cell->sharedOneColorPixmap == 1) cell->ConvertFromSharedOneColorPixmap();
        SameSizePixmapsWriter->EraseWithAlphaPixels(cell->Pixmap, mask);
      } else if (cover == COVER_FULL) {
        // The tile stays listed without pixels: the after-record notes the
        // cell as empty.
        ReleasePoolPixmap(cell->Pixmap);
        cell->sharedOneColorPixmap = 0;
        cell = nullptr;
      }
    }
  }
  return 0;
}

int32_t TBaseBitmapLayer::FinishFillArea(int32_t storeUndo) {
  TAFdebugScope af("TBitmapLayer/FinishFillArea");
  UpdatePanel(&ChangedTiles, 0);
  if (storeUndo == 1) StoreStateForUndo();
  for (auto& tile : StoredTiles) tile->FinishStroke();
  ClearTileLists();
  if (PanelBuffer) PanelBuffer->ResetPosition();
  Reset();
  return 0;
}

int32_t TBaseBitmapLayer::PastePixmapComplete(const TPixmapRef& pixmap, double x, double y,
                                              double opacity, int32_t flags) {
  TAFdebugScope af("TBaseBitmapLayer/PastePixmapComplete");
  if (!pixmap || !pixmap->pixels) return 0;
  DebugLine("PastePixmapComplete xPos:", x, " yPos:", y, " Pixmap.width:", pixmap->width,
            " Pixmap.height:", pixmap->height, " flags:", flags);
  // A monochrome image cannot go onto a locked hi-res layer or mask: leave
  // before any tile is touched or recorded.
  if (pixmap->format == PF_A8 && format == PF_A8 && lockedTransparency == 1) return 0;
  if (pixmap->format != PF_A8 && pixmap->format != PF_RGBA8888) return 0;
  const bool record = !(flags & 0x100);
  ClearTileLists();
  GetAffectedTilesBounds(x, y, pixmap->width, pixmap->height, flags);
  const int32_t px = Int(x), py = Int(y);
  const int32_t color = PrimaryColor ? PrimaryColor->RGBA : 0;
  // A fill's mask is mostly whole tiles of 255 or of 0. Over a colour layer
  // the paste leaves a pixel under 0 as it is, so a cell under 0 alone is
  // neither made, changed nor recorded; at full opacity, unlocked,
  // unselected, it puts exactly the opaque colour under 255: such tiles
  // skip the per-pixel paste.
  const bool plainColorPaste = pixmap->format == PF_A8 && format == PF_RGBA8888;
  const bool opaqueColorPaste =
      plainColorPaste && OpacityByte(opacity) == 255 && lockedTransparency == 0;
  const uint32_t opaqueColor = (uint32_t(color) & 0x00FFFFFFu) | 0xFF000000u;
  const int32_t columns = std::max(tileXend - tileXstart + 1, 0);
  const int32_t rows = std::max(tileYend - tileYstart + 1, 0);
  struct TCellPart {
    int32_t kind = AREA_MIXED;
    uint32_t value = 0;
    bool whole = false;
    // The opaque colour covers the whole tile: it takes it without a paste.
    bool coveredWhole = false;
  };
  std::vector<TCellPart> parts(size_t(columns) * size_t(rows));
  auto part = [&](int32_t i, int32_t j) -> TCellPart& {
    return parts[size_t(i - tileXstart) * size_t(rows) + size_t(j - tileYstart)];
  };
  for (int32_t i = tileXstart; i <= tileXend; i++) {
    for (int32_t j = tileYstart; j <= tileYend; j++) {
      TCellPart& cellPart = part(i, j);
      if (plainColorPaste) {
        cellPart.kind =
            ClassifyOverTile(*pixmap, px, py, i, j, tileSize, cellPart.value, cellPart.whole);
        if (cellPart.kind == AREA_TRANSPARENT) continue;
        cellPart.coveredWhole = opaqueColorPaste && cellPart.kind == AREA_ONE_COLOR &&
                                cellPart.value == 255 && cellPart.whole &&
                                SelectionTileMask(i, j, 0) == FullAlphaTile;
      }
      TPixmapTile& tile = WritableTile(i, j);
      tile.OldPixmap = tile.Pixmap;
      // A tile the colour will cover whole hands its pixels to the undo
      // record as they are and takes a new pixmap, instead of having them
      // copied first.
      if (record && UndoManager && cellPart.coveredWhole && !tile.UndoPixmap && tile.Pixmap) {
        TPixmapRef fresh = GetBufferTilePixmap(tile.size, tile.format);
        tile.UndoPixmap = tile.Pixmap;
        tile.Pixmap = fresh;
      }
      ListTile(Cell(i, j));
    }
  }
  if (record && UndoManager) {
    auto before = std::dynamic_pointer_cast<TUChangedPixmapTiles>(UndoManager->LastState);
    if (!before || before->GetLayer() != this) {
      before = TUChangedPixmapTiles::Make(this);
      UndoManager->AddStoredState(before);
    }
    before->StoreOldPixmaps(StoredTiles);
  }
  TPixmapsWrite& w = *PixmapsWriter;
  for (int32_t i = tileXstart; i <= tileXend; i++) {
    for (int32_t j = tileYstart; j <= tileYend; j++) {
      const TCellPart& cellPart = part(i, j);
      if (cellPart.kind == AREA_TRANSPARENT) continue;
      const TPixmapRef& tile = Cell(i, j)->Pixmap;
      if (cellPart.coveredWhole) {
        tile->ClearPixels(opaqueColor);
        continue;
      }
      const bool twoLevel =
          cellPart.kind == AREA_MIXED || (cellPart.kind == AREA_ONE_COLOR && cellPart.value == 255);
      if (twoLevel && opaqueColorPaste && tileSize == pixmapTileSize &&
          SelectionTileMask(i, j, 0) == FullAlphaTile &&
          PasteTwoLevelMask(*pixmap, px, py, i, j, tileSize, *tile, opaqueColor))
        continue;
      if (pixmap->format == PF_A8 && tileSize == pixmapTileSizeHires && (flags & 1)) {
        MaskTileBuffer->ClearPixels(0);
        w.SetPixmapOnPixmap(MaskTileBuffer, i * pixmapTileSize, j * pixmapTileSize, pixmap, px, py);
        w.AlphaPasteAPixmap(opacity, color, SelectionTileMask(i, j, 1), lockedTransparency);
        DoubleApixmap(MaskTileBuffer, HiresAlphaTileBuffer);
        SameSizePixmapsWriter->AlphaPaste(tile, HiresAlphaTileBuffer, 0);
      } else if (pixmap->format == PF_A8) {
        w.SetPixmapOnPixmap(tile, i * tileSize, j * tileSize, pixmap, px, py);
        w.AlphaPasteAPixmap(opacity, color, SelectionTileMask(i, j, 0), lockedTransparency);
      } else {
        w.SetPixmapOnPixmap(tile, i * tileSize, j * tileSize, pixmap, px, py);
        w.AlphaPasteB(opacity, SelectionTileMask(i, j, 0), lockedTransparency);
      }
    }
  }
  DebugLine("PasteAPixmapB xPos:", x, " yPos:", y);
  if (record && UndoManager)
    UndoManager->AddStoredState(TUChangedPixmapTiles::MakeAndStorePixmaps(StoredTiles, this));
  FinishFillArea(0);
  return 0;
}

// New tiles in the cells the pixmap covers, which must be empty. With
// `compact`, each tile is judged from the pixmap first: a transparent one is
// not made, a wholly covered one-colour one shares the one-colour pixmap.
void TBaseBitmapLayer::CoverPasteCells(const TPixmapRef& pixmap, double x, double y, bool compact) {
  int32_t px = 0, py = 0;
  GridPlace(x, y, px, py);
  CoverPasteCellsAt(pixmap, px, py, compact);
}

void TBaseBitmapLayer::GridPlace(double x, double y, int32_t& px, int32_t& py) const {
  double gx = 0, gy = 0;
  TSuperPanel* panel = GetPanel();
  TSuperBoard* board = panel ? panel->GetBoard() : nullptr;
  if (panel && board) {
    gx = board->x + (panel->xBitmapGridFloat - board->x) / board->scale;
    gy = board->y + (panel->yBitmapGridFloat - board->y) / board->scale;
  }
  px = Int(x - gx);
  py = Int(y - gy);
}

void TBaseBitmapLayer::CoverPasteCellsAt(const TPixmapRef& pixmap, int32_t px, int32_t py,
                                         bool compact) {
  if (!pixmap) RuntimeError("TransformedPixmap = null");
  if (!pixmap->pixels) RuntimeError("TransformedPixmap.pixels = null");
  GetAffectedTilesBounds(px, py, pixmap->width, pixmap->height, 0);
  const int32_t columns = std::max(tileXend - tileXstart + 1, 0);
  // Per column of the row of cells: where the pixmap's part over it starts
  // (the last entry where the last part ends), then its kind and colour.
  std::vector<int32_t> edges(static_cast<size_t>(columns) + 1), kinds(static_cast<size_t>(columns));
  std::vector<uint32_t> colors(static_cast<size_t>(columns));
  for (int32_t j = tileYstart; j <= tileYend; j++) {
    const int32_t top = std::max(j * tileSize, py);
    const int32_t bottom = std::min((j + 1) * tileSize, py + pixmap->height);
    // The cells the pixmap covers in part or whole: `count` of them from
    // column `first`.
    int32_t first = tileXstart, count = 0;
    if (compact && bottom > top)
      count =
          CoveredCellParts(px, pixmap->width, tileSize, tileXstart, tileXend, first, edges.data());
    if (count > 0)
      ClassifyPixmapAreas(*pixmap, edges.data(), count, top - py, bottom - top, kinds.data(),
                          colors.data());
    for (int32_t i = tileXstart; i <= tileXend; i++) {
      TPixmapTileRef& cell = Cell(i, j);
      if (cell)
        RuntimeError(
            "TBaseBitmapLayer/CoverPastePixmapOnEmptyTiles  PixmapTiles[xt][yt] not null!");
      if (!compact) {
        CoverPasteTile(i, j, pixmap, px, py, cell);
        continue;
      }
      const int32_t k = i - first;
      if (k < 0 || k >= count || kinds[static_cast<size_t>(k)] == AREA_TRANSPARENT) continue;
      const bool whole =
          edges[static_cast<size_t>(k) + 1] - edges[static_cast<size_t>(k)] == tileSize &&
          bottom - top == tileSize;
      if (kinds[static_cast<size_t>(k)] == AREA_ONE_COLOR && whole) {
        cell = std::make_shared<TPixmapTile>();
        cell->MakeEmpty(tileSize, format, i, j, 0);
        cell->SetSharedOneColorPixmap(colors[static_cast<size_t>(k)]);
        continue;
      }
      CoverPasteTile(i, j, pixmap, px, py, cell);
    }
  }
}

// A new tile in the empty cell, with the pixmap's pixels over it. A tile the
// pixmap covers wholly in the layer's format is not cleared first: the paste
// writes every pixel.
void TBaseBitmapLayer::CoverPasteTile(int32_t i, int32_t j, const TPixmapRef& pixmap, int32_t px,
                                      int32_t py, TPixmapTileRef& cell) {
  const int32_t left = i * tileSize, top = j * tileSize;
  const bool covered = pixmap->format == format && px <= left && py <= top &&
                       px + pixmap->width >= left + tileSize &&
                       py + pixmap->height >= top + tileSize;
  cell = std::make_shared<TPixmapTile>();
  if (covered && (format == PF_RGBA8888 || format == PF_A8)) {
    cell->MakeFromPixmapArea(tileSize, i, j, *pixmap, left - px, top - py);
    return;
  }
  cell->Make(tileSize, format, i, j, covered ? 1 : 0);
  PixmapsWriter->SetPixmapOnPixmap(cell->Pixmap, left, top, pixmap, px, py);
  PixmapsWriter->CoverPaste();
}

int32_t TBaseBitmapLayer::CoverPastePixmapOnEmptyTiles(const TPixmapRef& pixmap, double x,
                                                       double y) {
  TAFdebugScope af("TBaseBitmapLayer/CoverPastePixmapOnEmptyTiles");
  CoverPasteCells(pixmap, x, y, false);
  return 0;
}

int32_t TBaseBitmapLayer::CoverPastePixmapAsCompactTiles(const TPixmapRef& pixmap, double x,
                                                         double y) {
  TAFdebugScope af("TBaseBitmapLayer/CoverPastePixmapAsCompactTiles");
  if (!pixmap || pixmap->format != format || (format != PF_A8 && format != PF_RGBA8888)) {
    CoverPastePixmapOnEmptyTiles(pixmap, x, y);
    return SetOneColorPixmapsAndDeleteEmptyTiles();
  }
  CoverPasteCells(pixmap, x, y, true);
  SharedOneColorPixmaps.clear();
  return 0;
}
