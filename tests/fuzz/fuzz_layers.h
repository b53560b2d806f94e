// Shared by the layer fuzz targets: a board with one panel whose grid the
// first input byte sizes (1 to 8 columns and rows), a colour and a hi-res
// layers group on it, the model's hooks answered, the vector module made (so
// "spla" layers are read too), and a walk over every tile a layer holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "document/bitmap_layer.h"
#include "document/document_hooks.h"
#include "document/layer_mask.h"
#include "document/layers_group.h"
#include "document/records/undo_manager.h"
#include "fuzz_support.h"
#include "vector/vector_module.h"

struct TFuzzPanel : TSuperPanel {
  int32_t UpdateCompositeTiles(TTileList*, int32_t) override { return 0; }
};

struct TFuzzLayers {
  std::shared_ptr<TSuperBoard> board = std::make_shared<TSuperBoard>();
  std::shared_ptr<TFuzzPanel> panel = std::make_shared<TFuzzPanel>();
  std::shared_ptr<TLayersGroup> colour = std::make_shared<TLayersGroup>();
  std::shared_ptr<TLayersGroup> hires = std::make_shared<TLayersGroup>();

  explicit TFuzzLayers(uint8_t shape) {
    static bool done = false;
    if (!done) {
      done = true;
      InitFuzzModules();
      InitVectorModule();
      ChangeSelectedElementHook = [](TLayerElement*) {};
      UpdateGUIHook = [](TLayerElement*, int32_t) {};
      UpdateLayersClippingHook = [](TSuperLayersGroup*) {};
    }
    panel->Board = board;
    panel->nTilesX = 1 + (shape & 7);
    panel->nTilesY = 1 + ((shape >> 3) & 7);
    colour->Make(panel.get(), 0);
    hires->Make(panel.get(), 1);
    panel->LayersGroups->push_back(colour);
    panel->LayersGroups->push_back(hires);
  }
  ~TFuzzLayers() {
    UndoManager->Reset();
    colour->DeleteData();
    hires->DeleteData();
  }
};

inline uint32_t TouchTiles(const TBaseBitmapLayer& layer) {
  uint32_t sum = 0;
  for (const auto& column : layer.PixmapTiles)
    for (const auto& tile : column)
      if (tile && tile->Pixmap) sum += TouchPixels(*tile->Pixmap);
  return sum;
}

inline uint32_t TouchLayer(const TBitmapLayer& layer) {
  return TouchTiles(layer) + (layer.Mask ? TouchTiles(*layer.Mask) : 0);
}

// What a reader left behind is written again, so the writers run over it too.
template <class Element>
inline void SaveAgain(Element& element) {
  TMemoryStream out;
  TChunkWriter writer(out);
  element.Save(writer);
}
