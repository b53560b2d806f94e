/*
 * Cuts an infinite line to a rectangle and draws what remains. DrawLineClippedToRect asks
 * ClipLineToRect for the two ends, which in turn intersects the line with each edge through
 * IntersectLines until two hits are accepted.
 */
#include "tools/clipped_line.h"

#include "document/view_state.h"

int32_t IntersectLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4, double& x, double& y) {
  // Each line is written as a*x + b*y = c and the pair is solved by Cramer's rule. The line
  // (0,0)-(10,10) and the vertical (4,0)-(4,5) give det = 50, x = 200 / 50 = 4 and y = 200 / 50 =
  // 4.
  const double a1 = y2 - y1, b1 = x1 - x2, c1 = b1 * y1 + a1 * x1;
  const double a2 = y4 - y3, b2 = x3 - x4, c2 = b2 * y3 + a2 * x3;
  const double det = a1 * b2 - a2 * b1;
  if (det == 0) return 0;
  x = (b2 * c1 - b1 * c2) / det;
  y = (a1 * c2 - a2 * c1) / det;
  return 1;
}

bool ClipLineToRect(double x1, double y1, double x2, double y2, double rx, double ry, double rw,
                    double rh, double& ax, double& ay, double& bx, double& by) {
  // The bounds are those the guides were always drawn with: the right edge
  // reaches one pixel further down, the bottom edge includes its ends.
  struct TEdge {
    double x3, y3, x4, y4;
    bool vertical;
    double low, high;
    bool closed;
  } edges[] = {
      {rx + rw, ry, rx + rw, ry + rh, true, ry, ry + rh + 1, false},
      {rx, ry, rx, ry + rh, true, ry, ry + rh, false},
      {rx, ry, rx + rw, ry, false, rx, rx + rw, false},
      {rx, ry + rh, rx + rw, ry + rh, false, rx, rx + rw, true},
  };
  int hits = 0;
  for (const TEdge& e : edges) {
    double x = 0, y = 0;
    if (!IntersectLines(x1, y1, x2, y2, e.x3, e.y3, e.x4, e.y4, x, y)) continue;
    // The edge was intersected as an infinite line, so the coordinate running along it decides
    // whether the hit lies on the edge itself.
    const double v = e.vertical ? y : x;
    const bool inside = e.closed ? e.low <= v && v <= e.high : e.low < v && v < e.high;
    if (!inside) continue;
    // A single hit already writes ax and ay although the result is false, so the ends count only
    // when the result is true.
    if (hits++ == 0) {
      ax = x;
      ay = y;
    } else {
      bx = x;
      by = y;
      return true;
    }
  }
  return false;
}

int32_t DrawLineClippedToRect(double x1, double y1, double x2, double y2, double rx, double ry,
                              double rw, double rh) {
  double ax = 0, ay = 0, bx = 0, by = 0;
  if (ClipLineToRect(x1, y1, x2, y2, rx, ry, rw, rh, ax, ay, bx, by))
    MirroredDrawLine(ax, ay, bx, by);
  return 0;
}
