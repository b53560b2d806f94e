// The canvas view's flips and centre, read by every overlay drawn in screen
// space (they mirror by hand what the view transform mirrors for the board),
// and the zoom steps the board and the toolbar step along.
#pragma once

#include <array>
#include <cstdint>

// 1 while the view is flipped left-right / top-bottom.
extern int32_t ViewFlippedHorizontally;
extern int32_t ViewFlippedVertically;
// Half the canvas width and height, set at the start of each frame.
extern int32_t ViewCenterX;
extern int32_t ViewCenterY;

// View zoom percentages, smallest first.
inline constexpr std::array<int32_t, 9> ZoomSteps = {12, 18, 25, 35, 50, 75, 100, 200, 400};
