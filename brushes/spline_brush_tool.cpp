#include "brushes/spline_brush_tool.h"

std::shared_ptr<TSuperBrushTool> SplineBrushTool;
std::shared_ptr<TSuperBrushTool> BorderSplineBrushTool;
std::shared_ptr<TSuperBrushTool> PixelBrushTool;
