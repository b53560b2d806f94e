// TControlPoint: one control point of a spline, a stroke sample with the
// values the user sets on it (manual tension, corner flag) and what the
// curve computes from it (tension, the samples and pixel box of the segment
// starting here). Also the in-place transforms of control-point arrays.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brushes/brush_point.h"

class TControlPoint;
using TControlPointRef = std::shared_ptr<TControlPoint>;
// A curve's points; a closed curve holds its first point again last.
using TControlPointArray = std::vector<TControlPointRef>;

class TControlPoint : public TBrushPoint {
 public:
  double tension = 0;
  double bias = 0;
  double tensionManual = 0;
  int32_t cornerPoint = 0;
  int32_t floated = 0;
  std::vector<TBrushPointRef> BrushPoints;
  int32_t xRange = 0, yRange = 0, wRange = 0, hRange = 0;

  TControlPoint* MakeControlPoint(double px, double py, double pointSize, double pointOpacity);
  TControlPointRef CopyControlPoint() const;
};

// Moves, rotates (degrees) and scales about (cx, cy), in place; a closing
// duplicate moves once, with the first point.
void TransformControlPoints(TControlPointArray& points, double cx, double cy, double dx, double dy,
                            double angle, double dScaleX, double dScaleY);
// Kind 1 mirrors about the vertical line x = cx, kind 2 about y = cy; any
// other kind changes nothing.
void MirrorControlPoints(TControlPointArray& points, double cx, double cy, int32_t kind);
