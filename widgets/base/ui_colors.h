// The interface colours: shared colour objects that overlays, the Elements
// tree and the canvas read. The registered ones carry their place in
// UiColors as id (1, 2, ...).
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/color.h"

extern std::vector<TColorRef> UiColors;

// A new colour with id = the count of registered colours + 1, appended.
TColorRef RegisterUiColor(int32_t r, int32_t g, int32_t b, float alpha);

extern TColorRef ColorGray;         // 1: 128, 128, 128
extern TColorRef ColorGridDefault;  // 2: 0, 0, 128 at 0.3; the shell shares it as GridColor
extern TColorRef ColorGreen;        // 3: 0, 128, 0
extern TColorRef ColorWhite;        // 4
extern TColorRef ColorBlack;        // 5
extern TColorRef ColorDarkRed;      // 6: 96, 0, 0
extern TColorRef ColorDarkGray;     // 8: 69, 69, 69
extern TColorRef ColorRed;          // 9: 195, 0, 0
extern TColorRef ColorMediumRed;    // 10: 160, 0, 0
// Not registered.
extern TColorRef ColorTransparent;          // 0, 0, 0 at alpha 0
extern TColorRef ColorLightGray;            // 210, 210, 210
extern TColorRef WorkspaceBackgroundColor;  // 128, 128, 128: the canvas around the board

// Registers the eighteen colours in their order and makes the others; once.
void InitUiColors();
