/*
 * Turns the surfaces of a layer's splines into the tiles that the rest of the document reads. Data
 * flows one way: control points are calculated into curves, curves are drawn into line and fill
 * surfaces, and recompositing pastes those into the layer's own tiles and, in a monochrome group,
 * into FillLayer. A change to the points therefore needs RecalculateSplines first and
 * UpdatePixmapTiles after it. The reading methods combine the two planes on request, often into
 * shared buffers, and saving stores the splines and the mask but not the composite.
 */
#include "vector/splines/splines_layer.h"

#include <algorithm>

#include "document/border_frame.h"
#include "document/chunk_io.h"
#include "document/layer_mask.h"
#include "document/saved_bitmap.h"
#include "platform/runtime_error.h"
#include "raster/application_buffers.h"
#include "raster/halving.h"
#include "raster/pixmap_pools.h"
#include "raster/pixmap_utilities.h"
#include "raster/same_size_operations.h"
#include "raster/start_up_limits.h"
#include "raster/stroke_compositor.h"
#include "vector/splines/splines_chunk.h"

namespace {

constexpr uint32_t kBlack = 0;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Null for a missing layer, a missing tile or a tile without pixels, so callers need a single
// test.
TPixmapRef PixmapAt(const TBaseBitmapLayer* layer, int32_t column, int32_t row) {
  TPixmapTile* tile = layer ? layer->TileAt(column, row) : nullptr;
  return tile ? tile->Pixmap : nullptr;
}

}  // namespace

// Reads format and tile size from this layer, so those have to be set before the call. The old
// plane is dropped first, which leaves a layer of any format other than A8 with none.
void TSplinesLayer::MakeFillLayer(TSuperLayersGroup* group) {
  FillLayer = nullptr;
  if (format != PF_A8) return;
  FillLayer = std::make_shared<TBaseBitmapLayer>();
  FillLayer->name = "SplinesLayer_FillLayer";
  if (group)
    FillLayer->LayersGroup =
        std::dynamic_pointer_cast<TSuperLayersGroup>(group->weak_from_this().lock());
  FillLayer->format = format;
  FillLayer->tileSize = tileSize;
  FillLayer->tileSizeFactor = tileSizeFactor;
  FillLayer->MakeGrid(1);
}

TBitmapLayer* TSplinesLayer::Make(TSuperLayersGroup* group) {
  TBitmapLayer::Make(group);
  MakeFillLayer(group);
  return this;
}

int32_t TSplinesLayer::MakeGrid(int32_t withMask) {
  TBitmapLayer::MakeGrid(withMask);
  if (FillLayer) FillLayer->MakeGrid(withMask);
  for (const auto& spline : Splines) {
    // A spline may not have its surfaces yet; they are made here because both are used right
    // after.
    if (!spline->LineLayer) spline->MakeSurfaces(this);
    spline->LineLayer->MakeGrid(withMask);
    spline->FillLayer->MakeGrid(withMask);
  }
  return 0;
}

// The variables are copied first because MakeFillLayer depends on the format. The grid is made
// while the copy still has no splines, so the surfaces of the copied splines are not reset by it.
std::shared_ptr<TSplinesLayer> TSplinesLayer::CopySplinesLayer(
    TSuperLayersGroup* group, std::shared_ptr<TSplinesLayer> target) {
  auto copy = target ? target : std::make_shared<TSplinesLayer>();
  if (target) target->DeleteData();
  CopyVariablesInto(*copy, group);
  copy->MakeFillLayer(group);
  copy->MakeGrid(1);
  for (const auto& spline : Splines) copy->Splines.push_back(spline->Copy(copy.get()));
  if (Mask) copy->Mask = Mask->Copy(copy.get());
  return copy;
}

// The new layer takes tile size and format from the destination group, not from this layer, and is
// always visible.
TBitmapLayerRef TSplinesLayer::PasteCopyInto(TSuperLayersGroup* group) {
  auto pasted = std::make_shared<TSplinesLayer>();
  pasted->MakeSplinesLayer(group);
  pasted->name = name;
  pasted->opacity = opacity;
  pasted->blend = blend;
  pasted->lockedTransparency = lockedTransparency;
  pasted->hidden = 0;
  for (const auto& spline : Splines) pasted->Splines.push_back(spline->Copy(pasted.get()));
  TSuperPanel* panel = group ? group->GetPanel() : nullptr;
  // The mask is copied only if its grid matches the destination panel: a 10 x 8 mask is left out
  // on a panel of 12 x 8 tiles.
  if (Mask && panel && Mask->Columns() == panel->nTilesX && Mask->Rows() == panel->nTilesY)
    pasted->Mask = Mask->Copy(pasted.get());
  // The surfaces have to be drawn before the composite is built from them.
  for (const auto& spline : pasted->Splines) spline->UpdateBitmaps();
  pasted->UpdatePixmapTiles(nullptr, 0);
  return pasted;
}

// ---- recompositing ----

namespace {

// A recompositing target: a tile whose pixels count as cleared until the
// first paste writes them all; cleared for real when nothing is pasted.
struct TCleanTarget {
  TPixmapRef pixmap;
  // True until something has been pasted; while it holds, the old pixels of the tile must not show
  // through.
  bool blank = true;

  void Paste(const TPixmapRef& top, int32_t color) {
    if (!pixmap || !top) return;
    if (blank) {
      SameSizePixmapsWriter->AlphaPasteOntoClear(pixmap, top, color);
    } else {
      SameSizePixmapsWriter->AlphaPaste(pixmap, top, color);
    }
    blank = false;
  }
  // Has to be called after the last paste, or a tile that received nothing would keep its old
  // pixels.
  void Finish() {
    if (pixmap && blank) ClearPixmap(pixmap, 0);
  }
};

}  // namespace

// Rebuilds one position from scratch, so lines or fills that have gone away disappear as well. In
// a monochrome group both the ink and the paper tile are written, even if one of them ends up
// cleared.
void TSplinesLayer::RecompositeCell(int32_t column, int32_t row, const TSurfaceTile* first,
                                    const TSurfaceTile* last) {
  TCleanTarget own{WritableTile(column, row, false).Pixmap};
  if (format == PF_RGBA8888) {
    // All fills lie under all lines, whatever the order of the splines.
    for (const TSurfaceTile* e = first; e != last; ++e)
      if (e->fill && e->tile->Pixmap) own.Paste(e->tile->Pixmap, e->spline->FillColor->RGBA);
    for (const TSurfaceTile* e = first; e != last; ++e)
      if (!e->fill && e->tile->Pixmap) own.Paste(e->tile->Pixmap, e->spline->LineColor->RGBA);
    own.Finish();
    return;
  }
  // Ink and paper are separate planes, so here a single pass does and the order between lines and
  // fills has no effect.
  TCleanTarget paper;
  if (FillLayer) paper.pixmap = FillLayer->WritableTile(column, row, false).Pixmap;
  for (const TSurfaceTile* e = first; e != last; ++e) {
    if (!e->tile->Pixmap) continue;
    if (!e->fill) {
      own.Paste(e->tile->Pixmap, 0);
    } else {
      paper.Paste(e->tile->Pixmap, 0);
    }
  }
  own.Finish();
  paper.Finish();
}

void TSplinesLayer::RecompositeTile(int32_t column, int32_t row, bool makeEmpty) {
  if (column < 0 || row < 0 || column >= Columns() || row >= Rows()) return;
  // The member vector keeps its capacity between calls. Its entries are raw pointers into the
  // surfaces, good only until the surfaces change, so it is refilled on each use.
  std::vector<TSurfaceTile>& found = SurfaceTilesScratch;
  found.clear();
  for (const auto& spline : Splines) {
    if (TPixmapTile* line = spline->LineLayer ? spline->LineLayer->TileAt(column, row) : nullptr)
      found.push_back({line, spline.get(), false, 0});
    if (TPixmapTile* fill = spline->FillLayer ? spline->FillLayer->TileAt(column, row) : nullptr)
      found.push_back({fill, spline.get(), true, 0});
  }
  // A tile left over from an earlier composite counts too: with no surface tile there any more, it
  // has to be cleared. With makeEmpty, a position without anything still gets cleared tiles.
  const bool covered =
      !found.empty() || TileAt(column, row) || (FillLayer && FillLayer->TileAt(column, row));
  if (!covered && !makeEmpty) return;
  RecompositeCell(column, row, found.data(), found.data() + found.size());
}

void TSplinesLayer::RecompositeAll() {
  const int32_t columns = Columns(), rows = Rows();
  // Every surface tile once, splines in order, then grouped by position
  // (a stable counting sort keeps the splines' order within a position).
  std::vector<TSurfaceTile>& found = SurfaceTilesScratch;
  found.clear();
  // One slot more than there are positions. A position's tiles are counted one slot further on, so
  // that the running sum below turns the counts into start offsets.
  std::vector<int32_t> counts(static_cast<size_t>(columns) * rows + 1, 0);
  for (const auto& spline : Splines)
    for (const auto* surface : {spline->LineLayer.get(), spline->FillLayer.get()}) {
      if (!surface) continue;
      // A surface's grid may differ in size from the layer's; only the part they share is read.
      const int32_t c = std::min(columns, surface->Columns());
      for (int32_t i = 0; i < c; i++) {
        const auto& cells = surface->PixmapTiles[static_cast<size_t>(i)];
        const int32_t r = std::min(rows, static_cast<int32_t>(cells.size()));
        for (int32_t j = 0; j < r; j++)
          if (TPixmapTile* tile = cells[static_cast<size_t>(j)].get()) {
            const int32_t cell = i * rows + j;
            found.push_back({tile, spline.get(), surface == spline->FillLayer.get(), cell});
            counts[static_cast<size_t>(cell) + 1]++;
          }
      }
    }
  // With 2, 0 and 1 tiles at three positions the counts 0, 2, 0, 1 become 0, 2, 2, 3: position 0
  // owns entries 0 and 1, position 1 none, position 2 entry 2.
  for (size_t k = 1; k < counts.size(); k++) counts[k] += counts[k - 1];
  std::vector<TSurfaceTile> sorted(found.size());
  // A separate copy of the start offsets is advanced while sorting, because counts is needed
  // unchanged as the bounds in the last loop.
  std::vector<int32_t> next(counts.begin(), counts.end() - 1);
  for (const TSurfaceTile& e : found)
    sorted[static_cast<size_t>(next[static_cast<size_t>(e.cell)]++)] = e;
  for (int32_t i = 0; i < columns; i++)
    for (int32_t j = 0; j < rows; j++) {
      const int32_t cell = i * rows + j;
      const TSurfaceTile* first = sorted.data() + counts[static_cast<size_t>(cell)];
      const TSurfaceTile* last = sorted.data() + counts[static_cast<size_t>(cell) + 1];
      // Every position, but no tile where nothing has coverage.
      if (first == last && !TileAt(i, j) && !(FillLayer && FillLayer->TileAt(i, j))) continue;
      RecompositeCell(i, j, first, last);
    }
}

// Of the listed tiles only xt and yt are used, so position-only tiles from TilePositions serve as
// well. A position listed twice is simply rebuilt twice with the same result.
int32_t TSplinesLayer::UpdatePixmapTiles(TTileList* tiles, int32_t) {
  if (!tiles) {
    RecompositeAll();
    return 0;
  }
  for (const auto& tile : *tiles)
    if (tile) RecompositeTile(tile->xt, tile->yt, true);
  return 0;
}

// The layer's tiles are rebuilt before the panel is updated, so that the panel does not pick up
// the old composite.
void TSplinesLayer::Recomposite(TTileList* tiles, int32_t panelFlags) {
  UpdatePixmapTiles(tiles, 0);
  if (AsBorderFrame(this)) panelFlags |= 2;
  UpdatePanel(tiles, tiles ? panelFlags | 1 : panelFlags);
}

void TSplinesLayer::RefreshTiles(TTileList& tiles, int32_t panelFlags) {
  Recomposite(&tiles, panelFlags);
  tiles.clear();
}

// Null entries are left out, so the result can be shorter than the list passed in.
TTileList TilePositions(const TTileList& tiles) {
  TTileList positions;
  for (const auto& tile : tiles) {
    if (!tile) continue;
    auto dummy = std::make_shared<TPixmapTile>();
    dummy->MakeDummy(tile->xt, tile->yt);
    positions.push_back(dummy);
  }
  return positions;
}

// ---- reading the tiles ----

TPixmapRef TSplinesLayer::GetTilePixmapForComposite(int32_t column, int32_t row,
                                                    const TPixmapRef& buffer) {
  TPixmapRef ink = PixmapAt(this, column, row);
  // Here the layer's own tile is returned and the buffer stays untouched, so the caller has to use
  // the returned pixmap, not the buffer it passed. It is null where the position has no pixels.
  if (format == PF_RGBA8888) return ink;
  TPixmapRef paper = PixmapAt(FillLayer.get(), column, row);
  if (ink && paper) return HalveApixmapPairToRGBA(ink, paper, buffer);
  if (ink) return HalveApixmapToRGBA(ink, kBlack, buffer);
  if (paper) return HalveApixmapToRGBA(paper, kWhite, buffer);
  return nullptr;
}

TPixmapRef TSplinesLayer::GetTilePixmap(int32_t column, int32_t row) {
  TPixmapRef ink = PixmapAt(this, column, row);
  if (format == PF_RGBA8888) return ink;
  TPixmapRef paper = PixmapAt(FillLayer.get(), column, row);
  if (!paper) return ink;
  if (!ink) return paper;
  // The paper is copied first so that the ink is not pasted into the layer's real tile. The buffer
  // is shared, so the result lasts until its next use; with ink or paper alone the real tile is
  // returned.
  CopyPixmapPixels(paper, HiresAlphaTileBuffer);
  SameSizePixmapsWriter->AlphaPaste(HiresAlphaTileBuffer, ink, 0);
  return HiresAlphaTileBuffer;
}

TPixmapRef TSplinesLayer::GetFillLayerTilePixmap(int32_t column, int32_t row) {
  return PixmapAt(FillLayer.get(), column, row);
}

// Returns 1 with the colour in rgba, or -1 with rgba untouched when the layer is hidden or the
// position has neither ink nor paper.
int32_t TSplinesLayer::GetTilePixelRGBA(int32_t& rgba, int32_t column, int32_t row, int32_t px,
                                        int32_t py, int32_t current) {
  if (hidden == 1) return -1;
  TPixmapTile* tile = TileAt(column, row);
  TPixmapRef paper = PixmapAt(FillLayer.get(), column, row);
  if (!tile && !paper) return -1;
  // The pixel is given in base tile size. On tiles twice as large s is 2, so px 10 reads column
  // 20: one pixel is sampled, not averaged.
  const int32_t s = std::max(tileSize / pixmapTileSize, 1);
  const int32_t x = px * s, y = py * s;
  auto inside = [x, y](const TPixmapRef& p) {
    return p && x >= 0 && y >= 0 && x < p->width && y < p->height;
  };
  uint32_t m = 0;
  if (TPixmapRef mask = GetMaskTilePixmap(column, row))
    if (inside(mask)) m = *mask->PixelPtr(x, y);
  // The mask value is taken off the coverage and stops at 0: coverage 200 under mask 60 leaves
  // 140, under mask 255 nothing. Without a mask m is 0.
  auto lessMask = [m](uint32_t a) { return a > m ? a - m : 0u; };
  bool hasInk = false;
  uint32_t ink = 0, o = 0;
  if (tile) {
    // With current 0 the pixels kept from before the open stroke are read, if the tile has them.
    const TPixmapRef& source = current == 0 && tile->OldPixmap ? tile->OldPixmap : tile->Pixmap;
    if (inside(source)) {
      const uint32_t v = ReadTilePixel(*source, x, y);
      ink = v & 0xFFFFFFu;
      o = lessMask(v >> 24);
      hasInk = true;
    }
  }
  // Ink alone keeps its own colour. If the ink could not be read either, the result is 0, fully
  // transparent, and still counts as found.
  if (!paper || !inside(paper)) {
    rgba = static_cast<int32_t>(ink | o << 24);
    return 1;
  }
  const uint32_t u = lessMask(*paper->PixelPtr(x, y));
  if (!hasInk) {
    rgba = static_cast<int32_t>(0xFFFFFFu | u << 24);
    return 1;
  }
  // p/255 of a product of two bytes, as the compositor rounds it.
  auto div255 = [](uint32_t p) { return (p + p / 256 + 1) / 256; };
  // The two coverages are screened: 128 of ink over 128 of paper gives 255 - 63 = 192, not 256.
  const uint32_t alpha = 255 - div255((255 - o) * (255 - u));
  uint32_t result = alpha << 24;
  // White paper shows through where the ink does not cover, and the sum is divided by alpha to get
  // a plain colour again. Black ink of 128 over paper of 128 gives 128 * 127 / 192 = 84 per
  // channel. At alpha 0 the colour is set to white, which also avoids dividing by zero.
  for (int32_t shift = 0; shift < 24; shift += 8) {
    const uint32_t inkChannel = (ink >> shift) & 255;
    const uint32_t channel =
        alpha == 0 ? 255 : (inkChannel * o + div255(255 * u) * (255 - o)) / alpha;
    result |= std::min(channel, 255u) << shift;
  }
  rgba = static_cast<int32_t>(result);
  return 1;
}

// The result is the tile itself in a colour group, otherwise one of two shared buffers, so it has
// to be used before the next call. Paper goes down first and the ink over it.
TPixmapRef TSplinesLayer::MakeMergedRGBAtilePixmap(int32_t column, int32_t row) {
  TPixmapRef ink = PixmapAt(this, column, row);
  if (format == PF_RGBA8888) return ink;
  TPixmapRef paper = PixmapAt(FillLayer.get(), column, row);
  if (!paper) return ink ? HalveApixmapToRGBA(ink, kBlack, ClippingTileBuffer) : nullptr;
  HalveApixmapToRGBA(paper, kWhite, LayerTileBuffer);
  if (ink) {
    HalveApixmapToRGBA(ink, kBlack, ClippingTileBuffer);
    SameSizePixmapsWriter->AlphaPaste(LayerTileBuffer, ClippingTileBuffer, 0);
  }
  return LayerTileBuffer;
}

// The merge is done on top of the plain pass: that call sizes the result, sets x and y and leaves
// the tile range the loop below runs over.
TPixmapRef TSplinesLayer::MakePixmapFromTiles(const TBitmapTarget& target, int32_t& x, int32_t& y,
                                              int32_t flags) {
  if (!(flags & 0x40)) return TBaseBitmapLayer::MakePixmapFromTiles(target, x, y, flags);
  if (!(flags & 0x10) || !(flags & 0x20))
    RuntimeError("T:SplinesLayer/MakePixmapFromTiles MERGE_WITH_FILL_LAYER wrong parameters!");
  // The frame of the result from the plain pass, without its tiles.
  TPixmapRef result = TBaseBitmapLayer::MakePixmapFromTiles(target, x, y, flags | 0x80);
  if (!result || !result->pixels) return result;
  // The base tile size, not tileSize, because the merged ink and paper images come out at half
  // size.
  const int32_t s = pixmapTileSize;
  for (int32_t i = tileXstart; i <= tileXend; i++)
    for (int32_t j = tileYstart; j <= tileYend; j++) {
      TPixmapRef image = MakeMergedRGBAtilePixmap(i, j);
      if (!image) continue;
      PixmapsWriter->SetPixmapOnPixmap(result, x, y, image, i * s, j * s);
      PixmapsWriter->CoverPaste();
    }
  return result;
}

// ---- compaction and memory ----

int32_t TSplinesLayer::SetOneColorPixmapsAndDeleteEmptyTiles() {
  // The layer, the paper plane and the spline surfaces each have their own tiles, so each is
  // compacted separately.
  TBaseBitmapLayer::SetOneColorPixmapsAndDeleteEmptyTiles();
  if (FillLayer) FillLayer->SetOneColorPixmapsAndDeleteEmptyTiles();
  for (const auto& spline : Splines) {
    if (spline->LineLayer) spline->LineLayer->SetOneColorPixmapsAndDeleteEmptyTiles();
    if (spline->FillLayer) spline->FillLayer->SetOneColorPixmapsAndDeleteEmptyTiles();
  }
  return 0;
}

int64_t TSplinesLayer::GetMemoryUsage() {
  // The surfaces take memory besides the composite and are counted with it. The full sum is stored
  // last, replacing whatever the base call may have stored.
  int64_t total = TBitmapLayer::GetMemoryUsage();
  if (FillLayer) total += FillLayer->GetMemoryUsage();
  for (const auto& spline : Splines) {
    if (spline->LineLayer) total += spline->LineLayer->GetMemoryUsage();
    if (spline->FillLayer) total += spline->FillLayer->GetMemoryUsage();
  }
  memoryUsage = total;
  return total;
}

TTileList& TSplinesLayer::GetUsedTilesList() {
  TBaseBitmapLayer::GetUsedTilesList();
  // Fill tiles are added only where the layer has no tile of its own, so a position with both ink
  // and paper is not listed twice. The returned list is the member StoredTiles, overwritten by its
  // next use.
  if (FillLayer)
    for (const auto& column : FillLayer->PixmapTiles)
      for (const auto& tile : column)
        if (tile && !TileAt(tile->xt, tile->yt)) StoredTiles.push_back(tile);
  return StoredTiles;
}

// ---- splines ----

int32_t TSplinesLayer::RecalculateSplines() {
  // The curve has to be calculated before its surfaces are drawn. The layer's own tiles are not
  // rebuilt here; Load and RestoreMergedContent call UpdatePixmapTiles(nullptr, 0) afterwards,
  // which makes the splines' lists of changed tiles needless.
  for (const auto& spline : Splines) {
    spline->CalculateSpline();
    spline->UpdateBitmaps();
    spline->StoredTiles.clear();
  }
  return 0;
}

// Works around the origin: with both centres at 100 and a scale of 1.5, a point at 120 becomes 20,
// then 30, then 130. ForEachPoint visits the shared closing point of a closed spline once; a plain
// loop over CPoints would shift it twice.
void TSplinesLayer::MoveSplinePoints(const TSplinesTransform& t, double scaleX, double scaleY) {
  ForEachPoint([&](TControlPoint& p) {
    p.x -= t.xOldCentre;
    p.y -= t.yOldCentre;
  });
  for (const auto& spline : Splines) {
    switch (t.kind) {
      case TSplinesTransform::TRANSLATE:
        TransformControlPoints(spline->CPoints, 0, 0, t.dx, t.dy, 0, 0, 0);
        break;
      case TSplinesTransform::SCALE:
        // The scale is passed as growth, 0 meaning no change, hence the - 1.
        TransformControlPoints(spline->CPoints, 0, 0, 0, 0, 0, scaleX - 1, scaleY - 1);
        break;
      case TSplinesTransform::ROTATE:
        TransformControlPoints(spline->CPoints, 0, 0, 0, 0, t.angle, 0, 0);
        break;
      case TSplinesTransform::MIRROR:
        MirrorControlPoints(spline->CPoints, 0, 0, t.mirror);
        break;
      case TSplinesTransform::NONE:
        break;
    }
  }
  ForEachPoint([&](TControlPoint& p) {
    p.x += t.xNewCentre;
    p.y += t.yNewCentre;
  });
  RecalculateSplines();
}

int32_t TSplinesLayer::TransformSplines(const TSplinesTransform& t) {
  // Sizes are changed before the points move, because MoveSplinePoints ends by redrawing the
  // surfaces. A size of 3 scaled by 0.2 would be 0.6 and is held at 1.
  if (t.kind == TSplinesTransform::SCALE)
    ForEachPoint([&](TControlPoint& p) {
      p.size = std::clamp(p.size * t.scale, 1.0, static_cast<double>(MaxSplineBrushSize));
    });
  MoveSplinePoints(t, t.scale, t.scale);
  return 0;
}

// The grids are emptied and the pixels drawn again from the control points; from temp only the
// mask tiles are taken.
void TSplinesLayer::RestoreMergedContent(TBitmapLayer& temp) {
  MakeGrid(0);
  RecalculateSplines();
  if (Mask && temp.Mask) Mask->TakeTilesOf(*temp.Mask);
  UpdatePixmapTiles(nullptr, 0);
}

// ---- chunk ----

void TSplinesLayer::SaveSplinesAndMask(TChunkWriter& writer) {
  // A layer without splines writes no spl1 chunk, so loading it does not run the handler that
  // replaces the splines.
  if (!Splines.empty()) {
    writer.Begin("spl1");
    TSDSplinesLoader_spl1().Make(this).Save(writer);
    writer.End();
  }
  SaveMask(writer);
}

int32_t TSplinesLayer::Save(TChunkWriter& writer) {
  writer.Begin("spla");
  SaveVariables(writer);
  SaveSplinesAndMask(writer);
  writer.End();
  return 0;
}

int32_t TSplinesLayer::Load(TChunkReader& reader) {
  TChunkReader::THandlers handlers = VariablesAndMaskHandlers();
  handlers["spl1"] = [this](TChunkReader& r, int32_t) {
    return TSDSplinesLoader_spl1().Make(this).Load(r);
  };
  if (reader.ReadElementChunk("Load Splines layer", "spla", handlers) != 1) return -1;
  // Done after the whole chunk has been read. Each step uses the one before: surfaces are drawn,
  // composited, then compacted, and memory is counted last so that it reflects the compacted
  // tiles.
  RecalculateSplines();
  UpdatePixmapTiles(nullptr, 0);
  SetOneColorPixmapsAndDeleteEmptyTiles();
  GetMemoryUsage();
  return 1;
}

// Control points stay, so the pixels can be drawn again.
int32_t TSplinesLayer::DeletePixmaps() {
  TBitmapLayer::DeletePixmaps();
  if (FillLayer) FillLayer->DeletePixmaps();
  for (const auto& spline : Splines) spline->DeletePixmaps();
  return 0;
}

// The splines' own data is released before the list lets go of them. The FillLayer object stays,
// emptied; CopySplinesLayer replaces it when it reuses such a layer.
int32_t TSplinesLayer::DeleteData() {
  TBitmapLayer::DeleteData();
  if (FillLayer) FillLayer->DeleteData();
  for (const auto& spline : Splines) spline->DeleteData();
  Splines.clear();
  return 0;
}
