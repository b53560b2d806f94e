// TLayersGroup: an ordered stack of layers of one kind, colour (RGBA,
// 64-pixel tiles) or monochrome hi-res (A8, 128-pixel tiles over the same
// panel grid), with an opacity of its own. New layers with their default
// names, merging a layer into the one below, pasting a copied layer, the
// "lygr" chunk (layers_group_io.cpp), and the layers module's initialiser.
#pragma once

#include <cstdint>
#include <memory>

#include "document/element_base.h"
#include "foundation/color.h"

class TBitmapLayer;
class TChunkWriter;
class TChunkReader;
class TLayersGroup;
using TLayersGroupRef = std::shared_ptr<TLayersGroup>;

class TLayersGroup : public TSuperLayersGroup {
 public:
  double opacity = 1.0;

  TLayersGroup* Make(TSuperPanel* panel, int32_t groupKind);
  virtual int32_t SetTileSizeAndFormat();
  // The "lygr" chunk. Load reads it whole, tag and size included: 1, or -1
  // with LoadErrorMessage set (what was read stays in the group).
  virtual int32_t Save(TChunkWriter& writer);
  virtual int32_t Load(TChunkReader& reader);
  virtual std::shared_ptr<TBitmapLayer> AddNewBitmapLayer(int32_t storeUndo);
  virtual std::shared_ptr<TBitmapLayer> AddNewSplinesLayer(int32_t storeUndo);
  virtual int32_t SetClippingLayerIfNeeded(TBitmapLayer* layer);
  // Bakes the layer into the one below (returned), or null when it cannot.
  virtual std::shared_ptr<TBitmapLayer> MergeLayerDown(TBitmapLayer* layer);
  virtual int32_t IsEmpty();
  virtual int32_t ContainsSplinesFillLayer();

  TLayerElement* GetParent() override;
  TLayerElementRef CPpaste(int32_t storeUndo) override;
  int32_t DeleteNodes() override;
  int64_t GetMemoryUsage() override;
  int32_t DeletePixmaps() override;
  int32_t DeleteData() override;

 private:
  // Puts a new layer above the active one and selects it (with undo).
  void InsertNewLayer(const std::shared_ptr<TBitmapLayer>& layer, int32_t storeUndo);
  std::shared_ptr<TBitmapLayer> AddLayerOfKind(const char* tag, const TLayerElementRef& colourName,
                                               const TLayerElementRef& hiresName,
                                               int32_t TSuperBoard::*counter, int32_t storeUndo);
};

// The colour in which a selected layer mask is laid over the panel.
extern TColorRef MaskOverlayColor;

// Run-once, by InitDocumentModule: the modules the layers use, the element
// kinds "lygr" and "laye", the selection, the mask overlay colour and the
// compaction table.
void InitLayers();
