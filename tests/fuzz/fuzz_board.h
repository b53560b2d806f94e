// Shared by the board and panel fuzz targets: an active board with the
// model's own selection and element-tree callbacks, the vector module made
// (so frames, splines layers and the panel's other groups are read), message
// boxes answered quietly, and a walk over what a read panel holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "document/active_elements.h"
#include "document/board.h"
#include "document/board_parameters.h"
#include "document/document_hooks.h"
#include "document/picture_panel.h"
#include "fuzz_layers.h"
#include "platform/dialog_responder.h"
#include "raster/pixmap_pools.h"

struct TFuzzBoard {
  TBoardRef board = std::make_shared<TBoard>();

  TFuzzBoard() {
    static bool done = false;
    if (!done) {
      done = true;
      InitFuzzModules();
      InitVectorModule();
      // Selection without the composite a selected panel would make: a read
      // panel may have the largest grid, and the readers are what is fuzzed.
      ChangeSelectedElementHook = [](TLayerElement*) {};
      UpdateGUIHook = [](TLayerElement*, int32_t) {};
      UpdateLayersClippingHook = [](TSuperLayersGroup*) {};
    }
    static auto quiet = std::make_shared<TScriptedDialogResponder>();
    SetDialogResponder(quiet);
    quiet->records.clear();
    board->PP->MakeForSize(1000, 800);
    board->w = 1000;
    board->h = 800;
    ScaledPixmapTileSize = pixmapTileSize;
    ActiveBoard = board;
    LoadErrorMessage.clear();
  }
  ~TFuzzBoard() {
    UndoManager->Reset();
    ClearActiveElements();
    if (CPelement) CPelement->DeleteData();
    CPelement = nullptr;
    ActiveBoard = nullptr;
    board->DeleteData();
  }
};

// Every pixel of every layer, mask and frame mask of the panel.
inline uint32_t TouchPanel(const TPicturePanel& panel) {
  uint32_t sum = 0;
  for (const auto& group : *panel.LayersGroups)
    if (auto* layers = dynamic_cast<TSuperLayersGroup*>(group.get()))
      for (const auto& element : *layers->Layers)
        if (auto* layer = dynamic_cast<TBitmapLayer*>(element.get())) sum += TouchLayer(*layer);
  if (panel.BorderSplineLayer) sum += TouchLayer(*panel.BorderSplineLayer);
  return sum;
}
