// The tool windows' saved shapes ("windows_shapes.txt"), read for two names.
#include <cstddef>
#include <cstdint>

#include "widgets/base/window_shape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const char* name : {"ToolsWindow", "ColorsWindow"}) {
    TWindowShape shape;
    shape.nameID = name;
    shape.Set(1, 2, 3, 4);
    TMemoryStream stream(data, static_cast<int64_t>(size));
    shape.Load(stream);
    // A shape taken from the file is one a window can use.
    if (shape.w < 1 || shape.h < 1 || shape.x < -32767 || shape.x > 32767) __builtin_trap();
  }
  return 0;
}
