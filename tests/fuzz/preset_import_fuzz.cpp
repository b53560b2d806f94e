// The file the presets manager's "Load..." brings: the first byte picks the
// kind, the rest is the file, read under a plain name into the user folder
// (which may then hold only plain files in its preset folders).
#include "fuzz_presets_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TFuzzPresetsManager world;
  if (size < 1) return 0;
  const int32_t kind = data[0] % TGGpresetsManager::KIND_COUNT;
  world.Reset();
  const std::string path =
      world.imports + (kind == TGGpresetsManager::POSES ? "Imported.pos" : "Imported.txt");
  if (!SaveFileAtomically(
          path, [&](TStream& s) { return s.WriteBytes(data + 1, static_cast<int64_t>(size - 1)); }))
    return 0;
  TGGpresetsManager& m = *world.manager;
  m.presetKind = kind;
  m.ImportPreset(path);
  // What was read goes out again as the program writes it.
  m.ExportPresets(world.imports);
  world.Check();
  return 0;
}
