// Small services the raster engine needs from neighbouring subsystems, kept
// here so raster/ never depends on the widget folders: pixmap allocation,
// powers of two, and the two hooks through which the engine reaches the user
// (a message box, answered by the platform's dialog responder) and the muted
// debug output.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pixmap.h"

// A new pixmap with rows aligned to `alignment` bytes (the program always
// passes 4). Pixels are not cleared; when memory is exhausted the pixmap
// comes back with null pixels, which the caller tests.
TPixmapRef AllocatePixmap(int32_t width, int32_t height, int32_t format, int32_t alignment);

// The smallest power of two that is at least n (1 for n <= 1). Values above
// 2^30 have no int32 answer and raise a TRuntimeError.
int32_t NextPowerOfTwo(int32_t n);

// Where a modal message box goes. The application points it at the
// platform's dialog responder; while it is unset the text is dropped.
using TRasterMessageBoxHook = void (*)(const std::string& text);
extern TRasterMessageBoxHook RasterMessageBoxHook;
void ShowRasterMessage(const std::string& text);

// Where debug lines go (the run log, muted in release). Unset: dropped.
using TRasterDebugLineHook = void (*)(const std::string& text);
extern TRasterDebugLineHook RasterDebugLineHook;
void RasterDebugLine(const std::string& text);

// Bytes the C runtime has handed out, for the out-of-memory debug lines.
int64_t RuntimeAllocatedBytes();

// Test seam: the allocator behind AllocatePixmap. Tests swap it to simulate
// exhausted memory; the program never changes it.
using TPixmapAllocator = TPixmapRef (*)(int32_t width, int32_t height, int32_t format);
extern TPixmapAllocator PixmapAllocator;
