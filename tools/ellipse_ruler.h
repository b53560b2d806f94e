// The ellipse ruler: a pen sample is moved along its direction from the
// centre onto the ellipse (axis a in direction `angle`, b across it).
#pragma once

#include "tools/super_ruler.h"

class TEllipseRuler : public TSuperRuler {
 public:
  double a = 50, b = 50;
  double xCenter = 0, yCenter = 0;
  double angle = 0;  // degrees, the direction of axis a
  double aOld = 0, bOld = 0, angleOld = 0;
  TRulerMarkerRef MarkerA1, MarkerA2, MarkerB1, MarkerB2, MarkerMove, MarkerScale, MarkerRotate;
  double xStart = 0, yStart = 0;  // the dragged marker when the drag began

  static std::shared_ptr<TEllipseRuler> Make();
  void ResetPosition() override;
  void UpdateRuler() override;
  std::vector<TBrushPointRef> GetAllBrushPoints() override;
  void Set(double x1, double y1, double x2, double y2,
           const std::shared_ptr<TBaseBitmapLayer>& layer) override;
  // The polar radius of the rotated ellipse in direction fi (degrees).
  double CalculateRadiousAtAngle(double fi, double axisA, double axisB) const;

 protected:
  void Project(double x, double y, double& px, double& py) override;
  bool Press(TRulerMarker& marker) override;
  void Drag(TRulerMarker& marker, double dx, double dy) override;
  void DrawKind(int32_t mode) override;

 private:
  // The ellipse point at polar angle fi from the centre.
  void PolarPoint(double fi, double& x, double& y) const;
};
