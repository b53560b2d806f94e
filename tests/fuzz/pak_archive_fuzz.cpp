// Pak archives of both layouts, and the text of every item read back.
#include "foundation/pak_archive.h"
#include "fuzz_support.h"
#include "platform/runtime_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream stream(data, static_cast<int64_t>(size));
  TPakFile pak;
  try {
    pak.ReadFromStream(stream);
  } catch (const TRuntimeError&) {
    return 0;  // a damaged archive is refused as a whole: that is the contract
  }
  for (const auto& item : pak.Items) item->GetText();
  return 0;
}
