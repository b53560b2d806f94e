// Layer blend modes: every mode is one row of BlendModeTable (id as stored in
// files, name shown to the user, PSD key, and its two kernels). The mode list,
// the PSD mapping and the tests iterate the table, so a mode with a row is
// tested and shown.
//
// Kernel contract: straight-alpha RGBA 8888 runs (bytes R, G, B, A), one
// coverage byte per pixel, all three runs of `count` pixels walked in step;
// the destination is written in place. x/255 is rnd(t) = Div255Signed(t)
// (flooring shift, so negative differences round down); divisions truncate
// toward zero. The opaque kernels never write the destination alpha; the
// transparent ones composite alpha and bake in the destination opacity.
#pragma once

#include <cstdint>

using TBlendOpaqueKernel = void (*)(const uint8_t* coverage, uint8_t* destination,
                                    const uint8_t* source, int32_t count);
using TBlendTransparentKernel = void (*)(const uint8_t* coverage, uint8_t* destination,
                                         const uint8_t* source, int32_t count,
                                         double destinationOpacity);

struct TBlendMode {
  int32_t id;
  const char* name;
  const char* psdKey;  // 4 characters
  TBlendOpaqueKernel opaque;
  TBlendTransparentKernel transparent;
};

enum : int32_t {
  BLEND_NORMAL = 0,
  BLEND_MULTIPLY = 1,
  BLEND_LINEAR_BURN = 3,
  BLEND_LINEAR_DODGE = 4,
  BLEND_SCREEN = 6,
  BLEND_OVERLAY = 7,
  BLEND_COLOR = 8,
  BLEND_HUE = 9,
  BLEND_DARKEN = 10,
  BLEND_LIGHTEN = 11,
};

constexpr int BlendModeCount = 10;

// In the order the mode list shows them.
extern const TBlendMode BlendModeTable[BlendModeCount];

// The row of a mode id, or null for an id that selects no kernel (2, 5 and
// anything outside 0..11).
const TBlendMode* FindBlendMode(int32_t id);

// The blended colour of the color (8) or hue (9) mode for a destination and a
// source colour, each channel clipped into 0..255 the integer way.
void BlendColorOrHue(int32_t mode, const int32_t destination[3], const int32_t source[3],
                     int32_t result[3]);

// The kernels run the highest form up to the processor level in force
// (raster/cpu_level.h): the portable loops, SSE2 or AVX2; all give the same
// bytes.

// (77 R + 151 G + 28 B) >> 8.
inline int32_t BlendLum(int32_t r, int32_t g, int32_t b) {
  return (77 * r + 151 * g + 28 * b) >> 8;
}
