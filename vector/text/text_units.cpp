/*
 * Converts between UTF-8 and UTF-16 units, splitting and joining surrogate pairs.
 */
#include "vector/text/text_units.h"

#include "foundation/text_format.h"
#include "platform/image_font.h"

std::u16string Utf8ToUtf16Units(const std::string& text) {
  std::u16string units;
  for (uint32_t c : Utf8ToCodePoints(text)) {
    if (c < 0x10000) {
      units += static_cast<char16_t>(c);
    } else {
      // U+1F600 leaves 0xF600 here: its upper bits 0x3D give 0xD83D and its lower ten bits 0x200
      // give 0xDE00.
      c -= 0x10000;
      units += static_cast<char16_t>(0xD800 + (c >> 10));
      units += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
  }
  return units;
}

std::string Utf16UnitsToUtf8(const std::u16string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      // The reverse sum: 0xD83D and 0xDE00 give 0x1F600, and the second unit is skipped.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;  // a lone surrogate
    }
    AppendUtf8(out, c);
  }
  return out;
}
