// A layer mask's "lmsk" content (name, flags, reserved words, tile pack), as
// the owner reads it inside its chunk. The first byte sizes the panel grid
// and picks the owner's kind (64- or 128-pixel mask tiles).
#include "fuzz_layers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  TFuzzLayers layers(data[0]);
  auto owner = std::make_shared<TBitmapLayer>();
  owner->Make(data[0] & 0x40 ? layers.hires.get() : layers.colour.get());
  TMaskRef mask = TMask::Make(owner.get());
  TMemoryStream stream(data + 1, static_cast<int64_t>(size - 1));
  LoadErrorMessage.clear();
  TChunkReader reader(stream, "Load Bitmap layer");
  if (mask->Load(reader) == 1) {
    TMemoryStream out;
    TChunkWriter writer(out);
    mask->Save(writer);
  }
  TouchTiles(*mask);
  mask->DeleteData();
  return 0;
}
