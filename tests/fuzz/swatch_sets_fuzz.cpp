// A swatch set file, read from the swatch presets folder.
#include "brushes/swatches_set.h"
#include "fuzz_support.h"
#include "fuzz_tools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InitFuzzModules();
  // The comma expression makes the folders once per process, when the static is first initialised,
  // and later inputs skip it.
  static const bool folders = (MakeToolPresetFolders(), true);
  (void)folders;
  TSwatchesSet set;
  set.Make("fuzz");
  // The bytes go to disk first, because the set is then loaded by name from its preset path.
  if (!SaveFileAtomically(set.PresetPath(), [&](TStream& s) {
        return s.WriteBytes(data, static_cast<int64_t>(size));
      }))
    return 0;
  set.LoadParameters(nullptr);
  TMemoryStream out;
  set.SaveParameters(&out);
  return 0;
}
