// The spline pens: SplinesLayerBrushTool strokes the splines of splines
// layers, BorderSplineBrushTool the panel frames; SplineBrushTool is the one
// of the two the toolboxes made current. A spline dab takes its size and
// opacity from the spline's points, so both pens draw the same pixels.
// PixelBrushTool is a one-pixel pen for outlines drawn into pixmaps, made by
// the application at start-up.
#pragma once

#include <memory>

#include "brushes/tool_settings.h"

class TBrushData;

extern std::shared_ptr<TSuperBrushTool> SplineBrushTool;
extern std::shared_ptr<TSuperBrushTool> SplinesLayerBrushTool;
extern std::shared_ptr<TSuperBrushTool> BorderSplineBrushTool;

// 1 for either spline pen (and whatever SplineBrushTool names).
bool IsSplinePen(const TSuperBrushTool* tool);

// Run-once: both pens ("spline pen", size 5) with the round brush shape,
// SplineBrushTool the splines layers' pen. The shape is the brush sets'
// "_bran_round hardness 100" when one is loaded, else a built-in hard round
// dab.
void MakeSplinePens();
// The built-in hard round shape: one template dab, antialiased edge.
std::shared_ptr<TBrushData> MakeHardRoundBrushData();
extern std::shared_ptr<TSuperBrushTool> PixelBrushTool;

// Some tool other than `except` still draws with the shape: a preset, the
// current brush or eraser, a spline pen or the pixel pen. Its dabs must stay
// loaded then, and its image may not be deleted.
bool BrushShapeInUse(const TBrushData* shape, const TSuperBrushTool* except = nullptr);
