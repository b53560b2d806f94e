/*
 * Maps a key code to a short lower-case label. Runs of neighbouring codes are worked out by
 * arithmetic first, then a switch covers the scattered ones. No code matches two of these tests,
 * so their order does not affect the result.
 */
#include "foundation/key_names.h"

std::string KeyName(int32_t code) {
  static const char* const digits[] = {"zero", "one", "two",   "three", "four",
                                       "five", "six", "seven", "eight", "nine"};
  // Counting starts at 1: code 112 gives "f1" and 123 gives "f12".
  if (code >= 112 && code <= 123) return "f" + std::to_string(code - 111);
  // The offset from 65 picks the letter, so 67 becomes 'a' + 2, the one-character string "c".
  if (code >= 65 && code <= 90) return std::string(1, static_cast<char>('a' + code - 65));
  // The range test keeps the index within 0..9. Spelled-out words tell these keys from the "num"
  // ones: 53 gives "five", while 101 gives "num5" below.
  if (code >= 48 && code <= 57) return digits[code - 48];
  if (code >= 96 && code <= 105) return "num" + std::to_string(code - 96);
  switch (code) {
    case 106:
      return "num*";
    case 111:
      return "num/";
    case 107:
      return "num+";
    case 109:
      return "num-";
    case 110:
      return "num.";
    case 192:
      return "tilde";
    case 189:
      return "minus";
    case 187:
      return "equals";
    case 219:
      return "[";
    case 221:
      return "]";
    case 186:
      return ";";
    case 222:
      return "\"";
    case 190:
      return "period";
    case 188:
      return "comma";
    case 226:
      return "backslash";
    case 191:
      return "forwardslash";
    case 32:
      return "space";
    case 42:
      return "printscrn";
    case 36:
      return "home";
    case 35:
      return "end";
    case 33:
      return "pgup";
    case 34:
      return "pgdn";
    case 45:
      return "insert";
    case 46:
      return "delete";
    case 19:
      return "pause";
    case 145:
      return "scrllock";
    case 144:
      return "numlock";
    case 38:
      return "up";
    case 40:
      return "down";
    case 37:
      return "left";
    case 39:
      return "right";
    case 8:
      return "backspace";
    case 9:
      return "tab";
    case 20:
      return "capslock";
    case 27:
      return "escape";
    // 1, 2 and 4 are the generic modifier bits, not mouse buttons.
    case 2:
      return "ctrl";
    case 162:
      return "lctrl";
    case 163:
      return "rctrl";
    case 1:
      return "shift";
    case 160:
      return "lshift";
    case 161:
      return "rshift";
    case 4:
      return "alt";
    case 164:
      return "lalt";
    case 165:
      return "ralt";
    default:
      return "";
  }
}
