/*
 * Holds the current selection as an A8 mask placed in panel pixels, and derives from it tile masks
 * in two sizes and an outline at four zoom levels. The editing methods build a new mask in
 * TransformBuffer after the live one and hand it to Set, which records undo states around Apply.
 * Apply rewinds that arena, copies the mask to its start and calls MakeTiles. Mask, tile masks and
 * outlines all live in the arena, so pixmaps taken from a selection must not be used after the
 * next Apply. GetSelectionTileMask and PointInsideMask read the result.
 */
#include "document/selection.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "document/element_base.h"
#include "document/pixmap_tile.h"
#include "document/records/change_selection_record.h"
#include "document/records/undo_manager.h"
#include "platform/runtime_error.h"
#include "raster/application_buffers.h"
#include "raster/flood_fill.h"
#include "raster/halving.h"
#include "raster/pixmap_pools.h"
#include "raster/pixmap_utilities.h"

std::shared_ptr<TSelection> Selection = std::make_shared<TSelection>();

namespace {

constexpr int32_t T = pixmapTileSize;

bool Usable(const TPixmapRef& mask) {
  return mask && mask->pixels && mask->width > 3 && mask->height > 3;
}

// The pixels come uncleared from the arena, so a caller that does not overwrite the whole pixmap
// has to clear it first.
TPixmapRef ArenaA8(int32_t w, int32_t h) {
  TPixmapRef p = TransformBuffer->GetPixmap(w, h, PF_A8);
  if (!p || !p->pixels) RuntimeError("F:TSelection TransformBuffer Pixmap.pixels=null");
  return p;
}

// Copies the overlap of source (placed at sx, sy) into target (placed at tx, ty).
void CoverCopy(const TPixmap& target, int32_t tx, int32_t ty, const TPixmap& source, int32_t sx,
               int32_t sy) {
  // Works in the shared coordinates of both positions, one byte a pixel. A target at 10 of width
  // 20 and a source at 25 of width 30 overlap from 25 to 30: five bytes, from source column 0 to
  // target column 15.
  int32_t x0 = std::max(tx, sx), y0 = std::max(ty, sy);
  int32_t x1 = std::min(tx + target.width, sx + source.width),
          y1 = std::min(ty + target.height, sy + source.height);
  if (x1 <= x0 || y1 <= y0) return;
  for (int32_t y = y0; y < y1; y++)
    std::memcpy(target.PixelPtr(x0 - tx, y - ty), source.PixelPtr(x0 - sx, y - sy),
                static_cast<size_t>(x1 - x0));
}

bool LastStateIsSelectionRecord(bool* emptySelection = nullptr) {
  auto* record =
      dynamic_cast<TUchangeSelection*>(UndoManager ? UndoManager->LastState.get() : nullptr);
  if (record && emptySelection) *emptySelection = record->RecordsNoSelection();
  return record != nullptr;
}

// Bounding box of the non-zero bytes; false when there is none.
bool NonZeroBox(const TPixmap& p, int32_t& x0, int32_t& x1, int32_t& y0, int32_t& y1) {
  // The bounds are inclusive. x1 stays at -1 when no byte is set, which is what the return value
  // tests.
  x0 = y0 = 999999;
  x1 = y1 = -1;
  for (int32_t y = 0; y < p.height; y++) {
    const uint8_t* row = p.PixelPtr(0, y);
    for (int32_t x = 0; x < p.width; x++) {
      if (!row[x]) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  return x1 >= 0;
}

}  // namespace

int32_t TSelectionTile::MakePixmaps(TPixmapBuffer& arena) {
  TPixmapRef* pixmaps[4] = {&Pixmap100percent, &Pixmap50percent, &Pixmap25percent,
                            &Pixmap12percent};
  for (int i = 0; i < 4; i++) {
    *pixmaps[i] = arena.GetPixmap(T >> i, T >> i, PF_BGRA8888);
    if (!*pixmaps[i] || !(*pixmaps[i])->pixels)
      RuntimeError("F:TSelectionTile/MakePixmaps Pixmap.pixels=null");
    (*pixmaps[i])->ClearPixels(0);
  }
  return 0;
}

int32_t TSelection::Reset() {
  Panel.reset();
  MPixmap = nullptr;
  Tiles.clear();
  antialiasing = 0;
  return 0;
}

void TSelection::Apply(const TPixmapRef& mask, int32_t px, int32_t py, TSuperPanel* panel,
                       int32_t antialias, bool soften) {
  if (!TransformBuffer) MakeApplicationBuffers();
  // The mask may lie in the arena behind the current selection: keep its rows
  // before the arena is reused from its start.
  std::vector<uint8_t> held;
  int32_t w = 0, h = 0, pitch = 0;
  const uint8_t* rows = nullptr;
  if (Usable(mask)) {
    w = mask->width;
    h = mask->height;
    pitch = mask->pitch;
    rows = mask->pixels;
    const uint8_t* arenaStart = TransformBuffer->buff;
    const uint8_t* arenaEnd = arenaStart + TransformBuffer->size;
    // True when the mask's rows overlap the arena, as they do for the work pixmaps built by Add,
    // Subtract and the others. Without the copy, MPixmap would be allocated over the very rows it
    // is filled from.
    if (arenaStart && rows < arenaEnd && rows + static_cast<int64_t>(h) * pitch > arenaStart) {
      held.resize(static_cast<size_t>(w) * h);
      for (int32_t y = 0; y < h; y++)
        std::memcpy(&held[static_cast<size_t>(y) * w], rows + static_cast<ptrdiff_t>(y) * pitch,
                    static_cast<size_t>(w));
      rows = held.data();
      pitch = w;
    }
  }
  Reset();
  TransformBuffer->ResetPosition();
  if (!rows || !panel) return;
  MPixmap = ArenaA8(w, h);
  for (int32_t y = 0; y < h; y++)
    std::memcpy(MPixmap->PixelPtr(0, y), rows + static_cast<ptrdiff_t>(y) * pitch,
                static_cast<size_t>(w));
  x = px;
  y = py;
  Panel = std::static_pointer_cast<TSuperPanel>(panel->shared_from_this());
  antialiasing = antialias;
  // Softening has to come before MakeTiles, which copies the mask into the tiles and sets their
  // full and empty flags from it.
  if (soften && antialias == 1) AntialiasMask(MPixmap);
  MakeTiles();
}

int32_t TSelection::Set(const TPixmapRef& mask, int32_t px, int32_t py, TSuperPanel* panel,
                        int32_t antialias, int32_t storeUndo) {
  // Stores the state before the change, unless the last undo state is already a selection record.
  // A first selection after some other step thus stores two records, one on each side of Apply,
  // and a change straight after a selection record stores one.
  if (storeUndo == 1 && UndoManager && (Usable(mask) || MPixmap) && !LastStateIsSelectionRecord())
    UndoManager->AddStoredState(TUchangeSelection::Make());
  Apply(mask, px, py, panel, antialias, true);
  if (storeUndo == 1 && UndoManager) {
    bool lastEmpty = false;
    bool lastIsRecord = LastStateIsSelectionRecord(&lastEmpty);
    // Clearing the selection when the last record already says there is none would add a step that
    // undoes nothing.
    if (!(MPixmap == nullptr && lastIsRecord && lastEmpty))
      UndoManager->AddStoredState(TUchangeSelection::Make());
  }
  return 0;
}

// The grid spans the whole panel, but tiles are made only in the range the mask touches; the other
// entries stay null, and readers take null as unselected. Apply must have set the panel, position
// and mask beforehand.
int32_t TSelection::MakeTiles() {
  TSuperPanel* panel = GetPanel();
  if (!panel || !MPixmap) return 0;
  int32_t nx = std::max(panel->nTilesX, 0), ny = std::max(panel->nTilesY, 0);
  Tiles.assign(static_cast<size_t>(nx), std::vector<TSelectionTileRef>(static_cast<size_t>(ny)));
  tileXstart = std::max(FloorToInt(x / T), 0);
  // A mask ending exactly on a tile border also takes in the next tile if the grid has one: from 0
  // with a width of T the end index is 1, and that tile comes out empty.
  tileXend = std::min(FloorToInt((x + MPixmap->width) / T), nx - 1);
  tileYstart = std::max(FloorToInt(y / T), 0);
  tileYend = std::min(FloorToInt((y + MPixmap->height) / T), ny - 1);
  for (int32_t i = tileXstart; i <= tileXend; i++) {
    for (int32_t j = tileYstart; j <= tileYend; j++) {
      auto tile = std::make_shared<TSelectionTile>();
      tile->Mask = ArenaA8(T, T);
      tile->Mask->ClearPixels(0);
      CoverCopy(*tile->Mask, i * T, j * T, *MPixmap, x, y);
      bool full = true, empty = true;
      for (int32_t v = 0; v < T; v++) {
        const uint8_t* row = tile->Mask->PixelPtr(0, v);
        for (int32_t u = 0; u < T; u++) {
          full = full && row[u] == 255;
          empty = empty && row[u] == 0;
        }
      }
      tile->allPixelsFull = full ? 1 : 0;
      tile->allPixelsEmpty = empty ? 1 : 0;
      tile->MaskHires = ArenaA8(pixmapTileSizeHires, pixmapTileSizeHires);
      DoubleApixmap(tile->Mask, tile->MaskHires);
      Tiles[static_cast<size_t>(i)][static_cast<size_t>(j)] = tile;
    }
  }
  // The outline: selected pixels with an unselected neighbour, the mask's
  // outermost ring excepted.
  const TPixmap& m = *MPixmap;
  // Skipping the outermost ring keeps the eight neighbour reads inside the mask. In a 3 x 3
  // selected block surrounded by zeros, the eight outer pixels are outline and the centre is not.
  for (int32_t row = 1; row <= m.height - 2; row++) {
    for (int32_t col = 1; col <= m.width - 2; col++) {
      if (!*m.PixelPtr(col, row)) continue;
      bool edge = false;
      for (int32_t dy = -1; dy <= 1 && !edge; dy++)
        for (int32_t dx = -1; dx <= 1 && !edge; dx++)
          if ((dx || dy) && !*m.PixelPtr(col + dx, row + dy)) edge = true;
      if (!edge) continue;
      int32_t px = col + x, py = row + y;
      if (px < 0 || py < 0) continue;
      int32_t ci = px / T, cj = py / T;
      if (ci < tileXstart || ci > tileXend || cj < tileYstart || cj > tileYend) continue;
      TSelectionTile* tile = Tiles[static_cast<size_t>(ci)][static_cast<size_t>(cj)].get();
      if (!tile) continue;
      if (!tile->Pixmap100percent) tile->MakePixmaps(*TransformBuffer);
      int32_t u = px % T, v = py % T;
      // Each outline pixel is plotted at all four scales, so the line is not thinned away by
      // scaling down: u = 13 marks columns 13, 6, 3 and 1.
      tile->Pixmap100percent->WritePixel(u, v, 0xFFFFFFFFu);
      tile->Pixmap50percent->WritePixel(u / 2, v / 2, 0xFFFFFFFFu);
      tile->Pixmap25percent->WritePixel(u / 4, v / 4, 0xFFFFFFFFu);
      tile->Pixmap12percent->WritePixel(u / 8, v / 8, 0xFFFFFFFFu);
    }
  }
  return 0;
}

int32_t TSelection::Add(const TPixmapRef& mask, int32_t px, int32_t py, TSuperPanel* panel,
                        int32_t antialias) {
  if (!MPixmap || !mask || !mask->pixels) return 0;
  int32_t left = std::min(x, px), top = std::min(y, py);
  // Edges are inclusive, hence the -1 here and the +1 in the size. A selection at 10 of width 20
  // joined with a mask at 25 of width 10 runs from 10 to 34, so the work pixmap is 25 wide.
  int32_t right = std::max(x + MPixmap->width - 1, px + mask->width - 1);
  int32_t bottom = std::max(y + MPixmap->height - 1, py + mask->height - 1);
  TPixmapRef work = ArenaA8(right - left + 1, bottom - top + 1);
  work->ClearPixels(0);
  CoverCopy(*work, left, top, *MPixmap, x, y);
  // The old soft edge is hardened in the copy, since the union is softened
  // again; the live mask stays as it is, because the undo record made in
  // Set may still have to take it as the state before this change.
  if (antialias == 1) {
    for (int32_t v = 0; v < work->height; v++) {
      uint8_t* row = work->PixelPtr(0, v);
      for (int32_t u = 0; u < work->width; u++)
        if (row[u]) row[u] = 255;
    }
  }
  for (int32_t v = 0; v < mask->height; v++) {
    const uint8_t* src = mask->PixelPtr(0, v);
    uint8_t* dst = work->PixelPtr(px - left, py - top + v);
    for (int32_t u = 0; u < mask->width; u++) dst[u] = std::max(dst[u], src[u]);
  }
  return Set(work, left, top, panel, antialias, 1);
}

int32_t TSelection::Subtract(const TPixmapRef& mask, int32_t px, int32_t py, TSuperPanel* panel,
                             int32_t antialias) {
  if (!MPixmap || !mask || !mask->pixels) return 0;
  // Worked on a copy: the live mask may still be recorded by Set as the
  // state before this change.
  TPixmapRef work = ArenaA8(MPixmap->width, MPixmap->height);
  CoverCopy(*work, 0, 0, *MPixmap, 0, 0);
  for (int32_t v = 0; v < work->height; v++) {
    uint8_t* row = work->PixelPtr(0, v);
    int32_t my = y + v - py;
    for (int32_t u = 0; u < work->width; u++) {
      int32_t mx = x + u - px;
      // Only fully set mask pixels remove anything. A pixel the mask covers partly stays selected
      // and, with antialias 1, is raised to 255 so that Set softens a hard edge.
      if (mx >= 0 && my >= 0 && mx < mask->width && my < mask->height &&
          *mask->PixelPtr(mx, my) == 255)
        row[u] = 0;
      if (antialias == 1 && row[u]) row[u] = 255;
    }
  }
  int32_t x0, x1, y0, y1;
  if (!NonZeroBox(*work, x0, x1, y0, y1)) return Set(nullptr, x, y, panel, antialias, 1);
  // The crop keeps a one-pixel margin, since MakeTiles draws no outline on the outermost ring.
  // With x = 40 and x0 = 7, cx is 6 and the crop is placed at 46; at x0 = 0 there is no margin to
  // keep.
  int32_t cx = std::max(x0 - 1, 0), cy = std::max(y0 - 1, 0);
  TPixmapRef cropped = CropPixmapToRect(work, x0 - 1, x1 + 1, y0 - 1, y1 + 1);
  return Set(cropped, x + cx, y + cy, panel, antialias, 1);
}

int32_t TSelection::SelectAllBitmapArea(TSuperPanel* panel) {
  if (!panel) return 0;
  if (!TransformBuffer) MakeApplicationBuffers();
  // The work pixmap follows the current selection in the arena, which stays
  // in place until Set has recorded it for undo.
  TPixmapRef work = ArenaA8(panel->nTilesX * T + 2, panel->nTilesY * T + 2);
  FillApixmapInsideBorder(work);
  return Set(work, -1, -1, panel, 0, 1);
}

int32_t TSelection::Inverse() {
  TSuperPanel* panel = GetPanel();
  if (!MPixmap || !panel) return 0;
  int32_t gw = panel->nTilesX * T, gh = panel->nTilesY * T;
  TPixmapRef work = ArenaA8(gw + 2, gh + 2);
  FillApixmapInsideBorder(work);
  for (int32_t v = 0; v < MPixmap->height; v++) {
    // Only the grid itself is inverted; the zero ring around it stays, so the
    // outline runs along the grid's edge and a full selection inverts to none.
    int32_t wy = y + v + 1;
    if (wy < 1 || wy > gh) continue;
    const uint8_t* row = MPixmap->PixelPtr(0, v);
    uint8_t* out = work->PixelPtr(0, wy);
    for (int32_t u = 0; u < MPixmap->width; u++) {
      int32_t wx = x + u + 1;
      if (wx >= 1 && wx <= gw) out[wx] = static_cast<uint8_t>(255 - row[u]);
    }
  }
  int32_t g, h, f, e;
  if (!NonZeroBox(*work, g, h, f, e)) {
    Reset();
    return 0;
  }
  // Work column 0 is panel column -1, so the crop's start moves back by one more: with g = 5 the
  // crop begins at work column 4, which is panel column 3.
  int32_t left = std::max(g - 1, 0) - 1, top = std::max(f - 1, 0) - 1;
  TPixmapRef cropped = CropPixmapToRect(work, g - 1, h + 1, f - 1, e + 1);
  return Set(cropped, left, top, panel, 0, 1);
}

int32_t TSelection::Expand(int32_t radius) {
  TSuperPanel* panel = GetPanel();
  if (!MPixmap || !panel || radius < 0) return 0;
  // Room for the growth is added on each side, and the position moves back by the radius to keep
  // the old shape in place: width 20 and radius 3 give 26.
  TPixmapRef work = ArenaA8(MPixmap->width + 2 * radius, MPixmap->height + 2 * radius);
  work->ClearPixels(0);
  CoverCopy(*work, 0, 0, *MPixmap, radius, radius);
  ExpandMaskShape(work, radius);
  return Set(work, x - radius, y - radius, panel, antialiasing, 1);
}

int32_t TSelection::PointInsideMask(int32_t px, int32_t py) const {
  // Negative points must be refused before dividing, because -1 / T is 0 and would pick the first
  // tile. Softened edge pixels count as inside.
  if (Tiles.empty() || !GetPanel() || px < 0 || py < 0) return 0;
  size_t i = static_cast<size_t>(px / T), j = static_cast<size_t>(py / T);
  if (i >= Tiles.size() || j >= Tiles[i].size() || !Tiles[i][j]) return 0;
  return *Tiles[i][j]->Mask->PixelPtr(px % T, py % T) != 0 ? 1 : 0;
}

int32_t TSelection::DeleteTileImages() {
  for (auto& column : Tiles)
    for (auto& tile : column)
      if (tile) tile->Image = nullptr;
  return 0;
}

// With no selection on this panel the result is the full tile, so nothing is masked off; once
// there is one, positions outside the grid or without a tile give the empty tile. Other tile sizes
// get null unless forceNormalSize is 1. A partly selected tile returns its own mask, shared with
// the selection, not a copy.
TPixmapRef GetSelectionTileMask(int32_t column, int32_t row, const TSuperPanel* layerPanel,
                                int32_t layerTileSize, int32_t forceNormalSize) {
  bool normal = layerTileSize == pixmapTileSize || forceNormalSize == 1;
  bool hires = !normal && layerTileSize == pixmapTileSizeHires;
  if (!normal && !hires) return nullptr;
  const TPixmapRef& full = normal ? FullAlphaTile : FullAlphaTileHires;
  const TPixmapRef& empty = normal ? EmptyAlphaTile : EmptyAlphaTileHires;
  if (!Selection || Selection->Tiles.empty() || Selection->GetPanel() != layerPanel) return full;
  if (column < 0 || row < 0 || static_cast<size_t>(column) >= Selection->Tiles.size() ||
      static_cast<size_t>(row) >= Selection->Tiles[static_cast<size_t>(column)].size())
    return empty;
  const TSelectionTileRef& tile =
      Selection->Tiles[static_cast<size_t>(column)][static_cast<size_t>(row)];
  if (!tile || tile->allPixelsEmpty) return empty;
  if (tile->allPixelsFull) return full;
  return normal ? tile->Mask : tile->MaskHires;
}

// The zero ring lets a shape reaching the edge still have unselected neighbours, which the outline
// search needs. The width must be at least 2, as width - 2 becomes an unsigned byte count.
void FillApixmapInsideBorder(const TPixmapRef& pixmap) {
  if (!pixmap || pixmap->format != PF_A8) RuntimeError("F:ClearApixmap Pixmap.format<>PF_A8)");
  pixmap->ClearPixels(0);
  for (int32_t y = 1; y < pixmap->height - 1; y++)
    std::memset(pixmap->PixelPtr(1, y), 255, static_cast<size_t>(pixmap->width - 2));
}
