// The "lygr" chunk: "cvar" (the group's variables) and "laye" (the count of
// layers, then each layer's own chunk, "laye" or "spla", bottom first).
#include <cmath>

#include "document/bitmap_layer.h"
#include "document/chunk_io.h"
#include "document/element_kinds.h"
#include "document/layers_group.h"

int32_t TLayersGroup::Save(TChunkWriter& writer) {
  writer.Begin("lygr");
  writer.Begin(VariablesChunkSignature);
  writer.String(name);
  writer.Byte(locked);
  writer.Byte(hidden);
  writer.Double(opacity);
  writer.Int(kind);
  for (int k = 0; k < 9; k++) writer.Int(0);
  writer.End();
  writer.Begin("laye");
  int32_t count = 0;
  for (const auto& element : *Layers)
    if (dynamic_cast<TBitmapLayer*>(element.get())) count++;
  writer.Int(count);
  for (const auto& element : *Layers)
    if (auto* layer = dynamic_cast<TBitmapLayer*>(element.get())) layer->Save(writer);
  writer.End();
  writer.End();
  return 0;
}

int32_t TLayersGroup::Load(TChunkReader& reader) {
  bool variablesRead = false;
  TChunkReader::THandlers handlers;
  handlers[VariablesChunkSignature] = [&](TChunkReader& r, int32_t) {
    int32_t lockedByte, hiddenByte, savedKind;
    double savedOpacity;
    if (!r.String(name) || !r.Byte(lockedByte) || !r.Byte(hiddenByte) || !r.Double(savedOpacity) ||
        !r.Int(savedKind))
      return -1;
    if (savedKind != 0 && savedKind != 1)
      return r.Fail("Load Layers group error! Wrong kind:" + std::to_string(savedKind));
    locked = lockedByte;
    hidden = hiddenByte;
    opacity = CheckedOpacity(savedOpacity);
    kind = savedKind;
    SetTileSizeAndFormat();
    variablesRead = true;
    return r.Skip(36) ? 1 : -1;
  };
  handlers["laye"] = [&](TChunkReader& r, int32_t) {
    // The layers take their tile size and format from the variables.
    if (!variablesRead) return r.Fail("Load Layers group error! Missing chunk:cvar");
    int32_t count;
    if (!r.Count(count, 8)) return -1;
    for (int32_t i = 0; i < count; i++) {
      std::string tag = r.Peek4();
      auto layer = tag == "laye" || tag == "spla"
                       ? std::dynamic_pointer_cast<TBitmapLayer>(MakeElementForTag(tag))
                       : nullptr;
      // An entry of another kind is not read: the chunk's size test fails.
      if (!layer) return -1;
      layer->Make(this);
      if (layer->Load(r) != 1) return -1;
      Layers->push_back(layer);
    }
    return 1;
  };
  if (reader.ReadElementChunk("Load Layers group", "lygr", handlers, true) != 1) return -1;
  GetMemoryUsage();
  return 1;
}
