/*
 * Routes allocation, messages and debug lines through replaceable function pointers: a hook that
 * is set takes the text in place of the platform call.
 */
#include "raster/raster_services.h"

#include <malloc.h>

#include "foundation/run_log.h"
#include "platform/dialog_responder.h"
#include "platform/runtime_error.h"

TRasterMessageBoxHook RasterMessageBoxHook = nullptr;
TRasterDebugLineHook RasterDebugLineHook = nullptr;
TPixmapAllocator PixmapAllocator = &TPixmap::Create;

TPixmapRef AllocatePixmap(int32_t width, int32_t height, int32_t format, int32_t alignment) {
  // TPixmap rows are always 4-byte aligned, the only alignment the program asks for.
  if (alignment != 4)
    RuntimeError("F:AllocatePixmap unsupported alignment:" + std::to_string(alignment));
  return PixmapAllocator(width, height, format);
}

int32_t NextPowerOfTwo(int32_t n) {
  // The limit keeps the doubling below within int32: for n = 2^30 the loop stops exactly there,
  // while a larger n would need 2^31.
  if (n > (int32_t(1) << 30)) RuntimeError("F:NextPowerOfTwo value too large:" + std::to_string(n));
  int32_t p = 1;
  while (p < n) p <<= 1;
  return p;
}

void ShowRasterMessage(const std::string& text) {
  if (RasterMessageBoxHook) {
    RasterMessageBoxHook(text);
  } else {
    Notify(text, true);
  }
}

void RasterDebugLine(const std::string& text) {
  if (RasterDebugLineHook) {
    RasterDebugLineHook(text);
  } else {
    DebugLine(text);
  }
}

int64_t RuntimeAllocatedBytes() {
  const struct mallinfo2 info = mallinfo2();
  // Blocks that malloc maps separately are counted only in hblkhd, so large allocations would be
  // missed without it.
  return static_cast<int64_t>(info.uordblks) + static_cast<int64_t>(info.hblkhd);
}
