// Pasting one RGBA picture over another at a place, as the widgets build their
// own pixmaps (a label's icon and text, the colour marker's two squares).
#pragma once

#include <cstdint>

#include "platform/pixmap.h"

// Straight-alpha "over" of top onto bottom with top's top-left at (x, y) in
// bottom's pixels, through the shared overlap compositor; parts outside the
// bottom are dropped.
void PastePixmap(const TPixmapRef& bottom, const TPixmapRef& top, int32_t x, int32_t y);
