// The interface colours: shared colour objects that overlays, the Elements
// tree and the canvas read. The registered ones carry their place in
// UiColors as id (1, 2, ...).
#pragma once

#include <cstdint>
#include <vector>

#include "document/view_state.h"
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
// 8 ColorDarkGray and 9 ColorRed are the model's (document/view_state.h).
extern TColorRef ColorMediumRed;  // 10: 160, 0, 0
// Not registered.
extern TColorRef ColorTransparent;  // 0, 0, 0 at alpha 0
extern TColorRef ColorLightGray;    // 210, 210, 210
// WorkspaceBackgroundColor is the model's too.

// Registers the eighteen colours in their order and makes the others; once.
void InitUiColors();
