// Start-up of the compositing half of the raster engine: builds the stroke
// curves, readies the flood fill and installs the forms the program runs (the
// blend entry points behind BlendOpaqueFunc / BlendTransparentFunc, the
// PixmapsWriter and SameSizePixmapsWriter objects). Called by the
// application's start-up and by test fixtures; idempotent.
#pragma once

void InitRasterCompositing();
