/*
 * Manages the pixmaps behind a panel's composite tiles: taking them from the tile pool, sharing
 * one per colour, handing them back, and rebuilding a coarse tile from four finer ones. Sharing
 * rests on one global map, whose holder counts go up in SetSharedColorPixmap and down when a tile
 * lets go. A rebuild reads the sub-tiles' changed flags and then sets the tile's own, so levels
 * have to be updated from fine to coarse. The tile turns private before quadrants are pasted,
 * which keeps a shared pixmap in its one colour.
 */
#include "document/panel_tile.h"

#include <cstring>

#include "raster/application_buffers.h"
#include "raster/halving.h"
#include "raster/pixmap_pools.h"

std::map<uint32_t, TSharedColorPixmap>& SharedCompositePixmaps() {
  // Never destroyed: a panel let go while the program ends still finds it.
  static auto* pixmaps = new std::map<uint32_t, TSharedColorPixmap>();
  return *pixmaps;
}

void ReleasePoolPixmap(TPixmapRef& pixmap) {
  // An empty reference casts to null as well, so releasing twice does not lower a count twice.
  if (auto* slot = dynamic_cast<TBufferTilePixmap*>(pixmap.get())) slot->RemoveInstance();
  pixmap = nullptr;
}

namespace {

// Lets go of the tile's pixmap, shared or its own.
void ReleaseTilePixmap(TPanelTile& tile) {
  if (tile.sharedOneColorPixmap == 1) {
    auto& shared = SharedCompositePixmaps();
    auto entry = shared.find(tile.sharedColor);
    // With holders at 1 the decrement gives 0: the pixmap goes back and the entry is erased, so a
    // later request for the colour starts a new entry.
    if (entry != shared.end() && --entry->second.holders <= 0) {
      ReleasePoolPixmap(entry->second.pixmap);
      shared.erase(entry);
    }
    // The pool count is left alone here, because other tiles may still show this pixmap.
    tile.Pixmap = nullptr;
    tile.sharedOneColorPixmap = 0;
  } else {
    ReleasePoolPixmap(tile.Pixmap);
  }
}

}  // namespace

void TPanelTile::SetSharedColorPixmap(uint32_t bgra) {
  if (sharedOneColorPixmap == 1 && sharedColor == bgra) return;
  TSharedColorPixmap& entry = SharedCompositePixmaps()[bgra];
  if (!entry.pixmap) {
    entry.pixmap = GetBufferTilePixmap(pixmapTileSize, format);
    entry.pixmap->ClearPixels(bgra);
  }
  // The new hold is counted before the old pixmap is let go. Releasing may erase the old colour's
  // entry, which a std::map does without moving this one.
  entry.holders++;
  TPixmapRef shared = entry.pixmap;
  ReleaseTilePixmap(*this);
  Pixmap = shared;
  sharedOneColorPixmap = 1;
  sharedColor = bgra;
  Image = nullptr;
}

void TPanelTile::MakePixmapPrivate(int32_t keepColor) {
  if (sharedOneColorPixmap != 1) return;
  const uint32_t color = sharedColor;
  ReleaseTilePixmap(*this);
  Pixmap = GetBufferTilePixmap(pixmapTileSize, format);
  if (keepColor) Pixmap->ClearPixels(color);
  Image = nullptr;
}

TPanelTile::~TPanelTile() {
  DeleteData();
}

TPanelTile* TPanelTile::Make() {
  ReleaseTilePixmap(*this);
  Pixmap = GetBufferTilePixmap(pixmapTileSize, format);
  Pixmap->ClearPixels(0);
  return this;
}

namespace {

// Copies row by row, since the half-size pixmap lands inside a wider one; the area from (x0, y0)
// must fit in the target.
void PasteQuadrant(const TPixmapRef& half, const TPixmapRef& target, int32_t x0, int32_t y0) {
  int32_t bytes = half->width * 4;
  for (int32_t y = 0; y < half->height; y++)
    std::memcpy(target->PixelPtr(x0, y0 + y), half->PixelPtr(0, y), static_cast<size_t>(bytes));
}

// Rebuilds one pixmap of a tile from the four sub-tiles. clearMissing: a
// changed sub-tile without a pixmap clears its quadrant (border lines).
void UpdateFromSubTiles(TPanelTile& tile, TPanelTile* subs[4], TPixmapRef TPanelTile::*pixmap,
                        int32_t TPanelTile::*changed, TImageRef TPanelTile::*image,
                        bool clearMissing) {
  bool anyChanged = false, anyPixmap = false;
  for (int i = 0; i < 4; i++) {
    if (!subs[i]) continue;
    anyChanged = anyChanged || subs[i]->*changed;
    anyPixmap = anyPixmap || (subs[i]->*pixmap != nullptr);
  }
  if (!anyChanged) return;
  if (!anyPixmap) {
    // Turning private first gives up the shared hold through the map. ReleasePoolPixmap on a
    // shared pixmap would lower its pool count while other tiles still use it.
    if (pixmap == &TPanelTile::Pixmap) tile.MakePixmapPrivate();
    ReleasePoolPixmap(tile.*pixmap);
  } else {
    if (pixmap == &TPanelTile::Pixmap) tile.MakePixmapPrivate();
    if (!(tile.*pixmap)) {
      tile.*pixmap = GetBufferTilePixmap(pixmapTileSize, tile.format);
      (tile.*pixmap)->ClearPixels(0);
    }
    const int32_t half = pixmapTileSize / 2;
    // With 64-pixel tiles half is 32, so index 3, the right-down sub-tile, lands at (32, 32). The
    // order must match that of subs.
    const int32_t at[4][2] = {{0, 0}, {half, 0}, {0, half}, {half, half}};
    for (int i = 0; i < 4; i++) {
      TPanelTile* sub = subs[i];
      // The quadrant of an unchanged sub-tile keeps the pixels of an earlier rebuild.
      if (!sub || !(sub->*changed)) continue;
      if (sub->*pixmap) {
        HalveRGBAPixmapFunc(sub->*pixmap, PanelHalfTilePixmap);
        PasteQuadrant(PanelHalfTilePixmap, tile.*pixmap, at[i][0], at[i][1]);
      } else if (clearMissing) {
        PanelHalfTilePixmap->ClearPixels(0);
        PasteQuadrant(PanelHalfTilePixmap, tile.*pixmap, at[i][0], at[i][1]);
      }
    }
    for (int i = 0; i < 4; i++)
      if (subs[i]) subs[i]->*changed = 0;
  }
  tile.*image = nullptr;
  // Passes the change on to the next coarser level, which skips sub-tiles whose flag is 0.
  tile.*changed = 1;
}

}  // namespace

int32_t TPanelTile::UpdatePixmap_Pixmap() {
  TPanelTile* subs[4] = {SubTileLeftUp, SubTileRightUp, SubTileLeftDown, SubTileRightDown};
  UpdateFromSubTiles(*this, subs, &TPanelTile::Pixmap, &TPanelTile::changedPixmap,
                     &TPanelTile::Image, false);
  return 0;
}

int32_t TPanelTile::UpdatePixmap_PixmapBorderLine() {
  TPanelTile* subs[4] = {SubTileLeftUp, SubTileRightUp, SubTileLeftDown, SubTileRightDown};
  UpdateFromSubTiles(*this, subs, &TPanelTile::PixmapBorderLine,
                     &TPanelTile::changedPixmapBorderLine, &TPanelTile::ImageBorderLine, true);
  return 0;
}

int64_t TPanelTile::GetMemoryUsage() const {
  int64_t total = 0;
  if (Pixmap && Pixmap->capacity > 0) total += Pixmap->capacity;
  if (PixmapBorderLine && PixmapBorderLine->capacity > 0) total += PixmapBorderLine->capacity;
  return total;
}

int32_t TPanelTile::DeleteData() {
  // Leaves the references null and the shared flag 0, so the destructor can run this again after
  // an explicit call.
  ReleaseTilePixmap(*this);
  ReleasePoolPixmap(PixmapBorderLine);
  Image = nullptr;
  ImageBorderLine = nullptr;
  SubTileLeftUp = SubTileRightUp = SubTileLeftDown = SubTileRightDown = nullptr;
  return 0;
}
