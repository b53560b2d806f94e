// A preset file of one of the other tools, read from the tool presets folder
// (its kind word checked). The first byte picks the tool; the rest is the
// file.
#include "fuzz_support.h"
#include "fuzz_tools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InitFuzzModules();
  static const bool folders = (MakeToolPresetFolders(), true);
  (void)folders;
  if (size < 1) return 0;
  std::shared_ptr<TTool> tool = MakeToolOfKind(data[0]);
  const std::string path = ToolPresetPath(tool->name);
  if (!SaveFileAtomically(
          path, [&](TStream& s) { return s.WriteBytes(data + 1, static_cast<int64_t>(size - 1)); }))
    return 0;
  tool->LoadParameters(nullptr);
  WriteBack(*tool);
  DeleteFile(path);
  return 0;
}
