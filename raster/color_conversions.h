// RGB <-> hue/saturation/brightness in single precision, shared by the colour
// pickers and the raster engine's colour operations. A grey leaves the hue
// output as it was, so callers start their hue variable at 0.
#pragma once

#include <cstdint>

// r, g, b 0..255 in; hue 0..360 degrees, saturation and brightness 0..1 out.
void RGBtoHSB(int32_t r, int32_t g, int32_t b, float& hue, float& saturation, float& brightness);

// The inverse; each channel truncated to 0..255. A hue outside 0..360 leaves
// the outputs untouched.
void HSBtoRGB(float hue, float saturation, float brightness, int32_t& r, int32_t& g, int32_t& b);
