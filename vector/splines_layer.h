// TSplinesLayer: a layer whose content is a list of splines. To the rest of
// the document it is a bitmap layer (grid, opacity, blend, mask); it is
// saved as its splines only ("spla"). So far the data and its chunk: the
// splines are not rendered, so the layer has no tiles (UpdatePixmapTiles
// does nothing).
#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include "document/bitmap_layer.h"
#include "vector/spline.h"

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
  int32_t MakeGrid(int32_t withMask) override;
  // A copy in the group (target reused after its DeleteData when given);
  // neither rendered nor composited.
  std::shared_ptr<TSplinesLayer> CopySplinesLayer(TSuperLayersGroup* group,
                                                  std::shared_ptr<TSplinesLayer> target);
  int32_t UpdatePixmapTiles(TTileList*, int32_t) override { return 0; }
  int32_t CountSplines() const override { return static_cast<int32_t>(Splines.size()); }
  int32_t RecalculateSplines() override;
  // Point sizes scale with a uniform scale, kept within 1..MaxSplineBrushSize.
  int32_t TransformSplines(const TSplinesTransform& transform) override;
  int32_t Save(TChunkWriter& writer) override;
  int32_t Load(TChunkReader& reader) override;
  int32_t DeletePixmaps() override;
  int32_t DeleteData() override;

  bool HoldsSplines() const override { return true; }
  TBaseBitmapLayer* GetFillLayer() override { return FillLayer.get(); }
  TBitmapLayerRef PasteCopyInto(TSuperLayersGroup* group) override;
  void RestoreMergedContent(TBitmapLayer& temp) override;

 protected:
  void MakeFillLayer(TSuperLayersGroup* group);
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
};
