// The Bezier ruler: a cubic curve from MarkerFirst to MarkerEnd with the
// control points MarkerP1 (of the start) and MarkerP2 (of the end); a pen
// sample goes to the nearest curve point the search finds.
#pragma once

#include "tools/bezier.h"
#include "tools/super_ruler.h"

class TBezierRuler : public TSuperRuler {
 public:
  TBezier Spline;
  TRulerMarkerRef MarkerFirst, MarkerEnd, MarkerP1, MarkerP2, MarkerMove, MarkerScale, MarkerRotate;
  double xStart = 0, yStart = 0;
  // The four points when the drag began.
  double xFirst = 0, yFirst = 0, xEnd = 0, yEnd = 0, xP1 = 0, yP1 = 0, xP2 = 0, yP2 = 0;

  static std::shared_ptr<TBezierRuler> Make();
  void ResetPosition() override;
  void UpdateRuler() override;
  std::vector<TBrushPointRef> GetAllBrushPoints() override;
  void Set(double x1, double y1, double x2, double y2,
           const std::shared_ptr<TBaseBitmapLayer>& layer) override;

 protected:
  void Project(double x, double y, double& px, double& py) override;
  bool Press(TRulerMarker& marker) override;
  void Drag(TRulerMarker& marker, double dx, double dy) override;
  void DrawKind(int32_t mode) override;

 private:
  void CurvePoint(double t, double& x, double& y) const;
  void RestoreStoredPoints();
};
