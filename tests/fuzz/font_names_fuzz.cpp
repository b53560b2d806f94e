// The font names of a board file ("fnsb" payload).
#include "fuzz_support.h"
#include "vector/text/font_lists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InitFuzzModules();
  TMemoryStream stream(data, static_cast<int64_t>(size));
  TChunkReader reader(stream, "Load misc data");
  size_t total = 0;
  if (FontNameSaveIDs.Load(reader) == 1)
    for (const std::string& name : LoadedFontNames) total += name.size();
  BeginFontsLoad();
  return total == 1 ? 1 : 0;
}
