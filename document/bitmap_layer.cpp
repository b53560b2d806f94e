/*
 * Extends the tiled base layer with an optional mask and a place in a layers group. The group
 * supplies tile size and format, and the grid is built from them before any tile is stored. Mask
 * values are inverse coverage: 0 keeps a pixel and 255 hides it, both when a pixel is read and
 * when the mask is baked into the tiles. Pixel queries find the cell and the pixel within it, then
 * read this layer alone or blend the group's bitmap layers in list order. Copying and releasing
 * the layer carry its mask along.
 */
#include "document/bitmap_layer.h"

#include "document/document_hooks.h"
#include "document/layer_mask.h"
#include "document/records/undo_manager.h"
#include "foundation/run_log.h"
#include "raster/blend_entry_points.h"
#include "raster/halving.h"
#include "raster/pixel_math.h"
#include "raster/pixmap_pools.h"
#include "raster/same_size_operations.h"

TBitmapLayer* TBitmapLayer::Make(TSuperLayersGroup* group) {
  if (group) {
    // Turns the raw pointer into a shared reference. The result is null when no shared pointer
    // owns the group.
    LayersGroup = std::dynamic_pointer_cast<TSuperLayersGroup>(group->weak_from_this().lock());
    tileSize = group->tileSize;
    format = group->format;
  }
  tileSizeFactor = tileSize == pixmapTileSizeHires ? 2 : 1;
  MakeGrid(1);
  return this;
}

TLayerElement* TBitmapLayer::GetParent() {
  return GetLayersGroup();
}

int32_t TBitmapLayer::MakeGrid(int32_t withMask) {
  TBaseBitmapLayer::MakeGrid(withMask);
  // On a layer that is still being made Mask is null, so this only matters when the grid is
  // rebuilt.
  if (withMask == 1 && Mask) Mask->MakeGrid(1);
  return 0;
}

// Does nothing when a mask exists, so a repeated call cannot replace it. A new mask becomes the
// selected element, with or without an undo step.
int32_t TBitmapLayer::AddMaskLayer(int32_t undoable) {
  if (Mask) return 0;
  Mask = TMask::Make(this);
  // A mask is listed with its owner's group (the storage of the tree hooks).
  TSuperLayersGroup* group = GetLayersGroup();
  if (undoable == 1) SetUndoAddElement(Mask, group ? group->Layers : nullptr);
  ChangeSelectedElementHook(Mask.get());
  return 0;
}

// ---- tiles and pixels ----

TPixmapRef TBitmapLayer::GetTilePixmap(int32_t column, int32_t row) {
  TPixmapTile* tile = TileAt(column, row);
  return tile ? tile->Pixmap : nullptr;
}

TPixmapRef TBitmapLayer::GetMaskTilePixmap(int32_t column, int32_t row) {
  // A hidden mask counts as no mask, for compositing as well as for pixel reads.
  if (!Mask || Mask->hidden == 1) return nullptr;
  TPixmapTile* tile = Mask->TileAt(column, row);
  return tile ? tile->Pixmap : nullptr;
}

TPixmapRef TBitmapLayer::GetMaskTilePixmapForComposite(int32_t column, int32_t row,
                                                       const TPixmapRef& buffer) {
  TPixmapRef tile = GetMaskTilePixmap(column, row);
  if (!tile) return nullptr;
  if (Mask->tileSize == pixmapTileSize) return tile;
  if (Mask->tileSize == pixmapTileSizeHires) return HalveApixmap(tile, buffer);
  return nullptr;
}

uint32_t TBitmapLayer::ReadTilePixel(const TPixmap& pixmap, int32_t x, int32_t y) {
  // Coverage moves into the alpha byte with black as its colour: 128 becomes 0x80000000.
  if (pixmap.format == PF_A8) return uint32_t(*pixmap.PixelPtr(x, y)) << 24;
  return pixmap.ReadPixel(x, y);
}

// Returns -1 and leaves rgba alone when the layer is hidden or the cell has no tile. A tile
// without a pixmap gives 0 and success. With current at 0 the tile's OldPixmap is read if there is
// one.
int32_t TBitmapLayer::GetTilePixelRGBA(int32_t& rgba, int32_t column, int32_t row, int32_t px,
                                       int32_t py, int32_t current) {
  if (hidden == 1) return -1;
  TPixmapTile* tile = TileAt(column, row);
  if (!tile) return -1;
  // Positions arrive in standard tile pixels. On a hi-res layer of twice that size, px 10 reads
  // column 20, one pixel of the block and not an average.
  const int32_t s = std::max(tileSize / pixmapTileSize, 1);
  const int32_t x = px * s, y = py * s;
  const TPixmapRef& source = current == 0 && tile->OldPixmap ? tile->OldPixmap : tile->Pixmap;
  uint32_t value = 0;
  if (source && x >= 0 && y >= 0 && x < source->width && y < source->height)
    value = ReadTilePixel(*source, x, y);
  // The compositor's mask rule, so that what is read is what is shown.
  if (TPixmapRef mask = GetMaskTilePixmap(column, row)) {
    if (x >= 0 && y >= 0 && x < mask->width && y < mask->height) {
      const uint32_t m = *mask->PixelPtr(x, y);
      // Alpha 200 under mask value 51 gives 200 * 204 / 255 = 160, and under 255 it gives 0. The
      // colour bytes stay as they are.
      const uint32_t a = Div255((value >> 24) * (255 - m));
      value = (value & 0xFFFFFFu) | a << 24;
    }
  }
  rgba = static_cast<int32_t>(value);
  return 1;
}

int32_t TBitmapLayer::GetPixelRGBAforGroup(int32_t& r, int32_t& g, int32_t& b, int32_t& a,
                                           int32_t column, int32_t row, int32_t px, int32_t py,
                                           TSuperLayersGroup* group, int32_t current) {
  r = g = b = a = 0;
  if (!group) return 0;
  for (const auto& element : *group->Layers) {
    auto* layer = dynamic_cast<TBitmapLayer*>(element.get());
    if (!layer) continue;
    int32_t pixel = 0;
    // Only this layer honours `current`; the others are read as they are now.
    if (layer->GetTilePixelRGBA(pixel, column, row, px, py, layer == this ? current : 1) != 1)
      continue;
    const uint32_t p = static_cast<uint32_t>(pixel);
    BlendPixelRGBA(r, g, b, a, 1.0, p & 255, (p >> 8) & 255, (p >> 16) & 255, p >> 24,
                   layer->opacity, layer->blend);
    // Without alpha the colour means nothing, and a leftover must not tint the next layer's blend.
    if (a == 0) r = g = b = 0;
  }
  return 0;
}

int32_t TBitmapLayer::GetPixelRGBA(int32_t& rgba, double x, double y, int32_t mode, int32_t which) {
  // Written as negated comparisons so that NaN is rejected along with negative positions.
  if (!(x >= 0) || !(y >= 0)) return -1;
  const double fc = x / pixmapTileSize, fr = y / pixmapTileSize;
  // The range is tested on the doubles, before the casts, so a huge position cannot overflow an
  // integer.
  if (fc >= Columns() || fr >= Rows()) return -1;
  const int32_t column = static_cast<int32_t>(fc), row = static_cast<int32_t>(fr);
  const int32_t px = static_cast<int32_t>(x - pixmapTileSize * column);
  const int32_t py = static_cast<int32_t>(y - pixmapTileSize * row);
  if (mode == 0) return GetTilePixelRGBA(rgba, column, row, px, py, which);
  // Mode 0 reads this layer and mode 2 the blended group; other modes fail. Mode 2 reports success
  // even when nothing was hit, with rgba at 0.
  if (mode != 2) return -1;
  int32_t r, g, b, a;
  GetPixelRGBAforGroup(r, g, b, a, column, row, px, py, GetLayersGroup(), which);
  rgba =
      static_cast<int32_t>(uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24);
  return 1;
}

// ---- copies ----

TBitmapLayerRef TBitmapLayer::CopyBitmapLayer(TSuperLayersGroup* group, TBitmapLayerRef target) {
  // A given target is emptied and reused, so references to it stay valid.
  TBitmapLayerRef copy = target;
  if (copy) {
    copy->DeleteData();
  } else {
    copy = std::make_shared<TBitmapLayer>();
  }
  CopyVariablesInto(*copy, group);
  copy->MakeGrid(1);
  CopyTilesInto(*copy);
  // Runs once the tiles are in place, and the memory figure is taken afterwards so that it
  // describes the compacted copy instead of the source's value.
  copy->SetOneColorPixmapsAndDeleteEmptyTiles();
  copy->GetMemoryUsage();
  if (Mask) copy->Mask = Mask->Copy(copy.get());
  return copy;
}

void TBitmapLayer::CopyVariablesInto(TBitmapLayer& copy, TSuperLayersGroup* group) const {
  // Without a group the copy keeps whatever group it already had.
  if (group)
    copy.LayersGroup = std::dynamic_pointer_cast<TSuperLayersGroup>(group->weak_from_this().lock());
  copy.name = name;
  copy.tileSize = tileSize;
  copy.tileSizeFactor = tileSizeFactor;
  copy.format = format;
  copy.memoryUsage = memoryUsage;
  copy.opacity = opacity;
  copy.blend = blend;
  copy.lockedTransparency = lockedTransparency;
  copy.clippedTransparency = clippedTransparency;
  copy.ClippingLayer = ClippingLayer;
}

// ---- the mask ----

int32_t TBitmapLayer::ApplyMask() {
  if (!Mask) return 0;
  for (int32_t i = 0; i < Columns(); i++) {
    for (int32_t j = 0; j < Rows(); j++) {
      TPixmapTile* tile = TileAt(i, j);
      TPixmapTile* maskTile = Mask->TileAt(i, j);
      // A cell without a mask tile hides nothing, so its pixels stay unchanged.
      if (!tile || !tile->Pixmap || !maskTile || !maskTile->Pixmap) continue;
      // Scaling a shared pixmap would change every tile that uses it.
      if (tile->sharedOneColorPixmap == 1) tile->ConvertFromSharedOneColorPixmap();
      const TPixmapRef& pixels = tile->Pixmap;
      if (format == PF_A8) {
        // Pool tiles are one run of rows, as the coverage helper walks them.
        for (int32_t y = 0; y < pixels->height; y++)
          CoverageTimesInverseMask(pixels->PixelPtr(0, y), maskTile->Pixmap->PixelPtr(0, y),
                                   pixels->width);
      } else {
        SameSizePixmapsWriter->ScaleAlphaByInverseMask(pixels, maskTile->Pixmap);
      }
    }
  }
  return 0;
}

void TBitmapLayer::RestoreMergedContent(TBitmapLayer& temp) {
  TakeTilesOf(temp);
  if (Mask && temp.Mask) Mask->TakeTilesOf(*temp.Mask);
}

// ---- memory and release ----

int64_t TBitmapLayer::GetMemoryUsage() {
  int64_t total = TBaseBitmapLayer::GetMemoryUsage();
  // Adds the two extra pixmaps to the tile total. The mask's own tiles are not part of this
  // figure.
  for (const TPixmapRef* p : {&CPpixmap, &CPpixmapMask})
    if (*p && (*p)->capacity > 0) total += (*p)->capacity;
  memoryUsage = total;
  return total;
}

// Drops the pixels of layer and mask but keeps the mask object, whereas DeleteData lets go of it
// as well.
int32_t TBitmapLayer::DeletePixmaps() {
  TBaseBitmapLayer::DeletePixmaps();
  if (Mask) Mask->DeletePixmaps();
  return 0;
}

int32_t TBitmapLayer::DeleteData() {
  DebugLine("  delete data for layer:", name);
  TBaseBitmapLayer::DeleteData();
  if (Mask) Mask->DeleteData();
  Mask = nullptr;
  return 0;
}

int32_t TBitmapLayer::DeleteNodes() {
  Node = nullptr;
  if (Mask) Mask->DeleteNodes();
  return 0;
}
