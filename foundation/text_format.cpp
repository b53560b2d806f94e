/*
 * Converts between numbers, UTF-8 text and lists of UTF-16 code units, independently of the
 * process locale. Numbers go through to_chars, from_chars or plain digit loops, and upper-casing
 * uses a fixed character table. Malformed input raises no error: the number parsers use the
 * leading part they can read or return 0, and bytes that are not valid UTF-8 are handled one at a
 * time. The shift functions build on TextToCodes and CodesToText, and undo each other only with
 * the same step.
 */
#include "foundation/text_format.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// The conversion's error code is not examined, so precision must stay small enough for sign,
// digits and exponent to fit in 512 characters.
std::string ToChars(double x, std::chars_format format, int precision) {
  char buf[512];
  const auto r = std::to_chars(buf, buf + sizeof(buf), x, format, precision);
  return std::string(buf, r.ptr);
}

size_t SkipBlanks(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' ||
                             text[i] == '\n' || text[i] == '\v' || text[i] == '\f')) {
    ++i;
  }
  return i;
}

// The multi-byte UTF-8 sequence at text[i]: its length, with its code point
// in cp; 0 for a single byte and for bytes that are not valid UTF-8
// (overlong forms, surrogates and values past U+10FFFF are not).
size_t DecodeUtf8Sequence(std::string_view text, size_t i, uint32_t& cp) {
  const uint8_t b0 = static_cast<uint8_t>(text[i]);
  size_t len = 0;
  // Lead bytes C0 and C1 could only begin overlong forms, and those above F4 only values past
  // U+10FFFF.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2, cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3, cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4, cp = b0 & 0x07;
  }
  if (len == 0 || i + len > text.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const uint8_t b = static_cast<uint8_t>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF)) {
    return 0;
  }
  return len;
}

}  // namespace

// Encodes cp without checking it, so callers must keep out surrogates and values past U+10FFFF.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string SignificantText(double x, int precision) {
  if (precision < 1) precision = 1;
  if (!std::isfinite(x)) return ToChars(x, std::chars_format::general, precision);
  // The exponent of the rounded scientific form decides between fixed and
  // exponent notation, exactly as %g does.
  std::string sci = ToChars(x, std::chars_format::scientific, precision - 1);
  const size_t e = sci.find('e');
  if (e == std::string::npos) return sci;
  // Taken after rounding, since rounding can raise it: 9.9999999996 at 9 digits becomes
  // "1.00000000e+01", so the exponent is 1 and the fixed text is "10.0000000".
  const int exponent = std::atoi(sci.c_str() + e + 1);
  if (exponent >= -4 && exponent < precision) {
    std::string fixed = ToChars(x, std::chars_format::fixed, precision - 1 - exponent);
    // Finite results carry a point even without decimals, as in "123456789."; FloatToText looks
    // for it to find the integer part.
    if (fixed.find('.') == std::string::npos) fixed += '.';
    return fixed;
  }
  if (sci.find('.') == std::string::npos) {
    // One significant digit: "1e+10" becomes "1.e+10".
    const size_t digit = sci.find_first_of("0123456789");
    return sci.substr(0, digit + 1) + '.' + sci.substr(digit + 1);
  }
  return sci;
}

std::string IntText(int64_t x) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof(buf), x);
  return std::string(buf, r.ptr);
}

// Works on the text of nine significant digits. With 2 decimals, width 5 and trim 1, 0.1f goes
// "0.100000001", "0.10", "0.1", "000.1".
std::string FloatToText(float x, int32_t decimals, int32_t width, int32_t trim) {
  std::string s = SignificantText(static_cast<double>(x), 9);
  // Infinities and NaN have no point: treat the whole text as the integer part.
  size_t d = s.find('.');
  if (d == std::string::npos) d = s.size();
  if (decimals <= 0) {
    s.resize(d);
  } else {
    // Cut, not rounded; positions past the end read as blanks.
    s.resize(d + 1 + static_cast<size_t>(decimals), ' ');
  }
  // Stops at the integer part, so "100.00" becomes "100" and not "1".
  if (trim == 1) {
    while (s.size() > d && (s.back() == '0' || s.back() == '.')) s.pop_back();
  }
  if (width != -1 && static_cast<int32_t>(s.size()) < width) {
    s.insert(0, static_cast<size_t>(width) - s.size(), '0');
  }
  return s;
}

std::string UpperCaseText(std::string_view text) {
  // The C.UTF-8 character table: Unicode's simple case mapping, with no
  // language's exceptions.
  static const locale_t table = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    uint32_t cp = 0;
    const size_t len = DecodeUtf8Sequence(text, i, cp);
    // ASCII letters are raised here by 32; other single bytes, invalid ones included, pass through
    // unchanged.
    if (len == 0) {
      out += c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
      ++i;
      continue;
    }
    // Without the table, multi-byte characters keep their case. The upper-case form may take a
    // different number of bytes.
    AppendUtf8(out, table ? static_cast<uint32_t>(towupper_l(static_cast<wint_t>(cp), table)) : cp);
    i += len;
  }
  return out;
}

// Reads an optional sign, a base mark and digits, and stops at the first character that does not
// fit: " -12abc" gives -12, "$FF" 255, "%101" 5. No digits give 0.
int32_t TextToInt(std::string_view text) {
  size_t i = SkipBlanks(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  uint32_t base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i < text.size() && text[i] == '%') {
    base = 2;
    ++i;
  }
  // "$" and "%" values wrap to 32 bits, so "$FF..." is a negative packed
  // colour; a decimal value saturates instead of coming back with another sign.
  uint32_t value = 0;
  int64_t decimal = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    uint32_t digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<uint32_t>(c - 'A' + 10);
    } else {
      break;
    }
    if (digit >= base) break;
    if (base == 10) {
      // Capped at every step so that a long run of digits cannot overflow; 2^32 is still beyond
      // both limits, so the final clamp gives the right end.
      decimal = std::min<int64_t>(decimal * 10 + digit, int64_t{1} << 32);
    } else {
      value = value * base + digit;
    }
  }
  if (base == 10) {
    const int64_t signedValue = negative ? -decimal : decimal;
    return static_cast<int32_t>(std::clamp<int64_t>(signedValue, INT32_MIN, INT32_MAX));
  }
  // Negated as unsigned, where wrapping is defined: "-$1" becomes 0xFFFFFFFF, which is -1.
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

double TextToDouble(std::string_view text) {
  size_t i = SkipBlanks(text);
  bool negative = false;
  // from_chars accepts neither leading blanks nor a plus sign, so both are consumed by hand and
  // the sign is applied at the end.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // A second sign would be accepted by from_chars; "+-1" is not a number.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) return 0.0;
  double value = 0.0;
  const auto r = std::from_chars(text.data() + i, text.data() + text.size(), value);
  if (r.ec == std::errc::invalid_argument) return 0.0;
  // Out of range: from_chars leaves value alone; saturate as strtod would,
  // to 0 for a tiny number and to infinity for a huge one.
  if (r.ec == std::errc::result_out_of_range) {
    // Looks only at the characters from_chars took as the number. "1e-400" counts as tiny through
    // its exponent, a long "0.000…1" through its first non-zero digit after the point, and "1e400"
    // becomes infinity.
    const std::string_view digits = text.substr(i, static_cast<size_t>(r.ptr - text.data()) - i);
    const size_t firstNonZero = digits.find_first_of("123456789");
    const size_t point = digits.find('.');
    const bool tiny = digits.find("e-") != std::string_view::npos ||
                      digits.find("E-") != std::string_view::npos ||
                      (point != std::string_view::npos && firstNonZero > point);
    value = tiny ? 0.0 : HUGE_VAL;
  }
  return negative ? -value : value;
}

std::string PadLeftZeros(const std::string& text, int32_t width) {
  if (static_cast<int32_t>(text.size()) >= width) return text;
  return std::string(static_cast<size_t>(width) - text.size(), '0') + text;
}

std::string PadRight(const std::string& text, int32_t width, const std::string& pad) {
  std::string s = text;
  // An empty pad would never lengthen the text, and the loop would not end.
  if (pad.empty()) return s;
  while (static_cast<int32_t>(s.size()) < width) s += pad;
  // The pad is added whole, so the result can exceed width: "ab" padded to 5 with "xy" gives
  // "abxyxy".
  return s;
}

std::vector<int32_t> TextToCodes(std::string_view text) {
  std::vector<int32_t> codes;
  codes.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    uint32_t cp = 0;
    const size_t len = DecodeUtf8Sequence(text, i, cp);
    if (len == 0) {
      // An invalid byte becomes a code of its own value, which CodesToText later writes as that
      // character, not as the raw byte.
      codes.push_back(static_cast<uint8_t>(text[i]));
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      // Splits into a surrogate pair: U+1F600 leaves 0xF600, giving 0xD83D and 0xDE00.
      cp -= 0x10000;
      codes.push_back(static_cast<int32_t>(0xD800 + (cp >> 10)));
      codes.push_back(static_cast<int32_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      codes.push_back(static_cast<int32_t>(cp));
    }
    i += len;
  }
  return codes;
}

std::string CodesToText(const std::vector<int32_t>& codes) {
  std::string out;
  out.reserve(codes.size());
  for (size_t i = 0; i < codes.size(); ++i) {
    // Only the low 16 bits of a code count.
    const uint32_t c = static_cast<uint32_t>(codes[i]) & 0xFFFF;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < codes.size()) {
      const uint32_t low = static_cast<uint32_t>(codes[i + 1]) & 0xFFFF;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
        // Skips the low half, already used in the pair.
        ++i;
        continue;
      }
    }
    // A surrogate without its partner becomes U+FFFD, since it has no valid UTF-8 form.
    AppendUtf8(out, (c >= 0xD800 && c <= 0xDFFF) ? 0xFFFD : c);
  }
  return out;
}

std::vector<int32_t> ShiftEncodeText(std::string_view text, int32_t step) {
  std::vector<int32_t> codes = TextToCodes(text);
  for (size_t i = 0; i < codes.size(); ++i) {
    // The shift grows with the position, counted from 1: "AB" with step 3 gives 65 + 3 = 68 and 66
    // + 6 = 72. The 64-bit product keeps large steps from overflowing.
    codes[i] =
        static_cast<int32_t>(codes[i] + static_cast<int64_t>(step) * static_cast<int64_t>(i + 1));
  }
  return codes;
}

// Positions count from the start of the list, so a slice from the middle does not decode to its
// part of the text.
std::string ShiftDecodeCodes(const std::vector<int32_t>& codes, int32_t step) {
  std::vector<int32_t> plain(codes);
  for (size_t i = 0; i < plain.size(); ++i) {
    plain[i] =
        static_cast<int32_t>(plain[i] - static_cast<int64_t>(step) * static_cast<int64_t>(i + 1));
  }
  return CodesToText(plain);
}
