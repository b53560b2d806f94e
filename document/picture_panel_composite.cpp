// TPicturePanel: the composite tiles. Each grid tile is composited once, at
// the level the view shows, and the coarser levels are made from it by
// halving; tiles out of view are left stale (level 0) and completed when the
// camera brings them into view or the panel is selected.
#include <chrono>
#include <cstring>

#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/border_frame.h"
#include "document/layer_mask.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/pixmap_tile.h"
#include "document/saved_bitmap.h"
#include "document/selection.h"
#include "document/tile_compositing.h"
#include "document/view_state.h"
#include "foundation/foundation_hooks.h"
#include "foundation/function_trace.h"
#include "foundation/run_log.h"
#include "platform/system.h"
#include "raster/application_buffers.h"
#include "raster/halving.h"
#include "raster/pixel_math.h"
#include "raster/pixmap_pools.h"
#include "raster/pixmap_transforms.h"
#include "raster/pixmap_utilities.h"
#include "raster/same_size_operations.h"
#include "raster/stroke_compositor.h"

namespace {

// The level's side divisor: 1, 2, 4, 8 for 100, 50, 25, 12; 0 for others.
int32_t LevelFactor(int32_t level) {
  switch (level) {
    case 100:
      return 1;
    case 50:
      return 2;
    case 25:
      return 4;
    case 12:
      return 8;
    // A factor of 0 cannot serve as a divisor, so UpdateCompositeTileContent matches the level
    // against its own table before it divides by this result.
    default:
      return 0;
  }
}

// True when every pixel of the pixmap holds the same four bytes (word).
bool UniformPixels(const TPixmap& p, uint32_t& word) {
  // The first pixel is the reference, so the pixmap must hold at least one. The word is filled in
  // even when the answer is false, and it keeps the pixmap's own byte order: RGBA for a scratch
  // picture, BGRA for a tile.
  std::memcpy(&word, p.pixels, 4);
  for (int32_t y = 0; y < p.height; y++) {
    const uint8_t* row = p.PixelPtr(0, y);
    for (int32_t x = 0; x < p.width; x++)
      if (std::memcmp(row + 4 * x, &word, 4) != 0) return false;
  }
  return true;
}

// The bounds are those of the 100 percent grid. Callers test here before they cast an index to
// size_t, where a negative value would become a huge one.
bool InGrid(const TPicturePanel& panel, int32_t column, int32_t row) {
  return column >= 0 && row >= 0 && column < panel.nTilesX && row < panel.nTilesY;
}

// The scratch picture (uniform of word, or not) into its place in a level's
// tile: a uniform full-size picture makes the tile one shared colour.
void PasteLevelPicture(const TPixmapRef& scratch, bool uniform, uint32_t word,
                       TPanelTile& destination, int32_t offsetX, int32_t offsetY) {
  // The scratch is RGBA and the tiles hold BGRA, so the colour is turned round once, before it is
  // compared with or stored in a tile.
  const uint32_t bgra = SwapRedBlue(word);
  // Testing the width alone is enough because the pictures passed in are square. No pixels are
  // pasted in this case; the tile merely refers to the shared colour.
  if (scratch->width == pixmapTileSize && uniform) {
    destination.SetSharedColorPixmap(bgra);
    return;
  }
  // Part of a tile that already shares this very colour would change nothing. When four empty 100
  // percent tiles feed one 50 percent tile that already has the colour, each quarter ends here and
  // the tile never needs pixels of its own.
  if (uniform && destination.sharedOneColorPixmap == 1 && destination.sharedColor == bgra) return;
  // A full-size picture covers the whole tile: nothing of the colour stays.
  destination.MakePixmapPrivate(scratch->width == pixmapTileSize ? 0 : 1);
  // The writer keeps the target, source and offset between the two calls, so CoverPaste has to
  // follow directly, before anyone else sets up the same writer.
  PixmapsWriter->SetPixmapOnPixmap(destination.Pixmap, 0, 0, scratch, offsetX, offsetY);
  PixmapsWriter->CoverPaste();
  uint32_t whole = 0;
  // A pasted part can be the one that makes the whole tile a single colour again, for example the
  // last of four quarters. The cheap test of the part comes first, so the full scan of the tile is
  // skipped when the part itself is mixed.
  if (uniform && UniformPixels(*destination.Pixmap, whole) && whole == bgra)
    destination.SetSharedColorPixmap(bgra);
}

// Where a panel has no layers groups, no tinted mask and no frame cut, its
// picture is the clear colour at every level: the pictures and their halves
// are made once for the colour (and the halving kernel in use) and shared
// by every such tile, which then gets exactly what compositing it would give.
struct TClearPictures {
  // The colour and the kernel below are the cache key: a change of either makes all four pictures
  // stale, since the halves depend on both.
  uint32_t color = 0;
  THalvePixmapFunc halve = nullptr;
  TPixmapRef levels[4];
  bool uniform[4] = {};
  // One word per level, read back from the finished picture in RGBA order; it has a meaning for
  // pasting only where the matching uniform entry is true.
  uint32_t words[4] = {};
};

// Keeps the pictures of one colour at a time. The reference points to the one static cache, so a
// later call with another colour replaces what an earlier caller still holds; use it before
// calling again.
const TClearPictures& ClearPictures(uint32_t color) {
  static TClearPictures cache;
  // The test of levels[0] matters on the first call: the key's default colour 0 is also a real
  // clear colour, and without the test an empty cache would pass as filled for it if the kernel
  // pointer matched as well.
  if (cache.levels[0] && cache.color == color && cache.halve == HalveRGBAPixmapFunc) return cache;
  cache.color = color;
  cache.halve = HalveRGBAPixmapFunc;
  cache.levels[0] = TPixmap::Create(pixmapTileSize, pixmapTileSize, PF_RGBA8888);
  ClearPixmap(cache.levels[0], color);
  // Each level is halved from the one before, the same chain UpdateCompositeTileContent runs for a
  // composited tile. The shift gives the sides: level 1 is a half, level 2 a quarter and level 3
  // an eighth, matching LevelFactor's 2, 4 and 8.
  for (int32_t level = 1; level < 4; level++) {
    const int32_t side = pixmapTileSize >> level;
    cache.levels[level] =
        HalveRGBAPixmapFunc(cache.levels[level - 1], TPixmap::Create(side, side, PF_RGBA8888));
  }
  // Uniformity is measured on the finished pixels and not assumed from the colour, because the
  // halving kernel decides what bytes the smaller pictures really hold.
  for (int32_t level = 0; level < 4; level++)
    cache.uniform[level] = UniformPixels(*cache.levels[level], cache.words[level]);
  return cache;
}

// Answers true only if each step that could alter the cleared scratch is absent. A false answer
// merely costs a normal composite, so a doubtful case belongs on the false side.
bool PictureIsClearColor(TPicturePanel& panel, int32_t i, int32_t j) {
  if (!panel.LayersGroups->empty()) return false;
  // Deliberately coarse: a selected mask rules out the shortcut even if it is hidden or belongs to
  // another panel. CompositePanelTilePicture makes the exact test.
  if (ActiveMask && SelectedElement.get() == ActiveMask.get()) return false;
  TBorderFrame* border = panel.Border();
  return !border || !border->GetOutsideAreaTilePixmapAforComposite(i, j, 0);
}

}  // namespace

// Reads the composition area and tileSizeDrawn, so SetCompositionParameters must have run for the
// current view. The position is that of a 100 percent tile, but the extent is that of a drawn
// tile, which is k times as wide. A tile just left of the area therefore still counts while the
// drawn tile it belongs to may reach in.
bool TPicturePanel::TileVisible(int32_t column, int32_t row) const {
  TSuperBoard* board = GetBoard();
  const double s = board ? board->scale : 1.0;
  const double u = xBitmapGrid + pixmapTileSize * column * s;
  const double v = yBitmapGrid + pixmapTileSize * row * s;
  return u + tileSizeDrawn >= x1CompositionArea && u <= x2CompositionArea &&
         v + tileSizeDrawn >= y1CompositionArea && v <= y2CompositionArea;
}

// Derives from canvas, view rotation and board zoom everything the visibility test, the
// compositing and Draw share: the area, the drawn level with its tile size, the clear colour and
// the blend function. Run it before any of them after the view has changed.
int32_t TPicturePanel::SetCompositionParameters(int32_t flags) {
  RGBATransform->PrepareRotateScale(CanvasWidth, CanvasHeight, ViewRotation, 1.0);
  // Half of the growth goes to each side, so the area stays centred on the canvas. For a 1000 x
  // 600 canvas whose turned box is 600 x 1000, dx is -200 and dy is 200: the area runs from 200 to
  // 800 across and from -200 to 800 down.
  const int32_t dx = (RGBATransform->widthOut - CanvasWidth) / 2;
  const int32_t dy = (RGBATransform->heightOut - CanvasHeight) / 2;
  x1CompositionArea = -dx;
  y1CompositionArea = -dy;
  x2CompositionArea = CanvasWidth + dx;
  y2CompositionArea = CanvasHeight + dy;
  // A record of the view these values were made for. Draw compares it with the current canvas and
  // rotation and recomposites when they differ.
  compositionCanvasWidth = CanvasWidth;
  compositionCanvasHeight = CanvasHeight;
  compositionRotation = ViewRotation;
  TSuperBoard* board = GetBoard();
  const double scale = board ? board->scale : 1.0;
  const int32_t zoom = board ? board->zoom : 100;
  // Picks the level to draw: zoom 51 and up takes 100 percent, 26 to 50 takes 50, 14 to 25 takes
  // 25, and 13 or less takes 12. UpdateCompositeTilesOnTransformCamera repeats these limits, so
  // the two must change together.
  if (zoom > 50) {
    maxUpdatedMipmap = 100;
    CompositeTilesDrawn = &CompositeTiles100percent;
  } else if (zoom >= 26) {
    maxUpdatedMipmap = 50;
    CompositeTilesDrawn = &CompositeTiles50percent;
  } else if (zoom >= 14) {
    maxUpdatedMipmap = 25;
    CompositeTilesDrawn = &CompositeTiles25percent;
  } else {
    maxUpdatedMipmap = 12;
    CompositeTilesDrawn = &CompositeTiles12percent;
  }
  // Converts board scale to the scale of the chosen level. With scale 0.3 and zoom 30 the level is
  // 50 and k is 2, so its tiles are drawn at 0.6 of their own pixel size, and tileSizeDrawn is 0.6
  // of pixmapTileSize.
  const int32_t k = LevelFactor(maxUpdatedMipmap);
  tileSizeDrawn = pixmapTileSize * scale * k;
  scaleDrawn = static_cast<float>(scale * k);
  // A full-size request ignores the panel's colour and starts from transparent pixels, as does a
  // panel with no colour or one whose alpha is 0.
  if ((flags & COMPOSITE_NOW_FULL_SIZE) || !Color || Color->A == 0) {
    compositionClearColor = 0;
    CompositionBlendFunction = BlendTransparentFunc;
  } else {
    compositionClearColor = static_cast<uint32_t>(Color->RGBA);
    CompositionBlendFunction = BlendOpaqueFunc;
  }
  return 0;
}

// Clears the change marks of the three coarser grids only; the 100 percent tiles keep theirs.
int32_t TPicturePanel::InitMipmapGridsChangeStatus() {
  for (TPanelTileGrid* grid :
       {&CompositeTiles50percent, &CompositeTiles25percent, &CompositeTiles12percent})
    for (auto& column : *grid)
      for (auto& tile : column) {
        tile->changedPixmap = 0;
        tile->changedPixmapBorderLine = 0;
      }
  return 0;
}

// Takes fresh line pixels for the listed 100 percent tiles, marks them changed, and then lets the
// coarser tiles update themselves from 50 down to 12 percent. The old marks have to be cleared
// before the loop and the coarser grids visited after it.
void TPicturePanel::UpdateBorderTiles(TTileList& list) {
  TBorderFrame* border = Border();
  InitMipmapGridsChangeStatus();
  for (const auto& position : list) {
    if (!position || !InGrid(*this, position->xt, position->yt)) continue;
    TPanelTile& tile = *CompositeTiles100percent[static_cast<size_t>(position->xt)]
                                                [static_cast<size_t>(position->yt)];
    TPixmapRef line =
        border ? border->GetLineTilePixmapForComposite(position->xt, position->yt, 0) : nullptr;
    if (!line) {
      // A tile the line does not cross needs no buffer: drawing and pixel reading both take a null
      // PixmapBorderLine as no line here.
      ReleasePoolPixmap(tile.PixmapBorderLine);
    } else {
      // An existing buffer is reused and overwritten in place. The frame delivers RGBA and the
      // tile keeps BGRA, hence the conversion instead of a plain copy.
      if (!tile.PixmapBorderLine)
        tile.PixmapBorderLine = GetBufferTilePixmap(pixmapTileSize, PF_BGRA8888);
      ConvertPixmapRGBAtoBGRA(line, tile.PixmapBorderLine);
    }
    // The image was made from the old line pixels; Draw makes a new one where it finds null.
    tile.ImageBorderLine = nullptr;
    tile.changedPixmapBorderLine = 1;
  }
  for (TPanelTileGrid* grid :
       {&CompositeTiles50percent, &CompositeTiles25percent, &CompositeTiles12percent})
    for (auto& column : *grid)
      for (auto& tile : column) tile->UpdatePixmap_PixmapBorderLine();
}

// Brings the border up to date, sets the view parameters, then composites each listed tile that is
// in view and marks the others stale. A null list means all tiles of the panel.
int32_t TPicturePanel::UpdateCompositeTiles(TTileList* tiles, int32_t flags) {
  TAFdebugScope af("TPicturePanel/UpdateCompositeTiles");
  const int64_t started = Millisecs();
  const bool borderSelected = BorderSplineLayer && SelectedElement.get() == BorderSplineLayer.get();
  // With the border layer selected the caller's list is replaced by the whole grid. It is then
  // also left uncleared at the end, because only the list in use is considered there.
  if (!tiles || borderSelected) {
    tiles = &AllGridTiles;
    if (!(flags & COMPOSITE_NO_BUSY_POINTER)) PointerShapeCallback(3);
  }
  af->pos = 10;
  // The border goes first because compositing asks the frame for the area outside it, which is cut
  // out of every tile picture it touches.
  if (!(flags & COMPOSITE_NO_BORDER) && BorderSplineLayer) {
    const bool maskSelected =
        BorderSplineLayer->Mask && SelectedElement.get() == BorderSplineLayer->Mask.get();
    if (maskSelected || (flags & COMPOSITE_RENDER_BORDER))
      BorderSplineLayer->UpdatePixmapTiles(tiles, 0);
    af->pos = 20;
    if ((flags & COMPOSITE_BORDER_LINES) || borderSelected || maskSelected ||
        performedTransform == "rotate" || performedTransform == "scale" || trMirror != 0 ||
        resizeFrm == 1)
      UpdateBorderTiles(*tiles);
  }
  // The layer cache is switched off for good (LayerCacheEnabled 0): nothing
  // to update before compositing.
  af->pos = 30;
  // Must precede the loop: TileVisible and the level given to each tile both depend on it.
  SetCompositionParameters(flags);
  af->pos = 40;
  int32_t updated = 0, listed = 0;
  for (const auto& position : *tiles) {
    listed++;
    if (!position || !InGrid(*this, position->xt, position->yt)) continue;
    TPanelTile& tile = *CompositeTiles100percent[static_cast<size_t>(position->xt)]
                                                [static_cast<size_t>(position->yt)];
    // These flags bypass the visibility test, so tiles out of view are composited too, starting
    // from the 100 percent level.
    if (flags & (COMPOSITE_NOW_ALL_LEVELS | COMPOSITE_NOW_FULL_SIZE)) {
      tile.maxUpdatedMipmap = 100;
      tile.minUpdatedMipmap = 12;
    } else if (TileVisible(position->xt, position->yt)) {
      // Composited at the level being drawn and below it. At zoom 30 the range is 50 to 12 and the
      // 100 percent tile keeps its old pixels, which is why GetPixelRGBA and UpToDateCompositeTile
      // check the range before reading.
      tile.maxUpdatedMipmap = maxUpdatedMipmap;
      tile.minUpdatedMipmap = 12;
    } else {
      // Zero in both fields marks the tile stale at all levels; the camera update treats that as a
      // tile to be made from scratch.
      tile.maxUpdatedMipmap = 0;
      tile.minUpdatedMipmap = 0;
      continue;
    }
    UpdateCompositeTileContent(position->xt, position->yt, flags);
    updated++;
  }
  af->pos = 50;
  DebugLine("UpdateCompositionTiles:", updated, "/", listed, "  time:", Millisecs() - started);
  // The caller's list counts as done and is emptied unless it asks to keep it. AllGridTiles is the
  // panel's standing list and must survive.
  if (!(flags & COMPOSITE_KEEP_LIST) && tiles != &AllGridTiles) tiles->clear();
  LayerThumbnailImage = nullptr;
  if (!(flags & COMPOSITE_NO_BUSY_POINTER)) PointerShapeCallback(0);
  af->pos = 60;
  return 0;
}

// Measures the scratch and passes it on. The clear colour path calls PasteLevelPicture directly
// because its uniformity is already known.
void TPicturePanel::ScaledTilePaste(const TPixmapRef& scratch, TPanelTile& destination,
                                    int32_t offsetX, int32_t offsetY) {
  uint32_t word = 0;
  const bool uniform = UniformPixels(*scratch, word);
  PasteLevelPicture(scratch, uniform, word, destination, offsetX, offsetY);
}

// The returned picture lives in TileCompositeBuffer, and the reduced masks are taken from there as
// well. The caller resets the arena once it is done with the picture; resetting earlier would let
// the next request overwrite it.
TPixmapRef CompositePanelTilePicture(TPicturePanel& panel, int32_t i, int32_t j, int32_t side,
                                     uint32_t clearColor, TBlendFunc blend, int32_t flags) {
  TPixmapBuffer& arena = *TileCompositeBuffer;
  TPixmapRef scratch = arena.GetPixmap(side, side, PF_RGBA8888);
  CompositeTile(&panel, i, j, scratch, clearColor, blend, flags);

  // The selected mask shown tinted over its panel.
  if (ActiveMask && SelectedElement.get() == ActiveMask.get() && ActiveMask->hidden == 0 &&
      ColorizeMask == 1) {
    // The mask holds only a weak link to its layer, so the layer may be gone; the tint applies
    // solely to the panel that owns that layer.
    auto owner = ActiveMask->BitmapLayer.lock();
    if (owner && owner->GetPanel() == &panel)
      if (TPixmapRef mask = owner->GetMaskTilePixmapForComposite(i, j, MaskTileBuffer)) {
        TPixmapRef reduced = ScalePixmapTile(mask, arena.GetPixmap(side, side, PF_A8));
        SameSizePixmapsWriter->AlphaPasteWithOpacity(
            scratch, reduced, MaskOverlayColor ? MaskOverlayColor->RGBA : 0, 0.3);
      }
  }
  if (TBorderFrame* border = panel.Border())
    if (TPixmapRef outside = border->GetOutsideAreaTilePixmapAforComposite(i, j, 0)) {
      // The cut comes last, so the mask's tint is removed outside the frame along with the layers.
      // The frame's tile is full size and is scaled to the side of the level being composited.
      TPixmapRef reduced = ScalePixmapTile(outside, arena.GetPixmap(side, side, PF_A8));
      SameSizePixmapsWriter->EraseWithAlphaPixels(scratch, reduced);
    }
  return scratch;
}

// The caller states the work in the 100 percent tile's maxUpdatedMipmap and minUpdatedMipmap. The
// tile is composited once at the first, then halved and pasted level by level down to the second.
// Setting these fields beforehand is part of the call.
int32_t TPicturePanel::UpdateCompositeTileContent(int32_t i, int32_t j, int32_t flags) {
  if (!InGrid(*this, i, j)) return 0;
  if (!CompositionBlendFunction) SetCompositionParameters(flags);
  TPanelTile& full = *CompositeTiles100percent[static_cast<size_t>(i)][static_cast<size_t>(j)];
  const int32_t levels[4] = {100, 50, 25, 12};
  TPanelTileGrid* grids[4] = {&CompositeTiles100percent, &CompositeTiles50percent,
                              &CompositeTiles25percent, &CompositeTiles12percent};
  // Finds the index of the starting level. A stale tile with 0 matches no level, and the method
  // then returns without touching anything.
  int32_t first = 0;
  while (first < 4 && levels[first] != full.maxUpdatedMipmap) first++;
  if (first == 4) return 0;
  int32_t k = LevelFactor(levels[first]);
  int32_t side = pixmapTileSize / k;
  TPixmapBuffer& arena = *TileCompositeBuffer;
  // Maps a 100 percent tile to the tile that contains it at a level. Tile (5, 3) at 25 percent has
  // factor 4, so it lies in tile (1, 0), at an offset of 1 side across and 3 sides down, a side
  // being a quarter of pixmapTileSize.
  auto destination = [&](int32_t level) -> TPanelTile& {
    const int32_t f = LevelFactor(levels[level]);
    return *(*grids[level])[static_cast<size_t>(i / f)][static_cast<size_t>(j / f)];
  };
  // Limited to tiles that start at 100 percent: the shared pictures are halved down from full
  // size, whereas a tile starting lower is composited directly at that level.
  if (first == 0 && PictureIsClearColor(*this, i, j)) {
    const TClearPictures& clear = ClearPictures(compositionClearColor);
    int32_t last = 0;
    if (!(flags & COMPOSITE_NOW_FULL_SIZE))
      while (last < 3 && levels[last + 1] >= full.minUpdatedMipmap) last++;
    for (int32_t level = 0; level <= last; level++) {
      k = LevelFactor(levels[level]);
      side = pixmapTileSize / k;
      PasteLevelPicture(clear.levels[level], clear.uniform[level], clear.words[level],
                        destination(level), (i % k) * side, (j % k) * side);
    }
    // All four images go, since each may show pixels of this tile. Draw creates them again when
    // needed.
    if (!(flags & (COMPOSITE_KEEP_IMAGES | COMPOSITE_NOW_FULL_SIZE)))
      for (int32_t level = 0; level < 4; level++) destination(level).Image = nullptr;
    return 0;
  }
  TPixmapRef scratch = CompositePanelTilePicture(*this, i, j, side, compositionClearColor,
                                                 CompositionBlendFunction, flags);
  ScaledTilePaste(scratch, destination(first), (i % k) * side, (j % k) * side);
  // A full-size request ends after the 100 percent level, with the arena given back and the images
  // left alone.
  if (flags & COMPOSITE_NOW_FULL_SIZE) {
    arena.ResetPosition();
    return 0;
  }
  // Stops at the coarsest level asked for. With a range of 100 to 50 only the 50 percent level is
  // added, and the 25 and 12 percent tiles keep their pixels.
  int32_t last = first;
  while (last < 3 && levels[last + 1] >= full.minUpdatedMipmap) last++;
  for (int32_t level = first + 1; level <= last; level++) {
    k = LevelFactor(levels[level]);
    side = pixmapTileSize / k;
    // The new scratch is made from the previous one while both are in the arena, so the arena may
    // be reset only after the last level.
    scratch = HalveRGBAPixmapFunc(scratch, arena.GetPixmap(side, side, PF_RGBA8888));
    ScaledTilePaste(scratch, destination(level), (i % k) * side, (j % k) * side);
  }
  if (!(flags & COMPOSITE_KEEP_IMAGES))
    for (int32_t level = 0; level < 4; level++) destination(level).Image = nullptr;
  arena.ResetPosition();
  return 0;
}

// Completes tiles after the camera has moved: those in view, or the whole grid when all is 1, and
// of these only the ones lacking the level now drawn. Levels a tile already has are not made
// again.
int32_t TPicturePanel::UpdateCompositeTilesOnTransformCamera(int32_t all) {
  SetCompositionParameters(0);
  TSuperBoard* board = GetBoard();
  const int32_t z = board ? board->zoom : 100;
  int32_t count = 0;
  for (int32_t i = 0; i < nTilesX; i++)
    for (int32_t j = 0; j < nTilesY; j++) {
      TPanelTile& tile = *CompositeTiles100percent[static_cast<size_t>(i)][static_cast<size_t>(j)];
      const bool needed = all == 1 || TileVisible(i, j);
      if (!needed) continue;
      const int32_t g = tile.maxUpdatedMipmap;
      int32_t minimum = 0;
      if (g == 0) {
        // Nothing is valid yet, so every level from the drawn one down to 12 is needed.
        minimum = 12;
      } else if (g == 12 && z > 13) {
        minimum = 25;
      } else if (g == 25 && z > 25) {
        // The 25 percent level exists already, so work ends one step above it. At zoom 60 such a
        // tile gets the range 100 to 50.
        minimum = 50;
      } else if (g == 50 && z > 50) {
        minimum = 100;
      } else {
        // The tile is already fine enough, for example one with 100, or one with 50 at zoom 30.
        continue;
      }
      tile.maxUpdatedMipmap = maxUpdatedMipmap;
      tile.minUpdatedMipmap = minimum;
      UpdateCompositeTileContent(i, j, 0);
      count++;
    }
  DebugLine("UpdateCompositeTilesOnTransformCamera panel:", name, " nTiles:", count);
  return 0;
}

// Completes each tile at all levels, in view or not, so a selected panel has full-size pixels
// everywhere. Tiles that already span 100 to 12 are passed over.
int32_t TPicturePanel::UpdateCompositeTilesOnPanelSelect() {
  SetCompositionParameters(0);
  int32_t count = 0;
  for (int32_t i = 0; i < nTilesX; i++)
    for (int32_t j = 0; j < nTilesY; j++) {
      TPanelTile& tile = *CompositeTiles100percent[static_cast<size_t>(i)][static_cast<size_t>(j)];
      if (tile.maxUpdatedMipmap >= 100 && tile.minUpdatedMipmap <= 12) continue;
      tile.maxUpdatedMipmap = 100;
      tile.minUpdatedMipmap = 12;
      UpdateCompositeTileContent(i, j, COMPOSITE_KEEP_IMAGES | COMPOSITE_BYPASS_CACHE);
      count++;
    }
  DebugLine("UpdateCompositeTilesToFull  panel:", name, " nTiles:", count);
  return 0;
}

int32_t TPicturePanel::GetPixelRGBA(int32_t px, int32_t py, int32_t) {
  TAFdebugScope af("TPicturePanel/GetPixelRGBA");
  // Negative values must be refused before the division, which rounds towards zero: -5 would
  // otherwise land in tile 0.
  if (px < 0 || py < 0) return -1;
  const int32_t i = px / pixmapTileSize, j = py / pixmapTileSize;
  if (i >= nTilesX || j >= nTilesY) return -1;
  TPanelTile& tile = *CompositeTiles100percent[static_cast<size_t>(i)][static_cast<size_t>(j)];
  // The wanted pixel may be stale or known only at a coarser level, so the tile is completed from
  // 100 percent first.
  if (tile.maxUpdatedMipmap < 100) {
    tile.maxUpdatedMipmap = 100;
    tile.minUpdatedMipmap = 12;
    UpdateCompositeTileContent(i, j, 0);
  }
  const int32_t u = px % pixmapTileSize, v = py % pixmapTileSize;
  uint32_t word = tile.Pixmap->ReadPixel(u, v);
  // The top byte of the word is alpha. Any line pixel that is not fully transparent replaces the
  // picture's pixel outright; the two are not blended.
  if (tile.PixmapBorderLine && (tile.PixmapBorderLine->ReadPixel(u, v) >> 24) > 0)
    word = tile.PixmapBorderLine->ReadPixel(u, v);
  return static_cast<int32_t>(SwapRedBlue(word));
}

// Joins the 100 percent tiles into one picture, completing stale ones on the way. The result goes
// to the target's buffer, to its pixmap, or to a newly created pixmap, in that order of
// preference. Border lines are not included.
TPixmapRef TPicturePanel::MakePixmapFromCompositeTiles(const TBitmapTarget& target, int32_t& xOut,
                                                       int32_t& yOut, int32_t flags) {
  TAFdebugScope af("TPicturePanel/MakePixmapFromCompositeTiles");
  int32_t i0 = 0, i1 = nTilesX - 1, j0 = 0, j1 = nTilesY - 1;
  if ((flags & 1) && Selection && !Selection->Tiles.empty() && Selection->GetPanel() == this) {
    i0 = Selection->tileXstart;
    i1 = Selection->tileXend;
    j0 = Selection->tileYstart;
    j1 = Selection->tileYend;
  }
  // Tells the caller where the result's top left corner lies in panel pixels; it differs from 0
  // only when the range comes from a selection.
  xOut = i0 * pixmapTileSize;
  yOut = j0 * pixmapTileSize;
  const int32_t width = std::max(i1 - i0 + 1, 0) * pixmapTileSize;
  const int32_t height = std::max(j1 - j0 + 1, 0) * pixmapTileSize;
  TPixmapRef result;
  if (target.buffer) {
    result = target.buffer->GetPixmap(width, height, PF_RGBA8888);
    // The position is given back at once, so the result holds only until the next request to that
    // buffer. It must not be TileCompositeBuffer, which completing tiles in the loop below uses as
    // scratch.
    target.buffer->ResetPosition();
  } else if (target.pixmap) {
    result = target.pixmap;
  } else {
    result =
        CreatePixmapSafe(width, height, PF_RGBA8888, "TBitmapLayer/MakePixmapFromTiles Pixmap");
  }
  if (!result || !result->pixels) return result;
  for (int32_t i = i0; i <= i1; i++)
    for (int32_t j = j0; j <= j1; j++) {
      // The range can come from a selection, so each cell is checked before the unchecked lookup
      // in UpToDateCompositeTile.
      if (!InGrid(*this, i, j)) continue;
      TPanelTile& tile = UpToDateCompositeTile(i, j);
      PixmapsWriter->SetPixmapOnPixmap(result, 0, 0, tile.Pixmap, (i - i0) * pixmapTileSize,
                                       (j - j0) * pixmapTileSize);
      PixmapsWriter->CoverPaste();
    }
  return result;
}

// Does not check the indices; the caller must have done so. A tile lacking either end of the range
// 100 to 12 is composited anew, with the images kept.
TPanelTile& TPicturePanel::UpToDateCompositeTile(int32_t column, int32_t row) {
  TPanelTile& tile =
      *CompositeTiles100percent[static_cast<size_t>(column)][static_cast<size_t>(row)];
  if (tile.maxUpdatedMipmap != 100 || tile.minUpdatedMipmap != 12) {
    tile.maxUpdatedMipmap = 100;
    tile.minUpdatedMipmap = 12;
    UpdateCompositeTileContent(column, row, COMPOSITE_KEEP_IMAGES);
  }
  return tile;
}

// Drops only the drawable images. The pixmaps stay, so drawing can restore the images without
// compositing again.
int32_t TPicturePanel::DeleteTileImages() {
  for (TPanelTileGrid* grid : {&CompositeTiles100percent, &CompositeTiles50percent,
                               &CompositeTiles25percent, &CompositeTiles12percent})
    for (auto& column : *grid)
      for (auto& tile : column) {
        tile->Image = nullptr;
        tile->ImageBorderLine = nullptr;
      }
  return 0;
}
