/*
 * Defines the shared cache object, whose Reset clears its references and size.
 */
#include "document/layer_cache.h"

int32_t LayerCacheEnabled = 0;
std::shared_ptr<TCacheLayer> CacheLayer = std::make_shared<TCacheLayer>();

int32_t TCacheLayer::Reset() {
  WorkingLayer.reset();
  NameLayer.reset();
  Panel.reset();
  size = 0;
  return 0;
}
