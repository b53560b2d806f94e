// The line ruler: strokes follow the infinite line through its two ends.
// A second one, the mirror line, is the axis of mirror drawing.
#pragma once

#include "tools/super_ruler.h"

class TLineRuler : public TSuperRuler {
 public:
  TRulerMarkerRef Marker1, Marker2, MarkerMove;
  double xM1 = 0, yM1 = 0, xM2 = 0, yM2 = 0;  // the ends when the drag began

  static std::shared_ptr<TLineRuler> Make();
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
};
