/*
 * Checks the conversions between packed colour words, byte channels and float channels, and the
 * drawing state that a colour sets and restores. RGBA words are compared as bytes in memory
 * through BytesOf and WordOf, while ARGB words are compared as numbers, with alpha in the top
 * byte. Exact values matter throughout, since the conversions truncate instead of rounding.
 */
#include "foundation/color.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "platform/canvas_painter.h"

namespace {

// The packed word as it lies in memory.
std::array<uint8_t, 4> BytesOf(int32_t word) {
  std::array<uint8_t, 4> b;
  std::memcpy(b.data(), &word, 4);
  return b;
}

int32_t WordOf(std::array<uint8_t, 4> b) {
  int32_t w;
  std::memcpy(&w, b.data(), 4);
  return w;
}

}  // namespace

TEST(Color, RGBAWordLiesInMemoryAsRGBA) {
  // 0.5 * 255 is 127.5, which becomes 127.
  TColor c = TColor::Create(255, 0, 0, 0.5f);
  EXPECT_EQ(c.A, 127);  // truncated, not rounded
  EXPECT_EQ(BytesOf(c.RGBA), (std::array<uint8_t, 4>{255, 0, 0, 127}));
  c.Set(1, 2, 3, 1.0f);
  EXPECT_EQ(BytesOf(c.RGBA), (std::array<uint8_t, 4>{1, 2, 3, 255}));
}

TEST(Color, CreateFromRGBAReadsTheBytesInMemoryOrder) {
  TColor c = TColor::CreateFromRGBA(WordOf({64, 128, 255, 128}));
  EXPECT_EQ(c.R, 64);
  EXPECT_EQ(c.G, 128);
  EXPECT_EQ(c.B, 255);
  EXPECT_EQ(c.A, 128);
  EXPECT_FLOAT_EQ(c.alpha, 128 / 255.0f);
  EXPECT_EQ(c.RGBA, c.MakeRGBA());
  TColor other = TColor::Create(9, 9, 9, 1.0f);
  EXPECT_EQ(other.MakeFromRGBA(c.RGBA).RGBA, c.RGBA);
  EXPECT_EQ(other.R, 9);  // receiver untouched
}

TEST(Color, EveryOpacityByteSurvivesTheFloatRoundTrip) {
  // The byte a is held as the float a / 255 and turned back by truncation, so a quotient a hair
  // too small would lose a step. Only some values could show that, hence all 256 are tried.
  for (int a = 0; a < 256; ++a) {
    TColor c = TColor::CreateFromRGBA(WordOf({1, 2, 3, uint8_t(a)}));
    EXPECT_EQ(c.MakeRGBA(), c.RGBA) << a;
  }
}

TEST(Color, OpaqueSetRGBAKeepsTheGivenWord) {
  TColor c;
  const int32_t word = WordOf({10, 20, 30, 0});
  // The second argument forces the colour opaque: A and alpha become full while the stored word
  // keeps its opacity byte of 0.
  c.SetRGBA(word, 1);
  EXPECT_EQ(c.RGBA, word);
  EXPECT_EQ(c.A, 255);
  EXPECT_EQ(c.alpha, 1.0f);
}

TEST(Color, FreshColourAndCopy) {
  TColor fresh;
  // A fresh colour has alpha 1 although A and the packed word are 0; the three agree only once a
  // colour is set.
  EXPECT_EQ(fresh.alpha, 1.0f);
  EXPECT_EQ(fresh.A, 0);
  EXPECT_EQ(fresh.RGBA, 0);
  TColor c = TColor::Create(1, 2, 3, 0.25f);
  // The id does not travel with a copy, which starts at 0.
  c.id = 7;
  TColor d = c.Copy();
  EXPECT_EQ(d.id, 0);
  EXPECT_EQ(d.RGBA, c.RGBA);
  EXPECT_EQ(d.A, c.A);
}

TEST(ColorRGB, ToHSVTable) {
  struct Case {
    float r, g, b;
    float h, s, v;
  };
  // In the clamped row red is the largest channel, so the hue is 60 * (0 - 0.5) / 1 = -30, which
  // wraps to 330.
  const Case cases[] = {
      {0.5f, 0.5f, 0.5f, 0, 0, 0.5f},  // grey: hue 0
      {0, 0, 0, 0, 0, 0},              // black
      {1.2f, -0.3f, 0.5f, 330, 1, 1},  // clamped to (1, 0, 0.5)
      {0, 1, 0, 120, 1, 1},
      {0, 0, 1, 240, 1, 1},
      {1, 0, 1, 300, 1, 1},
  };
  for (const Case& c : cases) {
    TColorRGB rgb;
    rgb.r = c.r, rgb.g = c.g, rgb.b = c.b, rgb.a = 0.3f;
    TColorHSV hsv = rgb.toHSV();
    EXPECT_FLOAT_EQ(hsv.h, c.h) << c.r << " " << c.g << " " << c.b;
    EXPECT_FLOAT_EQ(hsv.s, c.s);
    EXPECT_FLOAT_EQ(hsv.v, c.v);
    EXPECT_EQ(hsv.a, 0.3f);
  }
}

TEST(ColorRGB, ARGBWordsClampAndTruncate) {
  TColorRGB c;
  // 1.2 clamps to 0xFF, -0.3 to 0, and 0.999 * 255 = 254.7 truncates to 0xFE.
  c.r = 1.2f, c.g = -0.3f, c.b = 0.999f, c.a = 1.0f;
  EXPECT_EQ(static_cast<uint32_t>(c.toARGB()), 0xFFFF00FEu);
  // With 0 as second argument the alpha byte 0x80 is ignored and the colour is opaque; with 1 it
  // is read.
  TColorRGB back = TColorRGB::fromARGB(static_cast<int32_t>(0x80FF4020u), 0);
  EXPECT_FLOAT_EQ(back.r, 1.0f);
  EXPECT_FLOAT_EQ(back.g, 0x40 / 255.0f);
  EXPECT_FLOAT_EQ(back.b, 0x20 / 255.0f);
  EXPECT_EQ(back.a, 1.0f);
  EXPECT_FLOAT_EQ(TColorRGB::fromARGB(static_cast<int32_t>(0x80FF4020u), 1).a, 0x80 / 255.0f);
  // In this word order red is the lowest byte, so 0xFF there gives full red.
  TColorRGB bgr = TColorRGB::fromBGR(static_cast<int32_t>(0x7F0000FFu));
  EXPECT_EQ(bgr.r, 1.0f);
  EXPECT_EQ(bgr.b, 0.0f);
}

TEST(ColorHSV, OutOfRangeHueConvertsAsRed) {
  // Hues outside the circle are not wrapped: -10 gives pure red, not the colour at 350. The alpha
  // is left unset, so the expected 0xFF also pins the default.
  for (float h : {360.0f, -10.0f}) {
    TColorHSV hsv;
    hsv.h = h, hsv.s = 1, hsv.v = 1;
    EXPECT_EQ(static_cast<uint32_t>(hsv.toARGB()), 0xFFFF0000u) << h;
  }
}

TEST(ColorHSV, RoundTripOfPrimaryAndMixedColours) {
  for (uint32_t argb : {0xFF00FF00u, 0xFF0000FFu, 0x80FFFF00u, 0xFF336699u, 0xFFFFFFFFu}) {
    TColorHSV hsv = TColorHSV::fromARGB(static_cast<int32_t>(argb));
    const uint32_t back = static_cast<uint32_t>(hsv.toARGB());
    // Truncation may lose one step per channel, never more.
    for (int shift = 0; shift < 32; shift += 8) {
      // The shift of 24 covers alpha as well, which the 0x80 word tests with a partial value.
      const int want = (argb >> shift) & 0xFF, got = (back >> shift) & 0xFF;
      EXPECT_LE(want - got, 1) << std::hex << argb;
      EXPECT_GE(want - got, 0) << std::hex << argb;
    }
  }
}

TEST(Color, ApplySetsTheDrawingColourAndRestoreGoesBackToWhite) {
  SetGraphics(nullptr);
  SetDrawAlpha(0.25f);
  const TColor c = TColor::Create(10, 20, 30, 0.5f);
  c.ApplyNoAlpha();
  int r = 0, g = 0, b = 0;
  GetDrawColor(r, g, b);
  EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{10, 20, 30}));
  EXPECT_EQ(GetDrawAlpha(), 0.25f);
  // The drawing alpha is the colour's alpha times the argument: 0.5 * 0.5 = 0.25, the value
  // already set. The next call, 1 * 0.75, shows that it is really written.
  c.Apply(0.5f);
  EXPECT_EQ(GetDrawAlpha(), 0.25f);
  TColor::Create(1, 2, 3, 1.0f).Apply(0.75f);
  EXPECT_EQ(GetDrawAlpha(), 0.75f);
  c.Restore();
  GetDrawColor(r, g, b);
  EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(GetDrawAlpha(), 1.0f);
}
