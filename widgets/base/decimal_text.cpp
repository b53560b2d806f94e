/*
 * Parses a whole number in one pass, summing in 64 bits and narrowing to int32 at the end.
 */
#include "widgets/base/decimal_text.h"

#include <climits>

int32_t DecimalTextToInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) i++;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++) {
    value = value * 10 + (text[i] - '0');
    // One past INT32_MAX is kept so that "-2147483648" still comes out as INT32_MIN; the cap also
    // stops a long run of digits from overflowing int64.
    if (value > int64_t(INT32_MAX) + 1) value = int64_t(INT32_MAX) + 1;  // saturated
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}
