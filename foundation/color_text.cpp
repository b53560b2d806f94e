/*
 * Turns packed colours into six hex digits and back.
 */
#include "foundation/color_text.h"

#include <cstdio>

#include "foundation/preset_text.h"
#include "foundation/text_format.h"

std::string ColorToHexRGB(int32_t color) {
  char text[8];
  uint32_t c = static_cast<uint32_t>(color);
  std::snprintf(text, sizeof text, "%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  return text;
}

int32_t HexRGBToColor(const std::string& text) {
  if (text.size() != 6) return 0;
  // The pairs are reversed to put red lowest: "FF8000" is read as $FF0080FF.
  return TextToInt("$FF" + text.substr(4, 2) + text.substr(2, 2) + text.substr(0, 2));
}
