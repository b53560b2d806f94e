// The interface font (GuiFont, GuiFontHeight) the application loads at
// start-up, and RenderTextToPixmap, which draws a text in that image font
// into a new RGBA pixmap (used for the brush swatch labels).
#pragma once

#include <cstdint>
#include <string>

#include "platform/image_font.h"
#include "platform/pixmap.h"

extern TImageFontRef GuiFont;
extern int32_t GuiFontHeight;

// The text in the colour (packed RGBA, alpha taken from the glyphs) on a
// transparent ground, as wide as the text and as high as the font's line.
// Without a font: a transparent pixmap of one line's size.
TPixmapRef RenderTextToPixmap(const std::string& text, const TImageFontRef& font, uint32_t color);
