// The pens the application makes at start-up besides the user's brushes:
// SplineBrushTool, the pen the splines are stroked with (strokes test for it
// by identity; the spline toolboxes switch it between the splines layers'
// pen and the panel frames' pen), BorderSplineBrushTool, the frames' pen, and
// PixelBrushTool, a one-pixel pen for outlines drawn into pixmaps.
#pragma once

#include <memory>

#include "brushes/tool_settings.h"

extern std::shared_ptr<TSuperBrushTool> SplineBrushTool;
extern std::shared_ptr<TSuperBrushTool> BorderSplineBrushTool;
extern std::shared_ptr<TSuperBrushTool> PixelBrushTool;
