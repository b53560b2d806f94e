// The interface font (GuiFont, GuiFontHeight) the application loads at
// start-up, and the text helpers that measure an image font and draw it into
// pixmaps (the brush swatch labels, the program's own text labels).
#pragma once

#include <cstdint>
#include <string>

#include "platform/image_font.h"
#include "platform/pixmap.h"

extern TImageFontRef GuiFont;
extern int32_t GuiFontHeight;

// A new RGBA pixmap of width x height, cleared to 0, with the text drawn from
// x 0 in the colour (r, g, b) with each glyph pixel's alpha. Glyph pixels
// outside the pixmap are dropped; without a font nothing is drawn.
TPixmapRef RenderTextToPixmap(int32_t width, int32_t height, const std::string& text,
                              const TImageFontRef& font, int32_t r, int32_t g, int32_t b);
// The sum of the advances of the characters that have a glyph, truncated to
// an integer after each one; 0 without a font.
int32_t ImageFontTextWidth(const std::string& text, const TImageFontRef& font);
// The largest glyph y offset plus glyph height over every glyph of the font
// that has an image; 0 without a font.
int32_t ImageFontHeight(const TImageFontRef& font);
// The text cut for a label `width` pixels wide that will end in "..": walking
// the characters with the running sum of ImageFontTextWidth, at the first
// character that takes the sum past width, the text before the character
// preceding it; the whole text when it fits. Never cut before the start ("").
std::string FitTextToWidth(const std::string& text, int32_t width, const TImageFontRef& font);
