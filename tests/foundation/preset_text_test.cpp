// Preset text helpers: the lenient integer reader, safe file names and the
// six-digit colour texts of preset files.
#include "foundation/preset_text.h"

#include <gtest/gtest.h>

#include "foundation/color.h"
#include "foundation/color_text.h"

TEST(PresetText, LenientIntegers) {
  struct TCase {
    const char* text;
    int32_t value;
  } cases[] = {{"12abc", 12},
               {"", 0},
               {"-3", -3},
               {"  +7", 7},
               {"$ff", 255},
               {"%101", 5},
               {"$FF0080FF", -16744193},
               {"abc", 0},
               {"99999999999", INT32_MAX},
               {"-99999999999", INT32_MIN},
               {"$1FFFFFFFF", -1},
               {"-$10", -16}};
  for (const auto& c : cases) EXPECT_EQ(TextToInt(c.text), c.value) << c.text;
}

TEST(PresetText, SafeFileNames) {
  EXPECT_EQ(SafeFileName("../../etc/passwd"), "etcpasswd");
  EXPECT_EQ(SafeFileName("a/b\\c"), "abc");
  EXPECT_EQ(SafeFileName(".."), "noName");
  EXPECT_EQ(SafeFileName("size 1000x1500"), "size 1000x1500");
}

TEST(ColorText, HexRoundTrip) {
  TColor c = TColor::Create(0x99, 0x66, 0x33, 0.0f);
  EXPECT_EQ(ColorToHexRGB(c.RGBA), "996633");
  EXPECT_EQ(HexRGBToColor("996633"), static_cast<int32_t>(0xFF336699u));
  EXPECT_EQ(HexRGBToColor("ff8000"), HexRGBToColor("FF8000"));
  EXPECT_EQ(HexRGBToColor("FF800"), 0);
  EXPECT_EQ(HexRGBToColor("FF80000"), 0);
  // A pair that is not hexadecimal ends the number: "$FF" + "zz..." = 255.
  EXPECT_EQ(HexRGBToColor("0000zz"), 255);
}
