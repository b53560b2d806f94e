#include "brushes/spline_brush_tool.h"

std::shared_ptr<TSuperBrushTool> SplineBrushTool;
