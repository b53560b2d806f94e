// Colour adjustments of the hue/saturation/lightness and brightness/contrast
// dialogs, and the two-colour linear and radial gradients of the gradient
// tool.
// Adjustments: RGBA 8888 straight alpha in, RGBA out, through an A8 mask
// (255 = fully adjusted, 0 = unchanged); source, destination and mask have
// the same size (checked; a mismatch raises a TRuntimeError naming the
// function). All arithmetic is integer with x/255 as rnd(t) = (t + (t >> 8) +
// 1) >> 8 on signed values (flooring shift) and truncating divisions; only
// the contrast product is real (single precision). The previews adjust the
// top-left pixel of each n x n block and fill the block with it.
// Gradients: RGBA (packed colours, red in the low byte) or A8 (levels), laid
// over the pixmap in place; the first point gets colourB, the second colourA.
#pragma once

#include <cstdint>

#include "platform/pixmap.h"

void AdjustPixmapHSL(const TPixmapRef& src, const TPixmapRef& dst, int32_t hueShift,
                     int32_t saturation, int32_t lightness, const TPixmapRef& mask);
void AdjustPixmapHSLPreview(const TPixmapRef& src, const TPixmapRef& dst, int32_t hueShift,
                            int32_t saturation, int32_t lightness, const TPixmapRef& mask,
                            int32_t blockSize);
void AdjustPixmapBrightnessContrast(const TPixmapRef& src, const TPixmapRef& dst,
                                    int32_t brightness, float contrast, const TPixmapRef& mask);
void AdjustPixmapBrightnessContrastPreview(const TPixmapRef& src, const TPixmapRef& dst,
                                           int32_t brightness, float contrast,
                                           const TPixmapRef& mask, int32_t blockSize);

void PixmapLinearGradient(const TPixmapRef& pixmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                          uint32_t colourA, uint32_t colourB);
void PixmapRadialGradient(const TPixmapRef& pixmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                          uint32_t colourA, uint32_t colourB);

// The full passes the layers call; they raise a TRuntimeError until
// InitRasterTransforms installs AdjustPixmapHSL and
// AdjustPixmapBrightnessContrast.
using TAdjustHSLFunc = void (*)(const TPixmapRef& src, const TPixmapRef& dst, int32_t hueShift,
                                int32_t saturation, int32_t lightness, const TPixmapRef& mask);
using TAdjustBrightnessContrastFunc = void (*)(const TPixmapRef& src, const TPixmapRef& dst,
                                               int32_t brightness, float contrast,
                                               const TPixmapRef& mask);
extern TAdjustHSLFunc AdjustHSLFunc;
extern TAdjustBrightnessContrastFunc AdjustBrightnessContrastFunc;
