// The tools' hooks: what the tool engines must ask of the folders above them.
// The vector module installs them; until then each answers harmlessly.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/geometry.h"
#include "foundation/hook.h"

class TSuperPanel;

// One visible perspective guide of a panel, as the direction constraint's
// third mode reads it: its vanishing points in view coordinates, how many it
// uses (1 to 3) and its angle in degrees.
struct TPerspectiveDirections {
  int32_t VP = 1;
  double angle = 0;
  TXYFloatPosition VPLeft, VPRight, VPVertical;
};

// The visible perspective guides of the panel's first perspectives group;
// none by default.
extern std::function<std::vector<TPerspectiveDirections>(TSuperPanel* panel)> PanelPerspectivesHook;

// This folder's hook table (registered by InitToolsModule).
std::vector<THookState> ToolsHooks();
// Every hook back to its default.
void ResetToolsHooks();
