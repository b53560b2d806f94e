/*
 * Walks a layers group from the bottom up, remembering the last bitmap layer passed, to give each
 * layer its clipping base, then reports to two optional callbacks.
 */
#include "panels/elements/layer_clipping.h"

#include "document/element_base.h"

std::function<void(TSuperBitmapLayer& layer)> ShowLayerClippingInRow;
std::function<void()> ShowSelectedLayerClipping;

void UpdateLayersClipping(TSuperLayersGroup* group) {
  if (!group || !group->Layers) return;
  std::shared_ptr<TSuperBitmapLayer> below;
  for (const auto& element : *group->Layers) {
    auto layer = std::dynamic_pointer_cast<TSuperBitmapLayer>(element);
    if (!layer) continue;
    if (below && layer->clippedTransparency == 1) {
      // With A unflagged and B and C flagged above it, B takes A, and C takes B's base A.
      std::shared_ptr<TSuperBitmapLayer> base = below->ClippingLayer.lock();
      layer->ClippingLayer = base ? base : below;
    } else {
      layer->ClippingLayer.reset();
    }
    if (layer->Node && ShowLayerClippingInRow) ShowLayerClippingInRow(*layer);
    below = layer;
  }
  if (ShowSelectedLayerClipping) ShowSelectedLayerClipping();
}

bool LayerShowsClipping(const TSuperBitmapLayer& layer) {
  return !layer.ClippingLayer.expired();
}
