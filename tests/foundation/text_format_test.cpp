#include "foundation/text_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <locale>

TEST(TextFormat, FloatToTextTable) {
  struct Case {
    float x;
    int32_t decimals, width, trim;
    const char* text;
  };
  const Case cases[] = {
      {3.14159f, 2, -1, 0, "3.14"},    {3.14159f, 0, -1, 0, "3"},
      {2.5f, 3, -1, 1, "2.5"},         {7.0f, 0, 3, 0, "007"},
      {0.5f, 9, -1, 0, "0.500000000"}, {0.5f, 12, -1, 0, "0.500000000   "},  // past the end: blanks
      {2.0f, 3, -1, 1, "2"},           {-1.99f, 1, -1, 0, "-1.9"},           // cut, not rounded
      {1e10f, 2, -1, 0, "1.00"},  // exponent form: the digits after the point
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FloatToText(c.x, c.decimals, c.width, c.trim), c.text) << c.x;
  }
}

TEST(TextFormat, SignificantTextMatchesPrintfInTheCLocale) {
  const double values[] = {0.0,   0.5,    -0.5,        1.0,     3.14159265358979,
                           1e-5,  1.5e-4, 123456789.0, 1e10,    -2.5e-300,
                           1e300, 100.0,  0.1,         99999.95};
  for (double v : values) {
    for (int precision : {1, 6, 9, 17}) {
      char want[64];
      std::snprintf(want, sizeof(want), "%#.*g", precision, v);
      EXPECT_EQ(SignificantText(v, precision), want) << v << " " << precision;
    }
  }
  // Rounding that carries into a new exponent keeps all nine digits, as C
  // requires (one C library prints "1.e+09" here).
  EXPECT_EQ(SignificantText(999999999.6, 9), "1.00000000e+09");
}

TEST(TextFormat, TextToIntReadsSettingsValues) {
  struct Case {
    const char* text;
    int32_t value;
  };
  const Case cases[] = {{"42", 42},
                        {"  -17x", -17},
                        {"+5", 5},
                        {"$ff", 255},
                        {"%101", 5},
                        {"-$10", -16},
                        {"abc", 0},
                        {"", 0},
                        {"12.9", 12},
                        {"$", 0},
                        // Decimal values saturate; "$" and "%" ones wrap to 32 bits.
                        {"4294967297", INT32_MAX},
                        {"-99999999999", INT32_MIN},
                        {"2147483647", INT32_MAX},
                        {"-2147483648", INT32_MIN},
                        {"$FF0000FF", -16776961},
                        {"$1FFFFFFFF", -1},
                        {"%100000000000000000000000000000001", 1}};
  for (const Case& c : cases) EXPECT_EQ(TextToInt(c.text), c.value) << c.text;
}

TEST(TextFormat, TextToDoubleTable) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {{"0.5", 0.5}, {"  -2.25e1 rest", -22.5},
                        {"+.5", 0.5}, {"1,5", 1.0},
                        {"x", 0.0},   {"", 0.0},
                        {"+-1", 0.0}, {"1e-400", 0.0}};
  for (const Case& c : cases) EXPECT_EQ(TextToDouble(c.text), c.value) << c.text;
  EXPECT_TRUE(std::isinf(TextToDouble("1e400")));
}

namespace {

// A decimal comma for C++ streams, for machines without a comma locale.
struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

void ExpectLocaleFreeNumbers() {
  EXPECT_EQ(FloatToText(0.5f, 3, -1, 0), "0.500");
  EXPECT_EQ(FloatString(0.5f), "0.500000000");
  EXPECT_EQ(DoubleString(0.25), "0.25000000000000000");
  EXPECT_EQ(ComposeText("x=", 1.5f, " n=", 3), "x=1.50000000 n=3");
  EXPECT_EQ(TextToDouble("0.5"), 0.5);
  EXPECT_EQ(TextToDouble("0,5"), 0.0);
}

}  // namespace

TEST(TextFormat, NumbersIgnoreACommaStreamLocale) {
  const std::locale old = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
  ExpectLocaleFreeNumbers();
  std::locale::global(old);
}

TEST(TextFormat, NumbersIgnoreACommaCLocale) {
  const std::string old = std::setlocale(LC_NUMERIC, nullptr);
  bool comma = false;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
    if (std::setlocale(LC_NUMERIC, name) != nullptr) {
      comma = std::localeconv()->decimal_point[0] == ',';
      break;
    }
  }
  if (comma) ExpectLocaleFreeNumbers();
  std::setlocale(LC_NUMERIC, old.c_str());
  if (!comma) GTEST_SKIP() << "no de_DE or fr_FR locale installed";
}

TEST(TextFormat, PaddingAndEmptyText) {
  EXPECT_EQ(PadLeftZeros("7", 3), "007");
  EXPECT_EQ(PadLeftZeros("1234", 3), "1234");
  EXPECT_EQ(PadRight("ab", 5, "xy"), "abxyxy");
  EXPECT_EQ(PadRight("ab", 5, ""), "ab");  // an empty pad never loops
  EXPECT_EQ(EmptyText(), "");
}

TEST(TextFormat, CodeUnitsAndShiftEncoding) {
  const std::string text = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // A, e-acute, euro, emoji
  const std::vector<int32_t> codes = TextToCodes(text);
  EXPECT_EQ(codes, (std::vector<int32_t>{0x41, 0xE9, 0x20AC, 0xD83D, 0xDE00}));
  EXPECT_EQ(CodesToText(codes), text);
  EXPECT_EQ(TextToCodes("\xFF"), std::vector<int32_t>{0xFF});  // not UTF-8: kept as a unit
  EXPECT_EQ(CodesToText({0xD800}), "\xEF\xBF\xBD");            // lone surrogate
  EXPECT_EQ(ShiftEncodeText("ab", 3), (std::vector<int32_t>{'a' + 3, 'b' + 6}));
  EXPECT_EQ(ShiftDecodeCodes(ShiftEncodeText(text, 7), 7), text);
}
