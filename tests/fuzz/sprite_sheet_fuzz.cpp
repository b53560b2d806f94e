// Sprite sheets and their parameter blocks: the first two bytes give the
// cell size, the rest is a grid up to "END" followed by parameter blocks.
#include <cstddef>
#include <cstdint>

#include "foundation/framework/sprite_sheet.h"
#include "foundation/run_log.h"
#include "platform/runtime_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  DebugLinesOff = 1;
  const int32_t cellSize = (data[0] | data[1] << 8) - 64;
  TMemoryStream stream(data + 2, static_cast<int64_t>(size - 2));
  try {
    auto sprites = TSpriteFrameFromSheet::LoadFromStream(stream, "END", cellSize);
    TSpriteFrameFromSheet::LoadParametersFromStream(stream, "END", sprites);
  } catch (const TRuntimeError&) {
    // The reader's own messages are the expected way out.
  }
  return 0;
}
