// RGB <-> hue/saturation/brightness in single precision, shared by the colour
// pickers and the raster engine's colour operations, and the integer RGB <->
// hue/saturation/lightness pair of the HSL adjustment. A grey leaves the hue
// output as it was, so callers start their hue variable at 0.
#pragma once

#include <cstdint>

// r, g, b 0..255 in; hue 0..360 degrees, saturation and brightness 0..1 out.
void RGBtoHSB(int32_t r, int32_t g, int32_t b, float& hue, float& saturation, float& brightness);

// The inverse; each channel truncated to 0..255. A hue outside 0..360 leaves
// the outputs untouched.
void HSBtoRGB(float hue, float saturation, float brightness, int32_t& r, int32_t& g, int32_t& b);

// The colour of a hue already cut into its sector (0..6: hue / 60 rounded
// down) and the fraction within it, as HSBtoRGB computes it: gradients cut a
// hue once for a whole row or column of pixels.
inline void HSBSectorToRGB(int32_t sector, float fraction, float saturation, float brightness,
                           int32_t& r, int32_t& g, int32_t& b) {
  const float p = brightness * (1 - saturation);
  const float q = brightness * (1 - saturation * fraction);
  const float t = brightness * (1 - saturation * (1 - fraction));
  float R, G, B;
  switch (sector) {
    case 1:
      R = q, G = brightness, B = p;
      break;
    case 2:
      R = p, G = brightness, B = t;
      break;
    case 3:
      R = p, G = q, B = brightness;
      break;
    case 4:
      R = t, G = p, B = brightness;
      break;
    case 5:
      R = brightness, G = p, B = q;
      break;
    default:  // 0 and 6
      R = brightness, G = t, B = p;
      break;
  }
  r = static_cast<int32_t>(R * 255);
  g = static_cast<int32_t>(G * 255);
  b = static_cast<int32_t>(B * 255);
}

// Integer arithmetic, divisions truncating: hue 0..359, saturation and
// lightness 0..255. A grey leaves the hue output untouched.
void RGBtoHSL(int32_t r, int32_t g, int32_t b, int32_t& hue, int32_t& saturation,
              int32_t& lightness);
// The inverse, for hue 0..359 and saturation, lightness 0..255.
void HSLtoRGB(int32_t hue, int32_t saturation, int32_t lightness, int32_t& r, int32_t& g,
              int32_t& b);
