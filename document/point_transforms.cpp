/*
 * Maps one point at a time by translation, rotation about a pivot and scaling, in that order, each
 * step working on the point the last one left. The uniform and the full transform share the first
 * two steps; the full one then scales each axis by itself and applies the shears. Mirroring stands
 * apart as a single reflection about the pivot.
 */
#include "document/point_transforms.h"

#include <cmath>
#include <numbers>

namespace {

void Translate(TXYFloatPosition& p, const TPointTransform& t) {
  if (t.dx != 0 || t.dy != 0) {
    p.x += t.dx;
    p.y += t.dy;
  }
}

void Rotate(TXYFloatPosition& p, const TPointTransform& t, tlMatrix2& m) {
  if (t.angle == 0) return;
  double radians = t.angle * std::numbers::pi / 180.0;
  double c = std::cos(radians), s = std::sin(radians);
  m.set(c, s, -s, c);
  double rx, ry;
  m.transformpoint(p.x - t.cx, p.y - t.cy, rx, ry);
  p.x = t.cx + rx;
  p.y = t.cy + ry;
}

}  // namespace

void TransformPointUniform(TXYFloatPosition& p, const TPointTransform& t) {
  tlMatrix2 m = tlMatrix2::Create(1, 0, 0, 1);
  Translate(p, t);
  Rotate(p, t, m);
  // The factor is 1 + scaleX: with cx = 10 and a change of 0.5, x = 14 becomes 10 + 4 * 1.5 = 16.
  if (t.scaleX != 0) {
    m.set(1 + t.scaleX, 0, 0, 1 + t.scaleX);
    double rx, ry;
    m.transformpoint(p.x - t.cx, p.y - t.cy, rx, ry);
    p.x = t.cx + rx;
    p.y = t.cy + ry;
  }
}

void TransformPointFull(TXYFloatPosition& p, const TPointTransform& t) {
  tlMatrix2 m = tlMatrix2::Create(1, 0, 0, 1);
  double rx, ry;
  Translate(p, t);
  Rotate(p, t, m);
  if (t.scaleX != 0) {
    m.set(1 + t.scaleX, 0, 0, 0);
    m.transformpoint(p.x - t.cx, p.y - t.cy, rx, ry);
    p.x = t.cx + rx;
  }
  if (t.scaleY != 0) {
    m.set(0, 0, 0, 1 + t.scaleY);
    m.transformpoint(p.x - t.cx, p.y - t.cy, rx, ry);
    p.y = t.cy + ry;
  }
  if (t.shearX != 0) {
    m.set(1, 0, t.shearX, 1);
    m.transformpoint(p.x - t.cx, p.y - t.cy, rx, ry);
    p.x = t.cx + rx;
  }
  // Starts from the x the first shear has already moved, so the order of the two matters when both
  // are set.
  if (t.shearY != 0) {
    m.set(1, t.shearY, 0, 1);
    m.transformpoint(p.x - t.cx, p.y - t.cy, rx, ry);
    p.y = t.cy + ry;
  }
}

int32_t TransformPosition(double& x, double& y, double cx, double cy, double dx, double dy,
                          double angle, double scale) {
  TXYFloatPosition p(x, y);
  TransformPointUniform(p, TPointTransform{cx, cy, dx, dy, angle, scale, scale, 0, 0});
  x = p.x;
  y = p.y;
  return 0;
}

int32_t MirrorPoint(double& x, double& y, double cx, double cy, int32_t kind) {
  double lx = kind == 2 ? 1.0 : 0.0;
  double ly = kind == 1 ? 1.0 : 0.0;
  if (kind != 1 && kind != 2) return 0;  // no such axis: the point stays
  // Reflection matrix for the axis direction (lx, ly). Kind 1 gives (-1, 0, 0, 1), so x = 3 about
  // cx = 5 lands on 7.
  tlMatrix2 m = tlMatrix2::Create(lx * lx - ly * ly, 2 * lx * ly, 2 * lx * ly, ly * ly - lx * lx);
  double rx, ry;
  m.transformpoint(x - cx, y - cy, rx, ry);
  x = cx + rx;
  y = cy + ry;
  return 0;
}
