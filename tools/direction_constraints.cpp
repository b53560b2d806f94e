/*
 * Works out the allowed directions of a straight line, draws them as guides, and reflects stroke
 * samples about the mirror ruler. The snapping list and the guides take their perspective
 * directions from the same helper, but the list is in layer pixels and the guides are in canvas
 * pixels, so each passes its own conversion. Both read the shared mode and step, which keeps the
 * drawn guides in line with the directions the pen snaps to in modes 2 and 3.
 */
#include "tools/direction_constraints.h"

#include <cmath>

#include "brushes/painting_colors.h"
#include "document/active_elements.h"
#include "document/base_bitmap_layer.h"
#include "platform/canvas_painter.h"
#include "tools/clipped_line.h"
#include "tools/constraint_direction_points.h"
#include "tools/degrees.h"
#include "tools/line_ruler.h"
#include "tools/tool_engine.h"
#include "tools/tools_hooks.h"

int32_t DirectionConstraintMode = 0;
int32_t AngleConstraintStep = 45;
int32_t DirectionConstraintForced = 0;

namespace {

// The three vanishing directions of a perspective seen from p: a point
// toward each, in the space `toSpace` brings the vanishing points into.
template <class ToSpace>
void VanishingDirections(const TPerspectiveDirections& v, double px, double py, ToSpace toSpace,
                         TXYFloatPosition (&d)[3]) {
  // The number of vanishing points decides which directions converge. The first one does in every
  // case; with VP 1 the other two, and with VP 2 the third, are parallel directions, given as a
  // point 200 away from p. At angle 0 those are (px + 200, py) and (px, py + 200).
  d[0] = toSpace(v.VPLeft);
  d[1] = v.VP == 1
             ? TXYFloatPosition(px + 200 * CosDegrees(v.angle), py + 200 * SinDegrees(v.angle))
             : toSpace(v.VPRight);
  d[2] = v.VP == 1 || v.VP == 2
             ? TXYFloatPosition(px + 200 * SinDegrees(v.angle), py + 200 * CosDegrees(v.angle))
             : toSpace(v.VPVertical);
}

}  // namespace

int32_t MakeDirectionConstraintPoints(double x, double y, TBaseBitmapLayer* layer) {
  std::vector<TPerspectiveConstraintPoint>& points = ConstraintDirectionPoints->Points;
  // Clearing first means that an early return leaves no directions, and GetPoint then returns the
  // pen position unchanged.
  points.clear();
  if (DirectionConstraintMode == 2) {
    // The lower limit of 1 keeps the loop from running forever on a step of 0. A step of 45 gives
    // 8 directions, the first toward (x, y + 200). A step of 50 also gives 8, with only 10 degrees
    // between the last one and the first.
    for (int32_t a = 0; a < 360; a += std::max(AngleConstraintStep, 1))
      points.emplace_back(x + 200 * SinDegrees(a), y + 200 * CosDegrees(a), -1);
  } else if (DirectionConstraintMode == 3 && ActivePanel && layer) {
    TSuperBoard* board = EditedBoard();
    if (!board || board->scale == 0) return 0;
    const double factor = layer->tileSizeFactor;
    // Canvas to layer pixels: with factor 2, scale 0.5 and the grid at 10, a vanishing point at x
    // = 110 becomes 2 * 100 / 0.5 = 400.
    auto toLayer = [&](const TXYFloatPosition& v) {
      return TXYFloatPosition(factor * (v.x - ActivePanel->xBitmapGrid) / board->scale,
                              factor * (v.y - ActivePanel->yBitmapGrid) / board->scale);
    };
    for (const TPerspectiveDirections& v : PanelPerspectivesHook(ActivePanel.get())) {
      TXYFloatPosition d[3];
      VanishingDirections(v, x, y, toLayer, d);
      for (int32_t kind = 0; kind < 3; kind++) {
        // Each direction goes in twice, toward the vanishing point and away from it, so a line may
        // be drawn either way. Both carry the same kind.
        points.emplace_back(x + (d[kind].x - x) * 10000, y + (d[kind].y - y) * 10000, kind);
        points.emplace_back(x - (d[kind].x - x) * 10000, y - (d[kind].y - y) * 10000, kind);
      }
    }
  }
  return 0;
}

void DrawDirectionConstraintGuides(double x, double y, const TBaseBitmapLayer& layer) {
  TSuperBoard* board = EditedBoard();
  if (!ActivePanel || !board || layer.tileSizeFactor == 0) return;
  const double scale = board->scale, factor = layer.tileSizeFactor;
  // The reverse of the conversion to layer pixels, measured from the grid's corner: 400 * 0.5 / 2
  // = 100.
  const double px = x * scale / factor, py = y * scale / factor;
  const double ox = ActivePanel->xBitmapGrid, oy = ActivePanel->yBitmapGrid;
  // Dividing by the factor turns the layer's tile size into panel pixels, and the scale turns
  // those into canvas pixels.
  const double rw = ActivePanel->nTilesX * (layer.tileSize / factor) * scale;
  const double rh = ActivePanel->nTilesY * (layer.tileSize / factor) * scale;
  if (PrimaryColor && PrimaryColor->A >= 1)
    SetDrawColor(PrimaryColor->R, PrimaryColor->G, PrimaryColor->B);
  else
    SetDrawColor(0, 0, 0);
  SetDrawAlpha(0.3f);
  const double qx = ox + px, qy = oy + py;
  // The clipping treats the line as infinite, so dx and dy matter only for their direction.
  auto line = [&](double dx, double dy) {
    DrawLineClippedToRect(qx + dx, qy + dy, qx - dx, qy - dy, ox, oy, rw, rh);
  };
  if (DirectionConstraintMode == 1) {
    line(10000, 0);
    line(0, 10000);
  } else if (DirectionConstraintMode == 2) {
    for (int32_t a = 0; a < 360; a += std::max(AngleConstraintStep, 1))
      DrawLineClippedToRect(qx, qy, qx + 10000 * SinDegrees(a), qy + 10000 * CosDegrees(a), ox, oy,
                            rw, rh);
  } else if (DirectionConstraintMode == 3) {
    // Vanishing points are measured from the grid's corner here, because px and py are too.
    auto toOffset = [&](const TXYFloatPosition& v) { return TXYFloatPosition(v.x - ox, v.y - oy); };
    for (const TPerspectiveDirections& v : PanelPerspectivesHook(ActivePanel.get())) {
      TXYFloatPosition d[3];
      VanishingDirections(v, px, py, toOffset, d);
      for (const TXYFloatPosition& dir : d) line((dir.x - px) * 10000, (dir.y - py) * 10000);
    }
  }
  // The drawing state is shared, so it is set to opaque white for whatever is drawn next.
  SetDrawColor(255, 255, 255);
  SetDrawAlpha(1);
}

TBrushPointRef MirrorBrushPoint(const TBrushPoint& point) {
  TBrushPointRef q = point.Copy();
  if (!MirrorLineRuler || !MirrorLineRuler->Marker1) return q;
  const double ax = MirrorLineRuler->Marker1->x, ay = MirrorLineRuler->Marker1->y;
  const double bx = MirrorLineRuler->Marker2->x, by = MirrorLineRuler->Marker2->y;
  // The foot of the perpendicular from q onto AB, by Cramer's rule on the
  // line through A and B and its normal through q.
  const double a1 = by - ay, b1 = ax - bx, c1 = a1 * ax + b1 * ay;
  // The normal's coefficients make det the squared distance between the markers, zero only when
  // they coincide. With markers (10, 0) and (10, 10) and q at (3, 4), det is 100, the foot is (10,
  // 4) and q moves to (17, 4).
  const double a2 = -b1, b2 = a1, c2 = a2 * q->x + b2 * q->y;
  const double det = a1 * b2 - a2 * b1;
  if (det == 0) return q;
  const double fx = (c1 * b2 - c2 * b1) / det, fy = (a1 * c2 - a2 * c1) / det;
  q->x = 2 * fx - q->x;
  q->y = 2 * fy - q->y;
  // The integer position has to follow the reflected one, since the copy still holds that of the
  // original sample.
  q->xInt = int32_t(q->x + 0.5);
  q->yInt = int32_t(q->y + 0.5);
  return q;
}

std::vector<TBrushPointRef> MirrorBrushPoints(const std::vector<TBrushPointRef>& points) {
  std::vector<TBrushPointRef> mirrored;
  mirrored.reserve(points.size());
  for (const TBrushPointRef& p : points) mirrored.push_back(MirrorBrushPoint(*p));
  return mirrored;
}
