/*
 * Copies a spline with its own points and colours.
 */
#include "vector/spline.h"

#include "vector/splines_layer.h"

int32_t SplineIdCounter = 0;

TSplineRef TSpline::Copy(TSplinesLayer* layer) const {
  auto copy = std::make_shared<TSpline>();
  if (layer) copy->SplinesLayer = std::dynamic_pointer_cast<TSplinesLayer>(layer->SharedThis());
  copy->id = SplineIdCounter++;
  copy->LineColor = LineColor.Copy();
  copy->FillColor = FillColor.Copy();
  copy->filled = filled;
  const bool closed = Closed();
  // A closed curve lists its first point twice, so four corners make five entries. Copying all
  // five would give two separate end points, and Closed() would turn false.
  const size_t distinct = closed ? CPoints.size() - 1 : CPoints.size();
  for (size_t i = 0; i < distinct; i++) copy->CPoints.push_back(CPoints[i]->CopyControlPoint());
  if (closed) copy->CPoints.push_back(copy->CPoints.front());
  copy->CalculateSpline();
  return copy;
}
