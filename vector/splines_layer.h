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
  int32_t UpdatePixmapTiles(TTileList*, int32_t) { return 0; }
  int32_t Save(TChunkWriter& writer) override;
  int32_t Load(TChunkReader& reader) override;
  int32_t DeletePixmaps() override;
  int32_t DeleteData() override;

  bool HoldsSplines() const override { return true; }
  TBaseBitmapLayer* GetFillLayer() override { return FillLayer.get(); }
  TBitmapLayerRef PasteCopyInto(TSuperLayersGroup* group) override;
  void RestoreMergedContent(TBitmapLayer& temp) override;

 private:
  void MakeFillLayer(TSuperLayersGroup* group);
};
