// Colour-mixing strokes: the brush carries paint (one float 0..1 per channel
// and dab pixel, in dab coordinates) that is pulled toward the brush colour
// and the canvas at every dab and is what the dab deposits. The operations
// are members of the overlap compositor (SetDabColors,
// DrawBlendedStroke_AlphaMax / _AlphaAdd, in color_mixing_stroke.cpp).
#pragma once

#include "raster/stroke_compositor.h"

// The program's carried paint, sized by SizeStrokeMixArrays; until then the
// arrays are empty and the mixing operations refuse them with a runtime
// error instead of writing past them.
extern TStrokeMixArray StrokeMixRed;
extern TStrokeMixArray StrokeMixGreen;
extern TStrokeMixArray StrokeMixBlue;

// n + 2 rows of n + 2 zeros each, n = Int(BrushMaxSize x 1.5), so every dab
// fits. The arenas' set-up and the application object call it once the
// limits are known; the arrays already of that size are kept.
void SizeStrokeMixArrays();
