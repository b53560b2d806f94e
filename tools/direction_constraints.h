// Direction constraints and mirror drawing, shared by the brush engine and
// the spline editor: the allowed directions of a straight line from its
// start (mode 1 horizontal and vertical, 2 every AngleConstraintStep
// degrees, 3 toward the active panel's vanishing points), the guides drawn
// for them, and the reflection of stroke samples about the mirror line. No
// control switches a mode or mirror drawing on; Ctrl held during a straight
// line forces the constraint for that step, which lets the line follow the
// pen freely while the mode is 0.
#pragma once

#include <cstdint>
#include <vector>

#include "brushes/brush_point.h"

class TBaseBitmapLayer;

extern int32_t DirectionConstraintMode;    // 0 off, 1, 2, 3 (never set)
extern int32_t AngleConstraintStep;        // degrees, 5..90, 45 by default
extern int32_t DirectionConstraintForced;  // 1 for a logic step while Ctrl forces it

// Empties ConstraintDirectionPoints and fills it for a start (x, y) in pixels
// of the layer. Returns 0.
int32_t MakeDirectionConstraintPoints(double x, double y, TBaseBitmapLayer* layer);
// The guides through a point in pixels of the layer, clipped to the active
// panel's tile grid, in the primary colour (black when it is transparent) at
// alpha 0.3. Nothing without an active panel or a board.
void DrawDirectionConstraintGuides(double x, double y, const TBaseBitmapLayer& layer);

// The sample reflected about the mirror line's two end markers (a copy; a
// line whose ends coincide reflects nothing).
TBrushPointRef MirrorBrushPoint(const TBrushPoint& point);
std::vector<TBrushPointRef> MirrorBrushPoints(const std::vector<TBrushPointRef>& points);
