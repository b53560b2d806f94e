// The interface font (GuiFont, GuiFontHeight) and RenderTextToPixmap, which
// the brush swatches label with. The font comes with the platform's image
// fonts; until then the label is a blank pixmap of the text's size.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/pixmap.h"

class TGuiFont {
 public:
  int32_t height = 11;
  int32_t advance = 6;  // width of one character
};

extern std::shared_ptr<TGuiFont> GuiFont;
extern int32_t GuiFontHeight;

// An RGBA pixmap holding the text in the colour (packed RGBA).
TPixmapRef RenderTextToPixmap(const std::string& text, const std::shared_ptr<TGuiFont>& font, uint32_t color);
