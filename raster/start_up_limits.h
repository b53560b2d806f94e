// Limits fixed at start-up ("settings.txt" may change some of them later).
// The shell sets them before it makes the arenas; the raster arenas, the
// brushes and the board read them, so they live below all three.
#pragma once

#include <cstdint>

extern int32_t PanelMaxSize;              // largest panel side in pixels
extern int32_t BrushMaxSize;              // largest brush size in board pixels
extern int32_t BrushSpacingMinFactor;     // minimum spacing: size x factor / BrushMaxSize
extern int32_t UseBrushSpacingMinFactor;  // "use brush spacing min factor"
extern int32_t DabSizeThreshold;          // largest dab placed with sub-pixel accuracy
// Straight lines of brushes at least this size (board pixels) are shown as an
// outline while dragged and rendered once at the click; smaller ones are
// re-rendered live. At least 1.
extern int32_t QuickStraightLineBrushSize;
// Largest pen width of splines; the spline option panels' size selectors stop
// there.
inline constexpr int32_t MaxSplineBrushSize = 20;
// Widest panel frame line, in hi-res pixels.
inline constexpr int32_t MaxBorderLineWidth = 20;
// Text sizes in pixels: the smallest and largest a text may take, and the
// size a text falls back to outside them.
inline constexpr int32_t MinFontSize = 6;
inline constexpr int32_t MaxFontSize = 256;
inline constexpr int32_t DefaultFontSize = 16;
