// Names the user types or brings in: the bytes as a board's name (the file
// name Save and Export propose) and as a font's base name (accepted only
// when it is a valid entry name). Whatever is proposed or accepted is one
// plain entry of its folder.
#include "foundation/entry_name.h"
#include "fuzz_support.h"
#include "widgets/base/interface_globals.h"
#include "widgets/base/save_path.h"

namespace {

bool PlainAndShort(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.size() > ProposedNameMaxBytes)
    return false;
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 32 || c == 127) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InitFuzzModules();
  const std::string typed(reinterpret_cast<const char*>(data), size);
  const std::string name = ProposedFileName(typed);
  if (!PlainAndShort(name)) __builtin_trap();
  lastAccessedDirectory = "/fuzz/folder/";
  const std::string path = ProposedSavePath(typed);
  if (path != lastAccessedDirectory + name) __builtin_trap();
  if (ValidEntryName(typed) && !PlainAndShort(typed)) __builtin_trap();
  return 0;
}
