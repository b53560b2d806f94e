// A splines layer's "spla" chunk (variables, "spl1" splines, mask). The
// first byte sizes the panel grid and picks the group's kind (a hi-res
// splines layer has a paper plane).
#include "fuzz_layers.h"
#include "vector/splines/splines_layer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  TFuzzLayers layers(data[0]);
  auto layer = std::make_shared<TSplinesLayer>();
  layer->MakeSplinesLayer(data[0] & 0x40 ? layers.hires.get() : layers.colour.get());
  TMemoryStream stream(data + 1, static_cast<int64_t>(size - 1));
  LoadErrorMessage.clear();
  TChunkReader reader(stream, "Load board");
  if (layer->Load(reader) == 1) SaveAgain(*layer);
  double sum = 0;
  for (const auto& spline : layer->Splines)
    for (const auto& point : spline->CPoints) sum += point->x + point->y;
  layer->DeleteData();
  return sum == 1.5 ? 1 : 0;
}
