// TSplinesLayer: a layer whose content is a list of splines. To the rest of
// the document it is a bitmap layer (grid, opacity, blend, mask); its tiles
// are rebuilt from the splines' surfaces: in a colour group the RGBA
// composite of all fills, then all lines, in the splines' colours; in a
// monochrome group the union of the lines as ink in its own tiles and of
// the fills as paper in FillLayer. Saved as its splines only ("spla").
// Model and rendering here; rasterising in splines_layer_rasterize.cpp.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "document/bitmap_layer.h"
#include "vector/splines/spline.h"

class TSplinesLayer : public TBitmapLayer {
 public:
  std::list<TSplineRef> Splines;
  // The paper plane of a layer in a monochrome group ("SplinesLayer_FillLayer").
  std::shared_ptr<TBaseBitmapLayer> FillLayer;

  // MakeSplinesLayer: the group's tile size and format, a fill plane in a
  // monochrome group, an empty grid.
  TBitmapLayer* Make(TSuperLayersGroup* group) override;
  TSplinesLayer* MakeSplinesLayer(TSuperLayersGroup* group) {
    Make(group);
    return this;
  }
  // The layer's and mask's grids, the fill plane's and every spline's surfaces.
  int32_t MakeGrid(int32_t withMask) override;
  // A copy in the group (target reused after its DeleteData when given);
  // neither rendered nor composited.
  std::shared_ptr<TSplinesLayer> CopySplinesLayer(TSuperLayersGroup* group,
                                                  std::shared_ptr<TSplinesLayer> target);
  // Recomposites the listed positions from the splines' surfaces (every
  // position with coverage for null).
  int32_t UpdatePixmapTiles(TTileList* tiles, int32_t flag) override;
  TPixmapRef GetTilePixmapForComposite(int32_t column, int32_t row,
                                       const TPixmapRef& buffer) override;
  // Colour: the tile. Monochrome: ink or paper alone, or the paper with the
  // ink screened over it (in HiresAlphaTileBuffer).
  TPixmapRef GetTilePixmap(int32_t column, int32_t row) override;
  TPixmapRef GetFillLayerTilePixmap(int32_t column, int32_t row);
  int32_t GetTilePixelRGBA(int32_t& rgba, int32_t column, int32_t row, int32_t px, int32_t py,
                           int32_t current) override;
  // Colour: the tile. Monochrome: half-size black ink over white paper.
  TPixmapRef MakeMergedRGBAtilePixmap(int32_t column, int32_t row);
  // Flag 0x40 merges ink and paper (RGBA at 64 pixels only).
  TPixmapRef MakePixmapFromTiles(const TBitmapTarget& target, int32_t& x, int32_t& y,
                                 int32_t flags) override;
  int32_t SetOneColorPixmapsAndDeleteEmptyTiles() override;
  int64_t GetMemoryUsage() override;
  TTileList& GetUsedTilesList() override;
  int32_t CountSplines() const override { return static_cast<int32_t>(Splines.size()); }
  int32_t RecalculateSplines() override;
  // Point sizes scale with a uniform scale, kept within 1..MaxSplineBrushSize.
  int32_t TransformSplines(const TSplinesTransform& transform) override;
  int32_t Save(TChunkWriter& writer) override;
  int32_t Load(TChunkReader& reader) override;
  int32_t DeletePixmaps() override;
  int32_t DeleteData() override;
  // Replaces the layer by a bitmap layer with its pixels, undoably.
  int32_t Rasterize();

  bool HoldsSplines() const override { return true; }
  TBaseBitmapLayer* GetFillLayer() override { return FillLayer.get(); }
  TBitmapLayerRef PasteCopyInto(TSuperLayersGroup* group) override;
  void RestoreMergedContent(TBitmapLayer& temp) override;

  // Recomposites the listed tiles (all for null) in this layer and its
  // panel; the list stays. A frame's line tiles are refreshed too.
  void Recomposite(TTileList* tiles, int32_t panelFlags);
  // The same, then the list is emptied.
  void RefreshTiles(TTileList& tiles, int32_t panelFlags);

 protected:
  void MakeFillLayer(TSuperLayersGroup* group);
  // The end every splines chunk shares: the splines, then the mask.
  void SaveSplinesAndMask(TChunkWriter& writer);
  // Every distinct control point of every spline, a closing duplicate once.
  template <class Visit>
  void ForEachPoint(Visit visit) {
    for (const auto& spline : Splines) {
      const size_t n = spline->Closed() ? spline->CPoints.size() - 1 : spline->CPoints.size();
      for (size_t k = 0; k < n; k++)
        if (spline->CPoints[k]) visit(*spline->CPoints[k]);
    }
  }
  // The steps every splines layer shares: relative to the old centre, the
  // case (scaling by scaleX, scaleY), relative to the new centre.
  void MoveSplinePoints(const TSplinesTransform& t, double scaleX, double scaleY);

 private:
  // A spline surface's tile at a grid position (column x rows + row).
  struct TSurfaceTile {
    TPixmapTile* tile;
    const TSpline* spline;
    bool fill;
    int32_t cell;
  };
  std::vector<TSurfaceTile> SurfaceTilesScratch;

  // The position's tile rebuilt from the surface tiles found there, in the
  // splines' order.
  void RecompositeCell(int32_t column, int32_t row, const TSurfaceTile* first,
                       const TSurfaceTile* last);
  void RecompositeTile(int32_t column, int32_t row, bool makeEmpty);
  void RecompositeAll();
};

// Position-only copies of the tiles (what records keep: no pixels).
TTileList TilePositions(const TTileList& tiles);
