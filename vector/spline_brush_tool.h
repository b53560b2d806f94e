// SplineBrushTool: the pen settings the splines are stroked with. The spline
// subsystem makes it; strokes test for it by identity.
#pragma once

#include <memory>

#include "tools/tool_settings.h"

extern std::shared_ptr<TSuperBrushTool> SplineBrushTool;
