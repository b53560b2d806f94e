// Numbers as text and back, filling text to a width, and UTF-16 code-unit
// lists. Every conversion here is locale-independent: "0.5" on a French
// desktop too, because settings and stored files must read back anywhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// x with nine significant digits and always a decimal point (as C "%#.9g"),
// cut (not rounded) to the given decimals, optionally trimmed of trailing
// zeros and the point, then filled with leading zeros to width (-1: none).
std::string FloatToText(float x, int32_t decimals, int32_t width, int32_t trim);

// C "%#.<precision>g" in the C locale: precision significant digits, trailing
// zeros kept, always a decimal point.
std::string SignificantText(double x, int precision);
// A float32 as the program writes one: "%#.9g" (0.5 -> "0.500000000").
inline std::string FloatString(float x) {
  return SignificantText(x, 9);
}
// A double as the program writes one: "%#.17g".
inline std::string DoubleString(double x) {
  return SignificantText(x, 17);
}
std::string IntText(int64_t x);

// Appends one Unicode code point as UTF-8.
void AppendUtf8(std::string& out, uint32_t cp);

// Upper case by the simple per-character Unicode mapping, the same whatever
// the locale: "é" -> "É", "ß" stays, "i" -> "I" also under a Turkish locale.
// Bytes that are not UTF-8 are kept as they are.
std::string UpperCaseText(std::string_view text);

// Reads an integer the way settings and ini values are read: leading blanks
// skipped, an optional sign, "$" for base 16 or "%" for base 2, then digits up
// to the first other character; nothing readable gives 0. "$" and "%" values
// wrap to 32 bits ("$FFxxxxxx" is a negative packed colour); decimal values
// saturate at the int32 limits.
int32_t TextToInt(std::string_view text);
// Leading blanks skipped, an optional sign, then a decimal number with an
// optional exponent up to the first other character; nothing readable gives 0.
double TextToDouble(std::string_view text);

// "0" prepended until the text is at least width long.
std::string PadLeftZeros(const std::string& text, int32_t width);
// pad appended until the text is at least width long (an empty pad adds
// nothing).
std::string PadRight(const std::string& text, int32_t width, const std::string& pad);

// UTF-16 code units of a UTF-8 text; a byte that is not valid UTF-8 becomes
// the code unit of the same value, so nothing is lost.
std::vector<int32_t> TextToCodes(std::string_view text);
// The UTF-8 text of UTF-16 code units (each taken modulo 2^16); a lone
// surrogate becomes U+FFFD.
std::string CodesToText(const std::vector<int32_t>& codes);
// Code unit i plus step x (i + 1).
std::vector<int32_t> ShiftEncodeText(std::string_view text, int32_t step);
// The inverse of ShiftEncodeText.
std::string ShiftDecodeCodes(const std::vector<int32_t>& codes, int32_t step);
inline std::string EmptyText() {
  return std::string();
}

// Appends one part of a composed line: text as it is, integers in decimal,
// floats as FloatString, doubles as DoubleString.
inline void AppendText(std::string& out, std::string_view part) {
  out += part;
}
inline void AppendText(std::string& out, const char* part) {
  out += part;
}
inline void AppendText(std::string& out, const std::string& part) {
  out += part;
}
inline void AppendText(std::string& out, char part) {
  out += part;
}
inline void AppendText(std::string& out, float part) {
  out += FloatString(part);
}
inline void AppendText(std::string& out, double part) {
  out += DoubleString(part);
}
template <class T>
requires std::is_integral_v<T>
inline void AppendText(std::string& out, T part) {
  out += IntText(static_cast<int64_t>(part));
}

template <class... Parts>
std::string ComposeText(const Parts&... parts) {
  std::string out;
  (AppendText(out, parts), ...);
  return out;
}
