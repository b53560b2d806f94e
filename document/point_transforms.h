// Move, turn, resize and mirror sets of points about a pivot: the panel frame,
// pose joints, text anchors and ruler handles. Angles in degrees (clockwise on
// a y-down screen); a scale parameter is a change, the factor is 1 + scale.
// Lists are changed in place; null entries are skipped.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "foundation/geometry.h"

struct TPointTransform {
  double cx = 0, cy = 0;  // pivot, not moved by the translation
  double dx = 0, dy = 0;
  double angle = 0;
  double scaleX = 0, scaleY = 0;
  double shearX = 0, shearY = 0;
};

// Uniform scale (scaleX used for both axes), as TransformPosition does.
void TransformPointUniform(TXYFloatPosition& p, const TPointTransform& t);
// Separate x and y scales, then the shears (0 shears skip that step).
void TransformPointFull(TXYFloatPosition& p, const TPointTransform& t);

int32_t TransformPosition(double& x, double& y, double cx, double cy, double dx, double dy,
                          double angle, double scale);
int32_t MirrorPoint(double& x, double& y, double cx, double cy, int32_t kind);

template <class List>
int32_t TransformPositionList(List& list, double cx, double cy, double dx, double dy, double angle,
                              double scale) {
  TPointTransform t{cx, cy, dx, dy, angle, scale, scale, 0, 0};
  for (auto& p : list)
    if (p) TransformPointUniform(*p, t);
  return 0;
}

template <class List>
int32_t TransformPositionListXY(List& list, double cx, double cy, double dx, double dy,
                                double angle, double scaleX, double scaleY) {
  TPointTransform t{cx, cy, dx, dy, angle, scaleX, scaleY, 0, 0};
  for (auto& p : list)
    if (p) TransformPointFull(*p, t);
  return 0;
}

template <class List>
int32_t TransformPositionListFull(List& list, const TPointTransform& t) {
  for (auto& p : list)
    if (p) TransformPointFull(*p, t);
  return 0;
}

// kind 1 mirrors left-right about x = cx, kind 2 top-bottom about y = cy.
template <class List, class Points>
int32_t MirrorPositionList(List* list, Points& points, double cx, double cy, int32_t kind) {
  if (list)
    for (auto& p : *list)
      if (p) MirrorPoint(p->x, p->y, cx, cy, kind);
  for (auto& p : points)
    if (p) MirrorPoint(p->x, p->y, cx, cy, kind);
  return 0;
}
