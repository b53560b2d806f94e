// The framed gradient both kinds of colour picker show: a frame panel,
// disabled so clicks reach the active area under it, and the colour box two
// pixels inside it.
#pragma once

#include <cstdint>

#include "platform/gadgets.h"

void MakeFramedColorBox(TGadget* area, int32_t x, int32_t y, int32_t w, int32_t h,
                        TGadgetRef& frame, TGadgetRef& box);
// The gradient in the box, its two-pixel frame around it.
void ShowFramedGradient(const TGadgetRef& frame, const TGadgetRef& box, const TPixmapRef& gradient);
