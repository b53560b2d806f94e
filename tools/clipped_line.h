// Guide lines: an infinite line through two points cut to a rectangle (the
// panel's tile grid on the canvas). The brush engine's and the spline
// editor's straight-line guides and the perspective guides draw with it.
#pragma once

#include <cstdint>

// The intersection of the line through (x1, y1), (x2, y2) with the line
// through (x3, y3), (x4, y4): 1, or 0 for parallel lines with x, y untouched.
int32_t IntersectLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4, double& x, double& y);

// The part of the infinite line through the two points inside the rectangle
// (rx, ry, rw, rh): the edges are tried in the order right, left, top,
// bottom, and the first two hits they accept are the ends (a line through a
// corner alone gives one point twice). False with fewer than two hits.
bool ClipLineToRect(double x1, double y1, double x2, double y2, double rx, double ry, double rw,
                    double rh, double& ax, double& ay, double& bx, double& by);

// Draws that part with the mirrored overlay line in the current colour and
// alpha; nothing with fewer than two hits. Returns 0.
int32_t DrawLineClippedToRect(double x1, double y1, double x2, double y2, double rx, double ry,
                              double rw, double rh);
