// The gradient strips and squares the colour pickers show (hue, saturation
// and brightness across a strip; saturation x brightness, hue x saturation
// and hue x brightness over a square) and the frame drawn around them. Every
// pixel is HSBtoRGB of its column's and row's components (single precision),
// opaque, RGBA 8888. A strip or square 1 pixel wide (high) uses 0 for the
// component that runs across (down) it.
#pragma once

#include <cstdint>

#include "platform/pixmap.h"

// Hue 360 x / (width - 1) across, saturation and brightness 1.
TPixmapRef MakeHuePixmap(int32_t width, int32_t height);
TPixmapRef MakeSaturationPixmap(int32_t width, int32_t height);  // hue 0, brightness 1
TPixmapRef MakeBrightnessPixmap(int32_t width, int32_t height);  // hue 0, saturation 1

// Refills in place; an RGBA 8888 pixmap only, else the runtime error
// "F:Update<...>pixmap Pixmap.format<>PF_RGBA8888!" ("F:UpdateSBpixmap ..."
// for the three squares).
void UpdateSaturationPixmap(const TPixmapRef& pixmap, float hue, float brightness);
void UpdateBrightnessPixmap(const TPixmapRef& pixmap, float hue, float saturation);
// Saturation across, brightness 1 - y / (height - 1) down (full at the top).
void UpdateSBpixmap(const TPixmapRef& pixmap, float hue);
// Hue across, saturation 1 - y / (height - 1) down.
void UpdateHSpixmap(const TPixmapRef& pixmap, float brightness);
// Hue across, brightness 1 - y / (height - 1) down.
void UpdateHBpixmap(const TPixmapRef& pixmap, float saturation);

// A new pixmap 4 wider and 4 higher holding only a two-pixel frame for the
// given one: top row and left column black at alpha 0x81, bottom row and
// right column opaque white (written in that order, so the bottom-left and
// top-right corners are white), an opaque black ring inside them; the
// inside stays transparent (the framed picture's own panel covers it).
TPixmapRef MakeFramePixmap(const TPixmapRef& pixmap);
