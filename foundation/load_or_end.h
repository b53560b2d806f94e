// Loads where failure ends the program (through FatalErrorReport), and two
// input shortcuts of the framework.
#pragma once

#include <cstdint>
#include <string>

#include "platform/canvas_painter.h"
#include "platform/stream.h"

// "Error loading bitmap " + path.
TImageRef LoadImageOrDie(const std::string& path, int32_t flags);
// "Error loading anim bitmap " + path.
TImageRef LoadAnimImageOrDie(const std::string& path, int32_t cellWidth, int32_t cellHeight,
                             int32_t first, int32_t count, int32_t flags);
// "Error loading file " + path.
TStreamRef ReadFileOrDie(const std::string& path);

// When the key is held: sleeps ms milliseconds and returns 1; else 0 at once.
int32_t KeyDownDelay(int32_t code, int32_t ms);
// Hits of mouse buttons 1 to 3 added; the query consumes them.
int32_t MouseHitCount();
