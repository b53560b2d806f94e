// Colours as six hexadecimal digits (red, green, blue), as swatch and board
// preset files store them.
#pragma once

#include <cstdint>
#include <string>

// Upper-case "RRGGBB" of a packed colour (red in bits 0-7); alpha dropped.
std::string ColorToHexRGB(int32_t color);
// "RRGGBB" to a packed colour with alpha 255, read as the one hexadecimal
// number FFBBGGRR: a pair that is not hexadecimal ends the number there.
// Any other length gives 0.
int32_t HexRGBToColor(const std::string& text);
