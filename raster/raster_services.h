// Small services the raster engine needs from neighbouring subsystems, kept
// here so raster/ never depends on the widget folders: pixmap allocation,
// powers of two, and the engine's way to the user (a message box through the
// platform's dialog responder) and to the muted debug output.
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

// A modal message box: through the dialog responder (Notify), or to the hook
// while one is set.
using TRasterMessageBoxHook = void (*)(const std::string& text);
extern TRasterMessageBoxHook RasterMessageBoxHook;
void ShowRasterMessage(const std::string& text);

// A debug line (DebugLine, muted in release), or to the hook while one is set.
using TRasterDebugLineHook = void (*)(const std::string& text);
extern TRasterDebugLineHook RasterDebugLineHook;
void RasterDebugLine(const std::string& text);

// Bytes the C runtime has handed out, for the out-of-memory debug lines.
int64_t RuntimeAllocatedBytes();

// Test seam: the allocator behind AllocatePixmap. Tests swap it to simulate
// exhausted memory; the program never changes it.
using TPixmapAllocator = TPixmapRef (*)(int32_t width, int32_t height, int32_t format);
extern TPixmapAllocator PixmapAllocator;
