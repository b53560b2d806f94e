// Blend entry points: compositing code reaches a layer's blend kernel only
// through BlendOpaqueFunc / BlendTransparentFunc. An entry point turns the
// source alpha, layer opacity, layer mask and paper texture into one coverage
// byte per pixel, then runs the mode's kernel over the whole tile as one run.
// Also the single-pixel blend that colour picking uses.
#pragma once

#include <cstdint>

#include "platform/pixmap.h"

// coverage (A8 scratch, its width x height is the run length), destination
// (RGBA, in place), destinationOpacity 0..1, source (RGBA), opacity 0..1,
// mask (A8 or null), texture (A8 or null), textureStrength 0..1, mode id.
using TBlendFunc = void (*)(const TPixmapRef& coverage, const TPixmapRef& destination,
                            double destinationOpacity, const TPixmapRef& source, double opacity,
                            const TPixmapRef& mask, const TPixmapRef& texture,
                            double textureStrength, int32_t mode);

// Stubs that raise a TRuntimeError until start-up installs the entry points.
extern TBlendFunc BlendOpaqueFunc;
extern TBlendFunc BlendTransparentFunc;

void BlendPixmapsOpaque(const TPixmapRef& coverage, const TPixmapRef& destination,
                        double destinationOpacity, const TPixmapRef& source, double opacity,
                        const TPixmapRef& mask, const TPixmapRef& texture, double textureStrength,
                        int32_t mode);
void BlendPixmapsTransparent(const TPixmapRef& coverage, const TPixmapRef& destination,
                             double destinationOpacity, const TPixmapRef& source, double opacity,
                             const TPixmapRef& mask, const TPixmapRef& texture,
                             double textureStrength, int32_t mode);

// Coverage of `count` pixels: source alpha scaled by the opacity byte, then by
// 255 - mask, then lowered by rnd(strength x texture). mask and texture may
// be null.
void BuildBlendCoverage(uint8_t* coverage, const uint8_t* source, int32_t opacityByte,
                        const uint8_t* mask, const uint8_t* texture, int32_t strengthByte,
                        int32_t count);
void CoverageFromAlpha(uint8_t* coverage, const uint8_t* source, int32_t count);
void CoverageFromAlphaScaled(uint8_t* coverage, const uint8_t* source, int32_t opacityByte,
                             int32_t count);
void CoverageTimesInverseMask(uint8_t* coverage, const uint8_t* mask, int32_t count);
void SubtractMaskFromCoverage(uint8_t* coverage, const uint8_t* mask, int32_t strengthByte,
                              int32_t count);

// 1 for the ids that have a kernel, else 0 (a loaded layer then gets 0).
int32_t IsBlendModeSupported(int32_t mode);

// Blends one source pixel (Rs, Gs, Bs, As at `opacity`) onto the accumulated
// pixel (R, G, B, A at `destinationOpacity`), in place. A result with alpha 0
// from the real-valued modes is a clean (0, 0, 0, 0).
void BlendPixelRGBA(int32_t& R, int32_t& G, int32_t& B, int32_t& A, double destinationOpacity,
                    int32_t Rs, int32_t Gs, int32_t Bs, int32_t As, double opacity, int32_t mode);
