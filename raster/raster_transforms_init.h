// Installs the start-up forms of the raster engine's transform objects and
// function globals: RGBATransform (double precision), RGBATransformFP (the
// panel's fixed-point nearest scale), AlphaTransform (16.16 fixed-point
// kernels), the box-halving kernels behind HalveRGBAPixmapFunc and
// HalveApixmapFunc, and the colour adjustments behind AdjustHSLFunc and
// AdjustBrightnessContrastFunc. Start-up and test fixtures call it; a second
// call does nothing.
#pragma once

void InitRasterTransforms();
