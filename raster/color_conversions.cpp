/*
 * Converts colours between RGB and two hue-based forms, one in floats and one in integers. Towards
 * hue, the largest channel picks a base of 0, 120 or 240 degrees and the difference of the other
 * two gives the offset from it; the way back finds the hue's place on the circle and blends
 * between a low and a high level. The functions keep no state.
 */
#include "raster/color_conversions.h"

#include <algorithm>
#include <cmath>

void RGBtoHSB(int32_t r, int32_t g, int32_t b, float& hue, float& saturation, float& brightness) {
  const float R = r / 255.0f, G = g / 255.0f, B = b / 255.0f;
  const float max = std::max({R, G, B}), min = std::min({R, G, B});
  const float d = max - min;
  if (max == R) {
    // A grey has d = 0 and falls past both branches, which leaves hue unset and avoids a division
    // by zero.
    if (G >= B && d != 0) {
      hue = 60 * (G - B) / d;
    } else if (G < B) {
      hue = 60 * (G - B) / d + 360;
    }
  } else if (max == G) {
    hue = 60 * (B - R) / d + 120;
  } else {
    hue = 60 * (R - G) / d + 240;
  }
  saturation = max == 0 ? 0.0f : 1 - min / max;
  brightness = max;
}

void HSBtoRGB(float hue, float saturation, float brightness, int32_t& r, int32_t& g, int32_t& b) {
  if (saturation == 0 || hue == -1) {
    r = g = b = static_cast<int32_t>(brightness * 255);
    return;
  }
  const float h = hue / 60;
  const float i = std::floor(h);
  if (!(i >= 0 && i <= 6)) return;  // also keeps the cast below defined for NaN
  HSBSectorToRGB(static_cast<int32_t>(i), h - i, saturation, brightness, r, g, b);
}

void RGBtoHSL(int32_t r, int32_t g, int32_t b, int32_t& hue, int32_t& saturation,
              int32_t& lightness) {
  const int32_t max = std::max({r, g, b}), min = std::min({r, g, b});
  lightness = (max + min) >> 1;
  if (max == min) {
    saturation = 0;
    return;
  }
  const int32_t d = max - min;
  // As max and min differ here, their sum lies within 1..509 and neither divisor can be 0.
  saturation = lightness < 128 ? d * 255 / (max + min) : d * 255 / (512 - max - min);
  if (r == max) {
    hue = (g - b) * 60 / d;
  } else if (g == max) {
    hue = (b - r) * 60 / d + 120;
  } else {
    hue = (r - g) * 60 / d + 240;
  }
  if (hue < 0) hue += 360;
}

namespace {

// One channel from its angle on the hue circle.
int32_t HueChannel(int32_t a, int32_t m1, int32_t m2) {
  // Rises up to 60, holds m2 to 180, falls until 240 and then stays at m1; a = 30 lies halfway
  // between the two levels.
  if (a < 60) return m1 + (m2 - m1) * a / 60;
  if (a < 180) return m2;
  if (a < 240) return m1 + (m2 - m1) * (240 - a) / 60;
  return m1;
}

}  // namespace

void HSLtoRGB(int32_t hue, int32_t saturation, int32_t lightness, int32_t& r, int32_t& g,
              int32_t& b) {
  if (saturation == 0) {
    r = g = b = lightness;
    return;
  }
  const int32_t m2 = lightness >= 128 ? saturation + lightness - saturation * lightness / 255
                                      : lightness * (saturation + 255) / 255;
  const int32_t m1 = 2 * lightness - m2;
  // Red runs 120 degrees ahead of green and blue 240. Hue 0 puts them at 120, 0 and 240, which
  // gives m2, m1, m1: a red.
  int32_t red = hue + 120, blue = hue + 240;
  if (red > 360) red -= 360;
  if (blue > 360) blue -= 360;
  r = HueChannel(red, m1, m2);
  g = HueChannel(hue, m1, m2);
  b = HueChannel(blue, m1, m2);
}
