/*
 * Creates each transform object only where none is set, so one installed earlier survives, but
 * points the halving and colour-adjustment functions at their start-up kernels on every call,
 * replacing whatever they held.
 */
#include "raster/raster_transforms_init.h"

#include <memory>

#include "raster/alpha_transforms.h"
#include "raster/color_adjustments.h"
#include "raster/halving.h"
#include "raster/pixmap_transforms.h"

void InitRasterTransforms() {
  if (!RGBATransform) RGBATransform = std::make_shared<TPixmapTransform_RGBA_normal>();
  if (!RGBATransformFP) RGBATransformFP = std::make_shared<TPixmapTransform_RGBA_FP>();
  if (!AlphaTransform) AlphaTransform = std::make_shared<TcPixmapTransform_Alpha_FP>();
  HalveRGBAPixmapFunc = &HalveRGBAPixmapFast;
  HalveApixmapFunc = &HalveApixmapFast;
  AdjustHSLFunc = &AdjustPixmapHSL;
  AdjustBrightnessContrastFunc = &AdjustPixmapBrightnessContrast;
}
