/*
 * Evaluates a cubic Bezier curve and finds the parameter of its point nearest to a given one.
 * SetCoords stores the four points and derives the power-form coefficients; evaluation, slope and
 * drawing read those coefficients alone, so a point field changed by hand has no effect until
 * _updateParameters runs. For the nearest point, BSearch gets a distance comparison and four
 * probes: each probe walks the curve in fixed steps to a bracket, and the chosen bracket is halved
 * down to the tolerance.
 */
#include "tools/bezier.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "document/view_state.h"
#include "platform/canvas_painter.h"
#include "platform/runtime_error.h"

namespace {

// The probes' step and the search's tolerance are single-precision values
// widened to double: twenty steps from 0 end just above 1.
const double kProbeStep = double(0.05f);
// Width in t at which the halving stops: a bracket 0.05 wide takes six halvings, to about 0.0008.
const double kTolerance = double(0.001f);

void Probe(std::array<double, 2>& bracket, double start, double step) {
  if (std::isnan(bracket[1]))
    bracket[0] = start;
  else
    bracket[0] += step;
}

}  // namespace

// ---- BSearch ----

BSearch::BSearch()
    : _evaluator([](double, double) -> bool {
        RuntimeError("BSearch/ThisIsBetterThan no evaluator!");
        return false;
      }) {}

// The result is NaN until Search has run, so it cannot be taken for a real parameter such as 0.
BSearch BSearch::Create(double min, double max, TEvaluator evaluator, double tolerance,
                        std::vector<TProbe> probes) {
  BSearch s;
  s._min = min;
  s._max = max;
  s._evaluator = std::move(evaluator);
  s._result_tolerance = tolerance;
  s._probes = std::move(probes);
  _doubleToNAN(s._result);
  return s;
}

bool BSearch::ThisIsBetterThan(double a, double b) {
  info_num_cycles++;
  return _evaluator(a, b);
}

void BSearch::Search() {
  info_num_cycles = 0;
  std::array<double, 2> chosen = {_min, _max};
  info_best_probe_index = 0;
  for (size_t k = 0; k < _probes.size(); k++) {
    std::array<double, 2> b = {0, std::numeric_limits<double>::quiet_NaN()};
    _probes[k](b);
    // prev trails one step behind q. The walk ends with q = b[1], the last position accepted, and
    // p = b[0], the one that was worse or had reached a limit; if no step was accepted, prev still
    // equals q.
    double prev = b[0];
    for (;;) {
      b[1] = b[0];
      _probes[k](b);
      if (b[0] >= _max || b[0] <= _min || !ThisIsBetterThan(b[0], b[1])) break;
      prev = b[1];
    }
    // q is the best position reached; p becomes the better of its two
    // neighbours when the walk moved at all.
    if (prev != b[1] && ThisIsBetterThan(prev, b[0])) b[0] = prev;
    // The first probe's bracket is taken unchecked; a later one replaces it only if its p lies
    // within the limits and is at least as good as the chosen p. A walk up from 0.5 that ends just
    // past 1 is thus passed over.
    if (k == 0 || (_min <= b[0] && b[0] <= _max && ThisIsBetterThan(b[0], chosen[0]))) {
      chosen = b;
      info_best_probe_index = int32_t(k);
    }
  }
  info_interval.assign(chosen.begin(), chosen.end());
  double u = chosen[0], v = chosen[1];
  // u keeps the better end and v becomes the midpoint, so the width halves each round. The last
  // midpoint is the result: with the ends 0.95 and 1, and 1 the best, it stops near 0.9992.
  while (std::fabs(u - v) > _result_tolerance) {
    if (ThisIsBetterThan(v, u)) std::swap(u, v);
    v = (u + v) / 2;
  }
  _result = v;
}

void BSearch::_doubleToNAN(double& value) {
  MakeQuietNaN(value);
}

// ---- TBezier ----

void TBezier::_0_up(std::array<double, 2>& b) {
  Probe(b, 0.0, kProbeStep);
}
void TBezier::_0_5_down(std::array<double, 2>& b) {
  Probe(b, 0.5, -kProbeStep);
}
void TBezier::_0_5_up(std::array<double, 2>& b) {
  Probe(b, 0.5, kProbeStep);
}
void TBezier::_1_down(std::array<double, 2>& b) {
  Probe(b, 1.0, -kProbeStep);
}

// The Bernstein form multiplied out by powers of t. At t = 1 the four x coefficients add up to
// _x2; at t = 0 only _d = _x1 is left.
void TBezier::_updateParameters() {
  _a = _x2 - 3 * _qx + 3 * _px - _x1;
  _b = 3 * _qx - 6 * _px + 3 * _x1;
  _c = 3 * _px - 3 * _x1;
  _d = _x1;
  _e = _y2 - 3 * _qy + 3 * _py - _y1;
  _f = 3 * _qy - 6 * _py + 3 * _y1;
  _g = 3 * _py - 3 * _y1;
  _h = _y1;
}

void TBezier::SetCoords(double x1, double y1, double px, double py, double x2, double y2, double qx,
                        double qy) {
  _x1 = x1, _y1 = y1, _px = px, _py = py, _x2 = x2, _y2 = y2, _qx = qx, _qy = qy;
  _updateParameters();
}

void TBezier::GetCoords(double t, double& x, double& y) const {
  x = ((_a * t + _b) * t + _c) * t + _d;
  y = ((_e * t + _f) * t + _g) * t + _h;
}

double TBezier::GetSlope(double t) const {
  return (3 * _e * t * t + 2 * _f * t + _g) / (3 * _a * t * t + 2 * _b * t + _c);
}

// Derivative of GetSlope by t, through the quotient rule; the local x1, y1 are first and x2, y2
// second derivatives, not the curve's ends.
double TBezier::GetCurvature(double t) const {
  const double x1 = 3 * _a * t * t + 2 * _b * t + _c, x2 = 6 * _a * t + 2 * _b;
  const double y1 = 3 * _e * t * t + 2 * _f * t + _g, y2 = 6 * _e * t + 2 * _f;
  return y2 / x1 - y1 * x2 / (x1 * x1);
}

double TBezier::GetInterpolationClosestToPoint(double x, double y) const {
  // Squared distances; a comparison made undefined by a NaN counts as true.
  auto evaluator = [this, x, y](double t1, double t2) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    GetCoords(t1, x1, y1);
    GetCoords(t2, x2, y2);
    return !((x1 - x) * (x1 - x) + (y1 - y) * (y1 - y) > (x2 - x) * (x2 - x) + (y2 - y) * (y2 - y));
  };
  BSearch search =
      BSearch::Create(0, 1, evaluator, kTolerance, {&_0_up, &_0_5_down, &_0_5_up, &_1_down});
  search.Search();
  return search.GetResult();
}

void TBezier::Draw(int32_t segments) const {
  for (int32_t i = 1; i <= segments; i++) {
    double xa = 0, ya = 0, xb = 0, yb = 0;
    GetCoords(double(i - 1) / segments, xa, ya);
    GetCoords(double(i) / segments, xb, yb);
    MirroredDrawLine(xa, ya, xb, yb);
  }
  SetDrawAlpha(1);
}

void TBezier::HighlightCoordsAt(double t) const {
  double x = 0, y = 0;
  GetCoords(t, x, y);
  MirroredDrawOval(x - 3, y - 3, 6, 6);
}

void TBezier::DrawTangent(double t) const {
  double x = 0, y = 0;
  GetCoords(t, x, y);
  DrawTangentLine(x, y, GetSlope(t));
}

// ---- free helpers ----

void BezierPointAt(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                   double y3, double t, double& x, double& y) {
  const double u = 1 - t;
  x = x0 * u * u * u + 3 * x1 * u * u * t + 3 * x2 * u * t * t + x3 * t * t * t;
  y = y0 * u * u * u + 3 * y1 * u * u * t + 3 * y2 * u * t * t + y3 * t * t * t;
}

void LerpPoint(double x1, double y1, double x2, double y2, double t, double& x, double& y) {
  x = x1 + (x2 - x1) * t;
  y = y1 + (y2 - y1) * t;
}

double PointDistance(double x1, double y1, double x2, double y2) {
  return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

void DrawTangentLine(double x, double y, double slope) {
  MirroredDrawLine(0, y - slope * x, 800, y + slope * (800 - x));
}

void MakeQuietNaN(double& value) {
  const uint64_t bits = 0x7FF8000000000000ull;
  std::memcpy(&value, &bits, sizeof value);
}

void MakeInfinity(double& value) {
  value = std::numeric_limits<double>::infinity();
}
