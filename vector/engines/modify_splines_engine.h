// TModifySplinesEngine: the tool engine of a selected splines layer or
// panel frame. It draws new splines point by point, makes closed shapes
// from two clicks, edits points (move, insert, delete, corner, size,
// opacity, tension, continue) and runs the whole-spline tasks (width,
// colour, fill, delete, move, scale, rotate, duplicate, join, segment
// delete). The splines' own edit states do the dragging; every change is
// recorded with the spline undo records. Step and overlay here, the
// whole-spline tasks in modify_splines_engine_tasks.cpp.
#pragma once

#include <cstdint>
#include <memory>

#include "tools/tool_engine.h"
#include "vector/engines/spline_shape_constructor.h"
#include "vector/splines/splines_layer.h"

class TUaddSpline;
class TUremoveSpline;

class TModifySplinesEngine : public TToolEngine {
 public:
  // States.
  static constexpr int32_t NORMAL = 0;
  static constexpr int32_t AREA_SELECTING = 1;
  static constexpr int32_t JOIN_SPLINES = 2;
  static constexpr int32_t MOVE_SPLINE = 3;
  static constexpr int32_t SCALE_SPLINE = 4;
  static constexpr int32_t ROTATE_SPLINE = 5;
  static constexpr int32_t COPY_SPLINE = 6;
  static constexpr int32_t INTERACTIVE_ACTION = 7;
  static constexpr int32_t MAKE_SPLINE_SHAPE = 8;
  // Construction kinds (editMode 0).
  static constexpr int32_t DRAW_SPLINE = 0;
  static constexpr int32_t SPLINE_SHAPE = 1;
  // Tasks (editMode 1).
  static constexpr int32_t POINT_COMMON_EDIT = 0;
  static constexpr int32_t POINT_SIZE = 1;
  static constexpr int32_t POINT_OPACITY = 2;
  static constexpr int32_t POINT_TENSION = 3;
  static constexpr int32_t SPLINE_CONTINUE = 4;
  static constexpr int32_t SPLINE_WIDTH = 5;
  static constexpr int32_t SPLINE_COLOR = 6;
  static constexpr int32_t SPLINE_MOVE = 7;
  static constexpr int32_t SPLINE_SCALE = 8;
  static constexpr int32_t SPLINE_ROTATE = 9;
  static constexpr int32_t SPLINE_JOIN = 10;
  static constexpr int32_t SPLINE_COPY = 11;
  static constexpr int32_t SPLINE_DELETE = 12;
  static constexpr int32_t SPLINE_COLOR_FILL = 13;
  static constexpr int32_t SEGMENT_DELETE = 14;

  std::shared_ptr<TSplinesLayer> WorkingSplinesLayer;
  TSplineRef SelectedSpline;
  TControlPointRef SelectedCP;
  TSplineRef SplineMouseOver;
  TControlPointRef CPointMouseOver;
  int32_t idCP = 0;
  TControlPointRef VirtualCPointMouseOver;
  TControlPointRef CPointEraseSegment;
  int32_t editMode = 0;
  int32_t hideStroke = 0;
  int32_t autoColorFill = 0;
  int32_t scaleWidth = 0;
  int32_t realTimeUpdate = 0;
  int32_t colorSpline = 0;
  int32_t colorSelectedSpline = 170 | 170 << 8;
  int32_t colorCP = 255 | 170 << 8;
  int32_t colorCPselected = 255;
  int32_t colorCPselectedSegment = 255;
  std::shared_ptr<TSplineShapeConstructor> SplineShapeConstructor;
  int32_t xMouse = 0, yMouse = 0;
  double widthStart = 0, heightStart = 0, widthTransformed = 0, heightTransformed = 0;
  int32_t xCenter = 0, yCenter = 0;
  int32_t strokeRenderingRate = 10;
  int64_t strokeRenderingTimeMS = 0;
  std::shared_ptr<TUaddSpline> UAddSpline;
  std::shared_ptr<TUremoveSpline> URemoveSpline;
  int32_t state = NORMAL;
  int32_t constructionKind = DRAW_SPLINE;
  int32_t task = POINT_COMMON_EDIT;

  // 1, and the time kept, when a live refresh is due (at most 10 a second).
  virtual int32_t DisplayUpdateReady();
  // The layer to edit (null: none). Another layer first ends the running
  // action on the old one, storing its records.
  virtual int32_t Init(const std::shared_ptr<TSplinesLayer>& layer);
  virtual int32_t SetTask(int32_t newTask);
  // The box of the spline's points (whole pixels) as the start of a scale.
  virtual int32_t GetSplineDimensions(const TSpline& spline);
  int32_t Logic() override;
  int32_t Draw() override;

 private:
  int32_t Radius() const;
  void Step();
  void LogicNormal();
  void RemoveEmptiedSplines();
  void Hover();
  void Click();
  void PointTask(TSpline& s);
  void Construct();
  void LogicInteractive();
  void LogicShape();
  void RecordSeed();
  bool OpaqueColour();
  // The undo pattern's end: after-snapshot, refresh.
  void AfterChange(const TSplineRef& s);
  // Removes the spline with the Delete task's record pair.
  void DeleteSpline(const TSplineRef& s);
  // ---- whole-spline tasks ----
  void SplineTask(const TSplineRef& s);
  void SegmentDelete(const TSplineRef& s, int32_t i);
  void LogicJoin();
  void LogicMove();
  void LogicScale();
  void LogicRotate();
  void LogicCopy();
  void EndSplineDrag(const TSplineRef& s);
};

extern std::shared_ptr<TModifySplinesEngine> ModifySplinesEngine;
