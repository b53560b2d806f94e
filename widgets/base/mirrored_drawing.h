// Overlays drawn in screen space (tool markers, rulers, guides, splines,
// poses, frames) go through these instead of the canvas painter's plain calls:
// when the view is flipped they mirror their coordinates about the canvas
// centre by hand, as the view transform mirrors the board, so an overlay
// stays on what it marks. Colour, alpha, blend and line width are the
// painter's current ones. An image keeps its own orientation: only its
// position is mirrored (callers compensate where they need to).
#pragma once

#include "platform/canvas_painter.h"

// Flipped horizontally each x becomes 2 x ViewCenterX - x (vertically the
// same with y); the last pixel is drawn.
void MirroredDrawLine(float x1, float y1, float x2, float y2);
void MirroredPlot(float x, float y);
// A box mirrors as a whole: x becomes 2 x ViewCenterX - x - w.
void MirroredDrawOval(float x, float y, float w, float h);
void MirroredDrawRect(float x, float y, float w, float h);
// Only the handle's position is mirrored.
void MirroredDrawImage(const TImageRef& image, float x, float y, int frame);
// The four edges through MirroredDrawLine.
void MirroredDrawRectOutline(float x, float y, float w, float h);
