// The memory figures of the status bar and the crash report, recomputed by
// the logic step every 5 seconds.
#pragma once

#include <cstdint>

// MiB, as last computed (0 before the first update).
extern int32_t BrushDataMemoryMB;
extern int32_t TileBufferUsedMB;
extern int32_t TotalMemoryMB;

// Recomputes the figures and shows them as the right part of the status
// text: "  mem:" total "(" used "/" pool ") Mb", after the board size.
void UpdateMemoryStatus();
