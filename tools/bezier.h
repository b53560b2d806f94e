// One cubic Bezier curve in power form, with evaluation, slope and the
// search for the curve parameter nearest to a point; BSearch, the interval
// search it uses (probes walk in fixed steps from several starts, then the
// best bracket is halved); and free helpers for Bernstein-form points. The
// Bezier ruler is the user: it projects pen samples onto its curve.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class BSearch {
 public:
  // A probe steps a bracket [p, q]: with q NaN it puts its start into p,
  // else it moves p by its step.
  using TProbe = std::function<void(std::array<double, 2>& bracket)>;
  // True when the first parameter is at least as good as the second.
  using TEvaluator = std::function<bool(double a, double b)>;

  double _min = 0, _max = 0;
  double _result = 0;
  double _result_tolerance = 0;
  TEvaluator _evaluator;  // raises until Create sets one
  std::vector<double> info_interval;
  int32_t info_num_cycles = 0;
  int32_t info_best_probe_index = 0;
  std::vector<TProbe> _probes;

  BSearch();
  static BSearch Create(double min, double max, TEvaluator evaluator, double tolerance,
                        std::vector<TProbe> probes);
  // Counts the comparison.
  bool ThisIsBetterThan(double a, double b);
  void Search();
  double GetResult() const { return _result; }
  static void _doubleToNAN(double& value);
};

class TBezier {
 public:
  // x(t) = _a t^3 + _b t^2 + _c t + _d; y(t) likewise with _e.._h.
  double _a = 0, _b = 0, _c = 0, _d = 0;
  double _e = 0, _f = 0, _g = 0, _h = 0;
  double _x1 = 0, _y1 = 0;  // start
  double _x2 = 0, _y2 = 0;  // end
  double _px = 0, _py = 0;  // control point of the start
  double _qx = 0, _qy = 0;  // control point of the end

  // The probes of the nearest-point search: from 0 up, from 0.5 down and up,
  // from 1 down, in steps of the single-precision 0.05.
  static void _0_up(std::array<double, 2>& bracket);
  static void _0_5_down(std::array<double, 2>& bracket);
  static void _0_5_up(std::array<double, 2>& bracket);
  static void _1_down(std::array<double, 2>& bracket);

  void _updateParameters();
  // Start, start control, end, end control.
  void SetCoords(double x1, double y1, double px, double py, double x2, double y2, double qx,
                 double qy);
  void GetCoords(double t, double& x, double& y) const;
  // dy/dx; infinite or NaN where dx/dt is 0.
  double GetSlope(double t) const;
  double GetCurvature(double t) const;
  // The parameter in 0..1 of the curve point nearest to (x, y).
  double GetInterpolationClosestToPoint(double x, double y) const;
  // Overlay drawing in the current colour: the curve as straight segments,
  // a 6 x 6 oval on the point at t, the tangent at t.
  void Draw(int32_t segments) const;
  void HighlightCoordsAt(double t) const;
  void DrawTangent(double t) const;
};

// u = 1 - t: start u^3 + 3 control1 u^2 t + 3 control2 u t^2 + end t^3.
void BezierPointAt(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                   double y3, double t, double& x, double& y);
void LerpPoint(double x1, double y1, double x2, double y2, double t, double& x, double& y);
double PointDistance(double x1, double y1, double x2, double y2);
// The line of that slope through (x, y), from canvas x 0 to x 800.
void DrawTangentLine(double x, double y, double slope);
// A quiet NaN (bytes 00 00 00 00 00 00 F8 7F) and plus infinity.
void MakeQuietNaN(double& value);
void MakeInfinity(double& value);
