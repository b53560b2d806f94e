// A layers group's "lygr" chunk, with every layer chunk it may hold ("laye"
// with its "bpck" and "lmsk", "spla" with "spl1"). The first byte sizes the
// panel grid and picks the group's starting kind.
#include "fuzz_layers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  TFuzzLayers layers(data[0]);
  const auto& group = data[0] & 0x40 ? layers.hires : layers.colour;
  TMemoryStream stream(data + 1, static_cast<int64_t>(size - 1));
  LoadErrorMessage.clear();
  TChunkReader reader(stream, "Load board");
  if (group->Load(reader) == 1) SaveAgain(*group);
  for (const auto& element : *group->Layers)
    if (auto* layer = dynamic_cast<TBitmapLayer*>(element.get())) TouchLayer(*layer);
  return 0;
}
