// The layer cache: would keep, per panel tile, the composite of the layers
// below the one being edited, so a refresh starts from it. It is switched
// off (LayerCacheEnabled 0, as start-up leaves it), so it is never filled
// and never read; only its reset runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TBitmapLayer;
class TSuperPanel;

extern int32_t LayerCacheEnabled;

class TCacheLayer {
 public:
  std::weak_ptr<TBitmapLayer> WorkingLayer;
  std::weak_ptr<TBitmapLayer> NameLayer;  // empty: nothing is cached
  std::weak_ptr<TSuperPanel> Panel;
  int64_t size = 0;
  std::string saveName = "cachelayer";
  std::string saveSignature = "cala";

  virtual ~TCacheLayer() = default;
  // Forgets the cache.
  virtual int32_t Reset();
};

extern std::shared_ptr<TCacheLayer> CacheLayer;
