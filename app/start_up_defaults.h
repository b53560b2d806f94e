// Limits fixed at start-up ("settings.txt" may change some of them later).
#pragma once

#include <cstdint>

extern int32_t PanelMaxSize;              // largest panel side in pixels
extern int32_t BrushMaxSize;              // largest brush size in board pixels
extern int32_t BrushSpacingMinFactor;     // minimum spacing: size x factor / BrushMaxSize
extern int32_t UseBrushSpacingMinFactor;  // "use brush spacing min factor"
extern int32_t DabSizeThreshold;          // largest dab placed with sub-pixel accuracy
