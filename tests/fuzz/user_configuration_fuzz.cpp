// "settings.txt" and "current.txt": the first part of the input (up to a
// "CURV" marker) is read as the settings, the rest as the current values.
#include "app/settings/user_configuration.h"
#include "document/view_state.h"
#include "fuzz_support.h"
#include "raster/start_up_limits.h"
#include "tools/direction_constraints.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InitFuzzModules();
  const size_t split = SplitAt(data, size, "CURV");
  TMemoryStream settings(data, static_cast<int64_t>(split));
  ReadSettings(settings);
  // The limits the rest of the program is sized by stay usable.
  if (PanelMaxSize < 1024 || PanelMaxSize > 16384) __builtin_trap();
  if (UseBrushSpacingMinFactor < 0 || UseBrushSpacingMinFactor > 1) __builtin_trap();
  const size_t from = split + 4 <= size ? split + 4 : size;
  TMemoryStream current(data + from, static_cast<int64_t>(size - from));
  ReadCurrentValues(current);
  if (AngleConstraintStep < 5 || AngleConstraintStep > 90) __builtin_trap();
  return 0;
}
