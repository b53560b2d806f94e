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

// Integer arithmetic, divisions truncating: hue 0..359, saturation and
// lightness 0..255. A grey leaves the hue output untouched.
void RGBtoHSL(int32_t r, int32_t g, int32_t b, int32_t& hue, int32_t& saturation,
              int32_t& lightness);
// The inverse, for hue 0..359 and saturation, lightness 0..255.
void HSLtoRGB(int32_t hue, int32_t saturation, int32_t lightness, int32_t& r, int32_t& g,
              int32_t& b);
