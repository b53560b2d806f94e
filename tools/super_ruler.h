// Drawing rulers: on-canvas guides the brush follows. While a ruler is
// active every pen sample of a stroke is replaced by its projection onto the
// ruler; the ruler shows handles (markers) that move its ends or control
// points, move it whole, scale and rotate it, and a shortcut cycles it
// through shown, dimmed and hidden. TSuperRuler is the common part; the line,
// ellipse and Bezier rulers fill in their geometry. Positions are in pixels
// of the working layer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brushes/brush_point.h"
#include "tools/ruler_marker.h"

class TBaseBitmapLayer;

class TSuperRuler {
 public:
  static constexpr int32_t IDLE = 0, EDITED = 1;

  std::shared_ptr<TBaseBitmapLayer> WorkingLayer;
  std::vector<double> xy;  // the outline, x, y pairs, drawn as a polyline
  int32_t hiden = 0;       // 0 shown, 1 dimmed and not editable, 2 hidden
  double xDigitazer = 0, yDigitazer = 0;
  double xMouse = 0, yMouse = 0;  // the pen when the drag began
  std::vector<TRulerMarkerRef> Markers;
  TRulerMarkerRef MarkerMouseOver;
  double xProjected = 0, yProjected = 0;
  double scaleBoardOld = 0;
  int32_t state = IDLE;

  virtual ~TSuperRuler() = default;

  // One logic step: placing on a new panel, hiding, hovering, editing by
  // drag, rebuilding on a zoom change and projecting the pen.
  virtual int32_t Logic(const std::shared_ptr<TBaseBitmapLayer>& layer);
  // Places the ruler in the middle of its layer's panel.
  virtual void ResetPosition() = 0;
  virtual std::vector<TBrushPointRef> GetAllBrushPoints() = 0;
  // Sets xProjected, yProjected for a pen sample at (x, y); a result that is
  // not finite leaves the sample where it was.
  void CalculateProjectedPoint(double x, double y);
  virtual void Set(double x1, double y1, double x2, double y2,
                   const std::shared_ptr<TBaseBitmapLayer>& layer) = 0;
  // A copy of the sample moved onto the ruler.
  virtual TBrushPointRef GetProjectedBrushPoint(const TBrushPoint& point);
  // Mode 0 while the brush engine is idle, 1 while it strokes.
  virtual void Draw(int32_t mode);
  // Rebuilds the outline and the derived markers.
  virtual void UpdateRuler() = 0;

  // Canvas pixels per layer pixel: board scale / the layer's factor.
  double CanvasScale() const;

 protected:
  TRulerMarkerRef AddMarker(int32_t kind);
  // The kind's projection, without the finiteness check.
  virtual void Project(double x, double y, double& px, double& py) = 0;
  // A press on the marker: acts at once (false) or starts a drag (true),
  // storing what the drag starts from.
  virtual bool Press(TRulerMarker& marker) = 0;
  // The drag rule for (dx, dy) since the press.
  virtual void Drag(TRulerMarker& marker, double dx, double dy) = 0;
  // What the kind draws after the outline and the markers.
  virtual void DrawKind(int32_t) {}
  // An oval of w x w centred on a layer position, in the current colour.
  void DrawDot(double x, double y, double w) const;
  // The mark of a ruler's end: a white 6 x 6 oval at 0.3 under a black 4 x 4
  // one at 0.5.
  void DrawEnd(const TRulerMarker& end) const;
  // A line between two layer positions.
  void DrawSegment(double x1, double y1, double x2, double y2) const;
  // Draws xy as a polyline.
  void DrawOutline() const;
};

using TSuperRulerRef = std::shared_ptr<TSuperRuler>;

class TLineRuler;
class TEllipseRuler;
class TBezierRuler;

extern std::shared_ptr<TLineRuler> LineRuler;
extern std::shared_ptr<TEllipseRuler> EllipseRuler;
extern std::shared_ptr<TBezierRuler> BezierRuler;
// The axis of mirror drawing.
extern std::shared_ptr<TLineRuler> MirrorLineRuler;
// The ruler in use; no control of the program sets it.
extern TSuperRulerRef ActiveRuler;

// Makes the four rulers (the shell at start-up); made ones are kept.
void MakeRulers();
