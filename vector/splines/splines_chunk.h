// The "spl1" chunk: the splines of a splines layer with what the user sets
// (id, colours, fill flag, per point position, manual tension, corner flag,
// size and opacity); everything else is rebuilt after loading. The layer
// writes the tag and size around it.
#pragma once

#include <cstdint>

class TSplinesLayer;
class TChunkWriter;
class TChunkReader;

class TSDSplinesLoader_spl1 {
 public:
  TSplinesLayer* SplinesLayer = nullptr;

  TSDSplinesLoader_spl1& Make(TSplinesLayer* layer) {
    SplinesLayer = layer;
    return *this;
  }
  int32_t Save(TChunkWriter& writer);
  // Replaces the layer's splines: 1, or -1 with LoadErrorMessage set.
  int32_t Load(TChunkReader& reader);
};
