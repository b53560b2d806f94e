// Singletons of the GUI base module that every panel reads: the user event
// ids, the small interface font and the blend-mode list of the layer panels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "brushes/painting_colors.h"
#include "platform/gadgets.h"

class TLayerElement;

// Allocated from the toolkit's user event range in this order.
extern int32_t EventRunLogic;  // "event run logic": skipped by the main loop
// "event color changed" is EventColorChanged, beside the painting colours.

// The start folder of every file and folder requester, set after each
// choice ("directory" in "current.txt"); the user's home folder at first.
extern std::string lastAccessedDirectory;

// A parameter change that needs the panel recomposed (a layers group's or a
// layer's opacity, blend, ...) is recomposed once, 350 ms after the last
// change: the element waiting for it and the time of the last change.
extern std::shared_ptr<TLayerElement> DeferredRefreshElement;
extern int64_t LastParameterChangeTime;

// The system font at 8 points (the presets and shortcuts lists).
extern TGuiFontRef SmallGuiFont;

// One entry of the layer panels' blend-mode combos: its text and the raster
// engine's mode number.
class TBlendModeHelper {
 public:
  std::string nameID;
  int32_t value = 0;
  static std::shared_ptr<TBlendModeHelper> Make(const std::string& nameID, int32_t value);
};
// Empty here; the application object fills it in menu order.
extern std::vector<std::shared_ptr<TBlendModeHelper>> BlendModes;
