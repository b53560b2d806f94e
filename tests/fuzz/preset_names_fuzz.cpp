// Every name the presets manager takes from the user, on each kind: a
// rename, the three "Save" rows under a new name, the stem of an imported
// file, and an import path that leads anywhere. The first byte picks the
// path, the second the kind; the rest is the name. The user folder beside a
// sentinel tree must only ever gain plain files in its preset folders.
#include "fuzz_presets_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TFuzzPresetsManager world;
  if (size < 2) return 0;
  const int32_t path = data[0] % 6;
  const int32_t kind = data[1] % TGGpresetsManager::KIND_COUNT;
  const std::string name(reinterpret_cast<const char*>(data + 2), size - 2);
  world.Reset();
  TGGpresetsManager& m = *world.manager;
  m.presetKind = kind;
  m.PresetItem = m.Presets().front();
  switch (path) {
    case 0:
      m.RenameItem(name);
      break;
    case 1:
      m.TFcurrentTool->SetText(name);
      m.SaveTool();
      break;
    case 2:
      m.TFcurrentSwatches->SetText(name);
      m.SaveSwatches();
      break;
    case 3:
      m.TFcurrentBoardTemplate->SetText(name);
      m.SaveBoardTemplate();
      break;
    case 4: {
      // A good file of the kind under that stem, when the name can be one.
      const std::string from = TGGpresetsManager::PresetFilePath(kind, m.PresetItem->name);
      const std::string to =
          world.imports + name + (kind == TGGpresetsManager::POSES ? ".pos" : ".txt");
      if (PlainEntryName(name) && name.find('\0') == std::string::npos) CopyFile(from, to);
      m.ImportPreset(to);
      break;
    }
    default:
      m.ImportPreset(world.imports + name);
      break;
  }
  world.Check();
  return 0;
}
