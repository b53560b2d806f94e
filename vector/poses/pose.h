// TPose: a posable figure element, a skeleton of joints. The pose presets
// (PosePresets, from the user's poses folder) are the figures new poses are
// made from; CurrentPosePreset is the one chosen.
#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include "document/element_base.h"
#include "foundation/color.h"

class TPose : public TLayerElement {};
using TPoseRef = std::shared_ptr<TPose>;

extern std::list<TPoseRef> PosePresets;
extern TPoseRef CurrentPosePreset;
// The colour new poses are drawn in.
extern TColorRef PoseColor;

// Fills PosePresets from the poses folder: one preset per ".pos" file of
// the pose format (first int32 1001), named after the file; the first
// becomes CurrentPosePreset.
int32_t LoadPosePresets();
