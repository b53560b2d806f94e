// Colour-mixing strokes: the brush carries paint (one float 0..1 per channel
// and dab pixel, in dab coordinates) that is pulled toward the brush colour
// and the canvas at every dab and is what the dab deposits. The operations
// are members of the overlap compositor (SetDabColors,
// DrawBlendedStroke_AlphaMax / _AlphaAdd, in color_mixing_stroke.cpp).
#pragma once

#include "raster/stroke_compositor.h"

// The program's carried paint, sized by start-up so every dab fits.
extern TStrokeMixArray StrokeMixRed;
extern TStrokeMixArray StrokeMixGreen;
extern TStrokeMixArray StrokeMixBlue;
