// TSpline: one vector curve of a splines layer or of a panel frame: its
// control points, line and fill colours and fill flag, and its two private
// 8-bit surfaces, the stroked line and the filled area. The colours are
// applied only when the layer composites its splines, so a colour change
// needs no render. Members by concern: construction, copies and selection
// (spline.cpp), the curve (spline_curve.cpp), rendering
// (spline_rendering.cpp), edit states and point operations (spline_edit.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/element_base.h"
#include "foundation/color.h"
#include "vector/splines/control_point.h"
#include "vector/splines/spline_surface_layer.h"

class TSplinesLayer;
class TUndoState;
class TSpline;
using TSplineRef = std::shared_ptr<TSpline>;

class TSpline {
 public:
  // Edit states.
  static constexpr int32_t IDLE = 0;
  static constexpr int32_t MAKE_SPLINE = 1;
  static constexpr int32_t MOVE_CONTROL_POINT = 2;
  static constexpr int32_t MOVE_SPLINE = 3;
  static constexpr int32_t CHANGE_POINT_SIZE = 4;
  static constexpr int32_t CHANGE_POINT_OPACITY = 5;
  static constexpr int32_t CHANGE_POINT_TENSION = 6;

  std::weak_ptr<TSplinesLayer> SplinesLayer;
  int32_t id = 0;  // -999 for a panel frame, -1 in a data-only copy
  std::shared_ptr<TSplineSurfaceLayer> LineLayer;
  std::shared_ptr<TSplineSurfaceLayer> FillLayer;
  TColorRef LineColor = std::make_shared<TColor>();
  TColorRef FillColor = std::make_shared<TColor>();
  int32_t filled = 0;
  TControlPointArray CPoints;
  TControlPointRef CPselected;
  std::vector<int32_t> posSelected;
  std::vector<TControlPointRef> FloatedPoints;
  int32_t staticBitmapsUpdated = 0;
  int32_t xDigitazer = 0, yDigitazer = 0;
  int32_t xMouse = 0, yMouse = 0;
  double sizeStartValue = 0;
  int32_t pointSizeMax = 0;
  double opacityStartValue = 0;
  double tensionManualStartValue = 0;
  // Tiles of the two surfaces touched by rendering since a caller last
  // emptied the list.
  TTileList StoredTiles;
  // The undo record that keeps this spline while it is out of its layer.
  std::weak_ptr<TUndoState> DeletingUndoState;
  int32_t state = IDLE;

  virtual ~TSpline() = default;

  // ---- construction, copies and selection ----
  // A spline being drawn from (x, y): two points at the pen's size and
  // opacity, the second one floating; colours from the painting colours.
  static TSplineRef Make(double x, double y, TSplinesLayer* layer);
  // A finished spline over the given array (the array itself is taken).
  static TSplineRef MakeFromPoints(const TControlPointArray& points, TSplinesLayer* layer);
  // A copy in the layer with a new id and new surfaces; not rendered.
  TSplineRef Copy(TSplinesLayer* layer) const;
  // An undo snapshot: id -1, no layer, no surfaces, copied colours and points.
  TSplineRef CopyDataOnly() const;
  // Every distinct point copied once; a closed curve's copy closes on its
  // own first point.
  TControlPointArray CopyControlPoints() const;
  void ClearSelectedPoints();
  // Selects point i and floats the segments whose shape depends on it.
  void AddSelectedPoint(int32_t i);

  // ---- edit states and point operations ----
  int32_t Logic();
  int32_t DeleteControlPoint(int32_t i);
  // Removes the segment starting at i; the split-off part when the curve
  // falls in two (neither rendered nor added), else null.
  TSplineRef EraseSegment(int32_t i);
  int32_t ContinueMakingSpline(int32_t atEnd);
  int32_t ChangeControlPointCornerStatus(int32_t i);
  int32_t ChangeCPointTension(int32_t i, int32_t x, int32_t y);
  int32_t ChangeCPointSize(int32_t i, int32_t x, int32_t y, int32_t max);
  int32_t ChangeCPointOpacity(int32_t i, int32_t x, int32_t y);
  int32_t MoveControlPoint(int32_t i);
  TControlPointRef InsertControlPoint(int32_t i, double x, double y);
  int32_t ChangeLineWidth();
  int32_t Reverse();
  int32_t Logic_state_MAKE();
  int32_t Logic_state_MOVE_CONTROL_POINT();
  int32_t Logic_state_CHANGE_POINT_SIZE();
  int32_t Logic_state_CHANGE_POINT_OPACITY();
  int32_t Logic_state_CHANGE_POINT_TENSION();
  int32_t Logic_state_MOVE_SPLINE() { return 0; }

  // ---- the curve ----
  // Tensions, brush points and boxes of every segment from CPoints; a lone
  // point is dropped.
  int32_t CalculateSpline();
  int32_t SetControlPointTension(TControlPoint& point, int32_t index);
  std::vector<TBrushPointRef> HermiteInterpolatedSegment(const TControlPoint& p0, TControlPoint& p1,
                                                         const TControlPoint& p2,
                                                         const TControlPoint& p3);
  std::vector<TBrushPointRef> LinearInterpolatedSegment(TControlPoint& a, const TControlPoint& b);

  // ---- rendering ----
  int32_t UpdateFloatingBitmaps();
  // The segments the running edit cannot change, once per edit: 1 when it
  // rendered.
  int32_t UpdateStaticBitmaps2();
  // `unlisted`: the caller drops StoredTiles afterwards, so a frame's fill
  // on an empty surface may be pasted compact without listing its tiles.
  int32_t UpdateBitmaps(bool unlisted = false);
  int32_t UpdateFillLayer();
  int32_t StoreUsedTiles();
  int32_t DeletePixmaps();
  int32_t DeleteData();

  // ---- helpers ----
  bool Closed() const { return CPoints.size() >= 2 && CPoints.back() == CPoints.front(); }
  TSplinesLayer* Layer() const { return SplinesLayer.lock().get(); }
  // Two new surfaces in the layer's group.
  void MakeSurfaces(TSplinesLayer* layer);
  // Shortens CPoints by one; the new last point starts no segment.
  void RemoveLastElement();
  // Colours, fill flag and points back from a data-only copy, recalculated
  // and rendered.
  void RestoreFromData(const TSpline& data);

 private:
  void StrokeRasterizedPoints();
  void RenderFill(bool compact = false);
};

// A new point at (x, y) with the current spline pen's size and opacity.
TControlPointRef MakePenControlPoint(double x, double y);

// The id of the next spline made.
extern int32_t SplineIdCounter;
