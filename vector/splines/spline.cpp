// TSpline: construction, copies and the selection of points.
#include "vector/splines/spline.h"

#include <algorithm>

#include "brushes/painting_colors.h"
#include "brushes/spline_brush_tool.h"
#include "document/border_frame.h"
#include "vector/splines/splines_layer.h"

// Builds splines, copies them and records which points an edit affects. Closure is a matter of
// identity: a curve is closed when its first and last entries are the same point object, so code
// that builds or copies CPoints must keep or avoid that sharing on purpose. Ids come from one
// running counter, except in data-only copies. Selection is additive: ClearSelectedPoints comes
// first, then AddSelectedPoint fills the floated flags and list that partial rendering reads.
int32_t SplineIdCounter = 0;

namespace {

// Makes a separate colour object, so recolouring one spline leaves the source alone; a null colour
// gives a default one.
TColorRef CopyOf(const TColorRef& color) {
  return std::make_shared<TColor>(color ? color->Copy() : TColor());
}

TControlPointRef PenPoint(double x, double y) {
  auto point = std::make_shared<TControlPoint>();
  const double size = SplineBrushTool ? SplineBrushTool->sizeDefault : 5;
  const double opacity = SplineBrushTool ? SplineBrushTool->opacityDefault : 1;
  point->MakeControlPoint(x, y, size, opacity);
  return point;
}

}  // namespace

TControlPointRef MakePenControlPoint(double x, double y) {
  return PenPoint(x, y);
}

void TSpline::MakeSurfaces(TSplinesLayer* layer) {
  TSuperLayersGroup* group = layer ? layer->GetLayersGroup() : nullptr;
  LineLayer = std::make_shared<TSplineSurfaceLayer>();
  LineLayer->MakeSplineSurfaceLayer(group);
  FillLayer = std::make_shared<TSplineSurfaceLayer>();
  FillLayer->MakeSplineSurfaceLayer(group);
}

TSplineRef TSpline::Make(double x, double y, TSplinesLayer* layer) {
  auto spline = std::make_shared<TSpline>();
  spline->id = SplineIdCounter++;
  if (layer) spline->SplinesLayer = std::dynamic_pointer_cast<TSplinesLayer>(layer->SharedThis());
  spline->MakeSurfaces(layer);
  spline->LineColor = CopyOf(PrimaryColor);
  spline->FillColor = CopyOf(SplinesFillColor);
  // Two separate objects at one place: using one object twice would make Closed() true.
  spline->CPoints = {PenPoint(x, y), PenPoint(x, y)};
  spline->CPselected = spline->CPoints[1];
  spline->ClearSelectedPoints();
  spline->AddSelectedPoint(1);
  spline->CalculateSpline();
  spline->state = MAKE_SPLINE;
  spline->staticBitmapsUpdated = 0;
  return spline;
}

TSplineRef TSpline::MakeFromPoints(const TControlPointArray& points, TSplinesLayer* layer) {
  auto spline = std::make_shared<TSpline>();
  spline->id = SplineIdCounter++;
  if (layer) spline->SplinesLayer = std::dynamic_pointer_cast<TSplinesLayer>(layer->SharedThis());
  spline->MakeSurfaces(layer);
  spline->LineColor = CopyOf(PrimaryColor);
  spline->FillColor = CopyOf(SplinesFillColor);
  // Only the pointers are copied, so the spline shares its points with the caller's array.
  spline->CPoints = points;
  spline->CalculateSpline();
  return spline;
}

TControlPointArray TSpline::CopyControlPoints() const {
  TControlPointArray copy;
  const bool closed = Closed();
  // The closing entry repeats the first, so it is left out of the loop: [A, B, C, A] copies three
  // points and then appends the new A again.
  const size_t distinct = closed ? CPoints.size() - 1 : CPoints.size();
  for (size_t i = 0; i < distinct; i++) copy.push_back(CPoints[i]->CopyControlPoint());
  if (closed) copy.push_back(copy.front());
  return copy;
}

TSplineRef TSpline::Copy(TSplinesLayer* layer) const {
  auto copy = std::make_shared<TSpline>();
  if (layer) copy->SplinesLayer = std::dynamic_pointer_cast<TSplinesLayer>(layer->SharedThis());
  copy->id = SplineIdCounter++;
  copy->MakeSurfaces(layer);
  copy->LineColor = CopyOf(LineColor);
  copy->FillColor = CopyOf(FillColor);
  copy->filled = filled;
  copy->CPoints = CopyControlPoints();
  copy->CalculateSpline();
  return copy;
}

TSplineRef TSpline::CopyDataOnly() const {
  auto copy = std::make_shared<TSpline>();
  copy->id = -1;
  copy->LineColor = CopyOf(LineColor);
  copy->FillColor = CopyOf(FillColor);
  copy->filled = filled;
  copy->CPoints = CopyControlPoints();
  return copy;
}

void TSpline::RestoreFromData(const TSpline& data) {
  // A frame keeps its colours linked to its line colour and its panel.
  if (!AsBorderFrame(Layer())) {
    LineColor = CopyOf(data.LineColor);
    FillColor = CopyOf(data.FillColor);
  }
  filled = data.filled;
  // Copies again, so the snapshot stays independent of later edits. The brush points must be
  // recalculated before rendering, which reads them.
  CPoints = data.CopyControlPoints();
  CalculateSpline();
  UpdateBitmaps();
}

void TSpline::ClearSelectedPoints() {
  posSelected.clear();
  for (const auto& point : CPoints)
    if (point) point->floated = 0;
  FloatedPoints.clear();
}

// In an open curve of six points, i = 3 floats points 1, 2, 3 and 4. In a closed one with six
// entries, i = 0 floats 3, 4, 0 and 1, stepping over entry 5 because it is point 0 again.
void TSpline::AddSelectedPoint(int32_t i) {
  posSelected.push_back(i);
  const int32_t n = static_cast<int32_t>(CPoints.size());
  const bool closed = Closed();
  // Wrapping indices are checked: a closed curve may be too short for them.
  auto at = [&](int32_t k) -> TControlPointRef {
    return k >= 0 && k < n ? CPoints[static_cast<size_t>(k)] : nullptr;
  };
  auto flt = [this](const TControlPointRef& p) {
    if (!p) return;
    p->floated = 1;
    // On a short closed curve the wrapped indices can meet the same point twice; listing it twice
    // would stroke its segment twice. The list keeps curve order, in which the segments are joined
    // for stroking.
    if (std::find(FloatedPoints.begin(), FloatedPoints.end(), p) == FloatedPoints.end())
      FloatedPoints.push_back(p);
  };
  // Segments i - 2 to i + 1: a Hermite segment reads two points around it.
  if (i == 0) {
    if (closed) flt(at(n - 3));
  } else if (i == 1) {
    if (closed) flt(at(n - 2));
  } else {
    flt(at(i - 2));
  }
  if (i == 0) {
    if (closed) flt(at(n - 2));
  } else {
    flt(at(i - 1));
  }
  flt(at(i));
  if (i + 1 == n) {
    if (closed) flt(at(1));
  } else {
    flt(at(i + 1));
  }
}
