/*
 * Defines the mutable limits with constant defaults, set before any dynamic initialiser runs.
 */
#include "raster/start_up_limits.h"

int32_t PanelMaxSize = 6400;
int32_t BrushMaxSize = 1000;
int32_t BrushSpacingMinFactor = 25;
int32_t UseBrushSpacingMinFactor = 1;
int32_t DabSizeThreshold = 80;
int32_t QuickStraightLineBrushSize = 30;
