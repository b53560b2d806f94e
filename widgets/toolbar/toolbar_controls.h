// The pieces every toolbar section is built from: 24-pixel image buttons
// cut from an icon strip over the shared hover and pressed backgrounds, the
// vertical spacer between groups of controls, and showing or hiding a
// gadget only when that changes something.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gadgets.h"
#include "platform/pixmap.h"

// The row every control of a section sits on.
inline constexpr int32_t ToolbarRowY = 3;
inline constexpr int32_t ToolbarButtonSize = 24;

// An image button at (x, ToolbarRowY) of the section's panel showing cell
// `cell` of the strip; the section is its owner.
TGadgetRef MakeToolbarButton(const TPixmapRef& strip, int32_t cell, int32_t x, TGadget* panel,
                             const TObjectRef& section, const std::string& tooltip);
// A 2 x 26 panel showing "i_vertical_spacer.png" at (x, ToolbarRowY).
TGadgetRef MakeToolbarSpacer(int32_t x, TGadget* panel);
// Shows or hides the gadget when its visibility differs; null does nothing.
void SetShown(TGadget* gadget, bool shown);
