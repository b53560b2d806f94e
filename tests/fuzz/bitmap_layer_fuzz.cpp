// A bitmap layer's "laye" chunk (variables, tile pack, mask). The first byte
// sizes the panel grid and picks a colour or a hi-res layer.
#include "fuzz_layers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  TFuzzLayers layers(data[0]);
  auto layer = std::make_shared<TBitmapLayer>();
  layer->Make(data[0] & 0x40 ? layers.hires.get() : layers.colour.get());
  TMemoryStream stream(data + 1, static_cast<int64_t>(size - 1));
  LoadErrorMessage.clear();
  TChunkReader reader(stream, "Load board");
  if (layer->Load(reader) == 1) SaveAgain(*layer);
  TouchLayer(*layer);
  layer->DeleteData();
  return 0;
}
