// What the fill and selection tools read of a panel's composite.
#pragma once

#include <cstdint>

#include "platform/pixmap.h"
#include "raster/flood_fill.h"

class TSuperPanel;
class TPixmapBuffer;

// An RGBA copy of the panel's composite from the buffer (over the
// selection's tile range with flag 0x01 when a selection lies on the panel);
// (x, y) its panel pixel position. Null when there is none.
TPixmapRef PanelCompositePixmap(TSuperPanel* panel, TPixmapBuffer* buffer, int32_t& x, int32_t& y,
                                int32_t flags);
// The panel's whole composite as the grid of its full-size tiles, each made
// up to date when first asked for. False when the panel has none.
bool PanelCompositeTiles(TSuperPanel* panel, TTileGridImage& image);
// The composite colour at panel pixel (x, y), -1 outside the grid.
int32_t PanelCompositePixel(TSuperPanel* panel, int32_t x, int32_t y, bool activePanel);
