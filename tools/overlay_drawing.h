// Canvas overlays of the tools, mirrored about the view centre while the
// view is flipped so they stay on what they mark.
#pragma once

#include "platform/canvas_painter.h"

void OverlayLine(double x1, double y1, double x2, double y2);
void OverlayOval(double x, double y, double w, double h);
void OverlayPlot(double x, double y);
void OverlayImage(const TImageRef& image, double x, double y, int frame = 0);
