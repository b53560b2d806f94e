// The painting colours the tools paint with and the colour widgets edit.
// Each is a shared colour object: the colour marker's swap exchanges the
// references, and holders of a reference see later edits.
#pragma once

#include <cstdint>

#include "foundation/color.h"

extern TColorRef PrimaryColor;      // black, opaque
extern TColorRef SecondaryColor;    // white, opaque
extern TColorRef SplinesFillColor;  // 255, 255, 200, opaque: fill of new splines
extern TColorRef TextColor;         // black, opaque: newly typed text

// The user event emitted when a tool changed PrimaryColor (the eye dropper's
// pick), so the colour displays refresh; the GUI base module allocates it.
extern int32_t EventColorChanged;

// Makes the painting colours once; later calls keep them.
void InitPaintingColors();
