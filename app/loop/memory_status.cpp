/*
 * Adds up the program's memory in MiB and puts it in the status bar; the results stay in globals
 * for other readers.
 */
#include "app/loop/memory_status.h"

#include <string>

#include "app/startup/static_buffers.h"
#include "brushes/brush_data.h"
#include "foundation/numbers.h"
#include "raster/pixmap_pools.h"
#include "widgets/base/status_text.h"

int32_t BrushDataMemoryMB = 0;
int32_t TileBufferUsedMB = 0;
int32_t TotalMemoryMB = 0;

namespace {

// Bytes as MiB, divided in single precision and rounded halves away from 0.
int32_t ToMiB(int64_t bytes) {
  // For example, 1572864 bytes are 1.5 MiB and become 2.
  return RoundToInt(static_cast<float>(bytes) / 1048576.0f);
}

}  // namespace

void UpdateMemoryStatus() {
  BrushDataMemoryMB = ToMiB(GetBrushDataMemoryUsage());
  const int32_t capacityMB = TileBuffer ? ToMiB(TileBuffer->capacity) : 0;
  TileBufferUsedMB = TileBuffer ? ToMiB(TileBuffer->GetUsedSize()) : 0;
  // The tile pool counts with its whole capacity, not its used part: 100 static, 20 brush and 512
  // pool give 852.
  TotalMemoryMB = ToMiB(StaticMemory) + BrushDataMemoryMB + capacityMB + 220;
  std::string text = "  mem:" + std::to_string(TotalMemoryMB) + "(" +
                     std::to_string(TileBufferUsedMB) + "/" + std::to_string(capacityMB) + ") Mb";
  SetStatusTextRight(text);
}
