// SplineBrushTool: the pen settings the splines are stroked with. The
// splines' module makes it; strokes test for it by identity.
#pragma once

#include <memory>

#include "brushes/tool_settings.h"

extern std::shared_ptr<TSuperBrushTool> SplineBrushTool;
