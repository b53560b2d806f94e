// The memory the program reserves once at start-up so that no drawing
// operation allocates pixels of its own: the arenas (panel, transform, brush
// dabs and pointer, previews, tile compositing), the scratch tiles, the mask
// row tables and the tile pool. Sizes follow PanelMaxSize and BrushMaxSize.
// Everything is reserved without being written.
#pragma once

#include <cstdint>

// The side of the panel and transform arenas: the largest panel plus six
// hi-res tiles, rounded down to whole hi-res tiles (7168 for 6400).
int32_t PanelArenaSide(int32_t panelMaxSize);
// The side of the brush dab arenas: 1.5 x the largest brush, truncated.
int32_t BrushArenaSide(int32_t brushMaxSize);

// Bytes of every arena, grid, row table and scratch pixmap made by
// MakeStaticBuffers (the memory status and the crash report show it).
extern int64_t StaticMemory;

// (Re)makes them all and sums StaticMemory.
void MakeStaticBuffers();
