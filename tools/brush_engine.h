// The brush engine, which runs the brush and the eraser: pen samples become
// stroke points (averaged over a ring of recent samples, corners cut, an
// ease-out when the pen lifts); whole strokes queue and are rendered onto
// their layer in time slices of at most 100 ms per logic step through the
// polygon rasterizer, each stored as one undo step when done. A click made
// while Ctrl is held starts a polyline of straight segments committed click
// by click, previewed live for small brushes and as an outline for large
// ones.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "brushes/brush_point.h"
#include "tools/tool_engine.h"

class TSuperBrushTool;

// One stroke from the pen going down to its last rendered point. It keeps
// the layer and the brush it was started with, and the random seed its
// jitter repeats from.
class TBrushStroke {
 public:
  int32_t active = 1;
  std::shared_ptr<std::vector<TBrushPointRef>> Points =
      std::make_shared<std::vector<TBrushPointRef>>();
  int32_t idPoints = 0;  // the next point to render
  int32_t started = 0;   // 1 once the layer's stroke was initialised
  std::shared_ptr<TBaseBitmapLayer> Layer;
  std::shared_ptr<TSuperBrushTool> Tool;
  int32_t randomSeed = 0;
};

using TBrushStrokeRef = std::shared_ptr<TBrushStroke>;

class TBrushEngine : public TToolEngine {
 public:
  static constexpr int32_t IDLE = 0, FREEHAND_STROKE = 1, STRAIGHT_LINE_STROKE = 2;

  std::shared_ptr<TSuperBrushTool> BrushTool;
  TBrushStrokeRef CurrentStroke;            // the freehand stroke still taking points
  std::list<TBrushStrokeRef> BrushStrokes;  // queued for rendering, oldest first
  std::vector<TBrushPointRef> InputPoints;  // the ring of recent samples, oldest first
  int32_t nInputPoints = 8;
  TBrushPointRef P1, P2, P3, P4;  // the last four averaged samples, P4 the newest
  int32_t interpolate = 1;
  int32_t smoothing = 1;
  int32_t strokeBlocking = 0;
  int32_t mirrorDraw = 0;
  int64_t currentMillisecs = 0;
  int64_t strokeRenderingTime = 0;
  int64_t strokeRenderingTimeMAX = 100;
  double outSpeedStart = -1, outPressureStart = -1, outSpeed = 0;
  double easeOutFactor = -1;
  int64_t timeClicked = 0;
  TBrushPointRef PstraightLineStart, PstraightLineEnd;
  int64_t displayUpdateTimeCounter = 0;
  int32_t continueStraightLine = 0;
  int32_t state = IDLE;

  int32_t Logic() override;
  int32_t Draw() override;
  // Leaves no stroke open, then takes the brush and the layer (or none): a
  // freehand stroke ends as if the pen lifted, queued strokes are rendered
  // and stored, an uncommitted straight segment is dropped. Key hits are
  // flushed.
  virtual int32_t Init(const std::shared_ptr<TSuperBrushTool>& tool,
                       const std::shared_ptr<TBaseBitmapLayer>& layer);
  // 0: 8 samples, no corner cutting; 1, 2, 3: 8, 16, 24 samples with it.
  // Other values change only `smoothing`. The ring takes the length at the
  // next stroke start.
  virtual int32_t SetSmoothing(int32_t level);
  // Renders queued points of the stroke for one time slice.
  virtual int32_t LogicActiveStroke(const TBrushStrokeRef& stroke);

 private:
  // Logic's steps.
  bool StartStraightLineOrRuler();
  void FreehandStep();
  bool StraightLineStep();
  void EndFreehand();
  void CancelStraightLine();
  // Renders the straight segment start-end onto the working layer.
  void RenderSegment();
  // Renders every queued stroke to its end (no time slice).
  void FinishQueuedStrokes();
  void DrawStraightLine();

  // The end the live preview was last made for; none without a preview.
  bool previewMade = false;
  double xPreviewEnd = 0, yPreviewEnd = 0;
};

extern std::shared_ptr<TBrushEngine> BrushEngine;
