/*
 * Turns pen movement into brush strokes on the working layer, either freehand or as a chain of
 * straight segments. Logic reads the pen, lets the rulers take the input first while idle, then
 * adds smoothed points to CurrentStroke or moves the end of the straight line. Freehand strokes
 * wait in BrushStrokes, whose front one LogicActiveStroke renders in time slices, so the pen can
 * run ahead of the rendering; straight segments bypass that queue. CurrentStroke marks the stroke
 * that is still growing, and a queued stroke is finished only once it is no longer CurrentStroke.
 * Init sets the layer and tool that Logic and Draw depend on.
 */
#include "tools/brush_engine.h"

#include <algorithm>
#include <cmath>

#include "brushes/digitizer.h"
#include "brushes/painting_colors.h"
#include "brushes/stroke_random_seed.h"
#include "brushes/tool_settings.h"
#include "document/active_elements.h"
#include "document/base_bitmap_layer.h"
#include "document/rasterizer.h"
#include "document/view_state.h"
#include "foundation/function_trace.h"
#include "foundation/input_state.h"
#include "foundation/run_log.h"
#include "foundation/shortcuts.h"
#include "platform/canvas_painter.h"
#include "platform/system.h"
#include "raster/start_up_limits.h"
#include "tools/clipped_line.h"
#include "tools/constraint_direction_points.h"
#include "tools/direction_constraints.h"
#include "tools/line_ruler.h"

std::shared_ptr<TBrushEngine> BrushEngine;

namespace {

// A shortcut that does not exist counts as not held.
bool CtrlDown() {
  return ControlKeyShortcut && ControlKeyShortcut->IsDown() == 1;
}

bool ShiftDown() {
  return ShiftKeyShortcut && ShiftKeyShortcut->IsDown() == 1;
}

double Distance(const TBrushPoint& a, const TBrushPoint& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

TBrushPointRef Averaged(const std::vector<TBrushPointRef>& ring) {
  std::vector<const TBrushPoint*> samples;
  samples.reserve(ring.size());
  for (const TBrushPointRef& p : ring) samples.push_back(p.get());
  auto average = std::make_shared<TBrushPoint>();
  average->MakeAveragedPoint(samples);
  return average;
}

TBrushPointRef PointAt(double x, double y, double pressure) {
  auto p = std::make_shared<TBrushPoint>();
  p->Make(x, y);
  p->pressure = pressure;
  return p;
}

TBrushPointArrayRef ArrayOf(std::vector<TBrushPointRef> points) {
  return std::make_shared<TBrushPointArray>(std::move(points));
}

}  // namespace

// Levels 0 and 1 both average 8 samples and differ only in interpolate, which turns on the corner
// cutting in FreehandStep. A level outside 0 to 3 is stored, but the sample count and interpolate
// keep their values.
int32_t TBrushEngine::SetSmoothing(int32_t level) {
  smoothing = level;
  constexpr int32_t lengths[] = {8, 8, 16, 24};
  if (level >= 0 && level <= 3) {
    nInputPoints = lengths[level];
    interpolate = level == 0 ? 0 : 1;
  }
  return 0;
}

int32_t TBrushEngine::Init(const std::shared_ptr<TSuperBrushTool>& tool,
                           const std::shared_ptr<TBaseBitmapLayer>& layer) {
  // EndFreehand has to come before FinishQueuedStrokes: it clears CurrentStroke, without which
  // LogicActiveStroke would never finish that stroke and the loop would not end. The queue is
  // drained before the tool and layer change.
  if (state == FREEHAND_STROKE)
    EndFreehand();
  else if (state == STRAIGHT_LINE_STROKE)
    CancelStraightLine();
  FinishQueuedStrokes();
  BrushTool = tool;
  WorkingLayer = layer;
  state = IDLE;
  PstraightLineStart = PstraightLineEnd = nullptr;
  ready = 1;
  FlushKeysBuffered();
  return 0;
}

// Stops taking samples but leaves the stroke in BrushStrokes, where the rendering catches up and
// finishes it. An easeOutFactor of -1 means that no ease-out has begun.
void TBrushEngine::EndFreehand() {
  state = IDLE;
  CurrentStroke = nullptr;
  InputPoints.clear();
  P1 = P2 = P3 = P4 = nullptr;
  easeOutFactor = -1;
  if (Digitazer) Digitazer->penActive = 0;
}

// Takes back only the segment being previewed; segments already ended by a click were finished and
// stay.
void TBrushEngine::CancelStraightLine() {
  if (WorkingLayer && WorkingLayer->BrushTool) {
    WorkingLayer->RemoveStroke();
    WorkingLayer->FinishStroke(0);
  }
  CurrentStroke = nullptr;
  state = IDLE;
  if (ConstraintDirectionPoints) ConstraintDirectionPoints->P = nullptr;
  if (Digitazer) Digitazer->penActive = 0;
  previewMade = false;
}

// Renders everything still queued before returning, slice after slice. Strokes without points or
// layer are dropped here, because LogicActiveStroke returns early on them without removing them.
void TBrushEngine::FinishQueuedStrokes() {
  while (!BrushStrokes.empty()) {
    // A copy of the pointer, so the stroke outlives its removal from the list inside
    // LogicActiveStroke.
    const TBrushStrokeRef stroke = BrushStrokes.front();
    if (stroke->Points->empty() || !stroke->Layer) {
      BrushStrokes.pop_front();
      continue;
    }
    LogicActiveStroke(stroke);
  }
}

int32_t TBrushEngine::Logic() {
  TAFdebugScope af("TBrushEngine/Logic");
  if (Digitazer) Digitazer->SetPressure();
  TSuperBoard* board = EditedBoard();
  const bool penOnLayer =
      WorkingLayer && BrushTool && ActivePanel && board && board->scale != 0 && Digitazer;
  if (penOnLayer) {
    // With a direction constraint on, holding Shift during a stroke freezes the pen position at
    // its last value.
    if (state == IDLE || DirectionConstraintMode == 0 || !ShiftDown())
      PenInPanelPixels(xDigitazer, yDigitazer, WorkingLayer->tileSizeFactor);
    // False means a ruler has used this step, so no stroke may start from the same input. The
    // state is tested again below because the call may have begun a straight line.
    if (state == IDLE && !StartStraightLineOrRuler()) return 0;
    if (state == IDLE && Mouse.b1 == 1) {
      CurrentStroke = std::make_shared<TBrushStroke>();
      CurrentStroke->Layer = WorkingLayer;
      CurrentStroke->Tool = BrushTool;
      // The seed travels with the stroke, since rendering may begin later, after other strokes in
      // the queue.
      CurrentStroke->randomSeed = RndSeed();
      BrushStrokes.push_back(CurrentStroke);
      state = FREEHAND_STROKE;
    }
    if (state == FREEHAND_STROKE) {
      af->pos = 10;
      FreehandStep();
    } else if (state == STRAIGHT_LINE_STROKE) {
      af->pos = 20;
      if (!StraightLineStep()) return 0;
    }
  }
  af->pos = 50;
  // Queued strokes rest while a straight line is open, as its preview holds a stroke on the layer.
  if ((state == IDLE || state == FREEHAND_STROKE) && !BrushStrokes.empty())
    LogicActiveStroke(BrushStrokes.front());
  ready = state == FREEHAND_STROKE || !BrushStrokes.empty() ? 0 : 1;
  return 0;
}

// Returns true when Logic may go on, with state changed if a straight line began, and false when a
// ruler is busy or its outline has just been stroked.
bool TBrushEngine::StartStraightLineOrRuler() {
  if (mirrorDraw == 1 && MirrorLineRuler && !(ActiveRuler && ActiveRuler->MarkerMouseOver)) {
    MirrorLineRuler->Logic(WorkingLayer);
    if (MirrorLineRuler->state != TSuperRuler::IDLE) return false;
  }
  if (!ActiveRuler) {
    if (continueStraightLine == 1 && PstraightLineStart && PstraightLineEnd) {
      // The new line starts where the previous one ended, which is why finishing a line keeps both
      // of its points.
      PstraightLineStart = PstraightLineEnd;
      PstraightLineEnd = PstraightLineStart->Copy();
      state = STRAIGHT_LINE_STROKE;
      StrokeRandomSeed = RndSeed();
      continueStraightLine = 0;
      return true;
    }
    continueStraightLine = 0;
    if (CtrlDown()) DirectionConstraintForced = 1;
    if ((DirectionConstraintMode != 0 || DirectionConstraintForced == 1) && Mouse.h1 > 0 &&
        BrushStrokes.empty()) {
      PstraightLineStart = PointAt(xDigitazer, yDigitazer, 1.0);
      PstraightLineEnd = PstraightLineStart->Copy();
      state = STRAIGHT_LINE_STROKE;
      // Re-rendered previews repeat the same jitter.
      StrokeRandomSeed = RndSeed();
      // The click is used up here, because StraightLineStep runs in the same Logic call and would
      // take it as the end of a zero-length segment, finishing the line at once.
      Mouse.h1 = 0;
      previewMade = false;
    }
    return true;
  }
  ActiveRuler->Logic(WorkingLayer);
  if (ActiveRuler->state != TSuperRuler::IDLE) return false;
  if (BrushStrokes.empty() && BrushStrokeActiveRulerShortcut &&
      BrushStrokeActiveRulerShortcut->IsHit()) {
    const TBrushPointArrayRef points = ArrayOf(ActiveRuler->GetAllBrushPoints());
    WorkingLayer->InitStroke(BrushTool, PrimaryColor, strokeBlocking);
    RasterPolygon->SetPoints(points);
    RasterPolygon->FullStroke(WorkingLayer, 0);
    if (mirrorDraw == 1) {
      MirrorRasterPolygon->SetPoints(ArrayOf(MirrorBrushPoints(*points)));
      MirrorRasterPolygon->FullStroke(WorkingLayer, 0);
    }
    WorkingLayer->FinishStroke(1);
    return false;
  }
  return true;
}

// Averages the latest samples into P4 and shifts the older averages down to P1, then adds points
// to CurrentStroke. After the button is released it keeps running, easing speed and pressure out,
// until the stroke has slowed down.
void TBrushEngine::FreehandStep() {
  auto sample = std::make_shared<TBrushPoint>();
  sample->MakeFromData(xDigitazer, yDigitazer, Digitazer->speed, Digitazer->pressure);
  if (InputPoints.empty()) {
    // The first sample fills the whole window, so the average starts exactly at the pen instead of
    // needing a special case for a part-filled window.
    for (int32_t i = 0; i < std::max(nInputPoints, 1); i++)
      InputPoints.push_back(std::make_shared<TBrushPoint>(*sample));
  } else {
    std::rotate(InputPoints.begin(), InputPoints.begin() + 1, InputPoints.end());
    InputPoints.back() = sample;
  }
  if (!P1) {
    P1 = P2 = P3 = P4 = Averaged(InputPoints);
  } else {
    P1 = P2;
    P2 = P3;
    P3 = P4;
    P4 = Averaged(InputPoints);
    if (Mouse.b1 == 0) {
      if (easeOutFactor == -1) {
        easeOutFactor = 1;
        outSpeedStart = outSpeed = P4->speed;
        outPressureStart = P4->pressure;
      } else {
        // With 8 samples the step is 1.2 * 2.5 = 3, or 9 without interpolation; with 24 it is 1.8,
        // a gentler end. The factor itself grows and divides a speed already reduced, so a step of
        // 3 gives speeds of 1, 1/3 and 1/27 of the start.
        double step = 1.2 * (1 + (2 - double(InputPoints.size()) / 16));
        if (interpolate == 0) step *= step;
        easeOutFactor *= step;
      }
      outSpeed /= easeOutFactor;
      // A pen lifted at rest has nothing to ease out: its pressure goes to 0.
      const double ratio = outSpeedStart > 0 ? outSpeed / outSpeedStart : 0.0;
      double pressure = outPressureStart * std::pow(ratio, 0.4);
      // Pulls faint pressure down to zero faster: 0.08 becomes 0.04, and anything below about
      // 0.067 ends at 0.
      if (pressure < 0.1) pressure -= 2 * (0.1 - pressure);
      if (pressure < 0) pressure = 0;
      P4 = Averaged(InputPoints);
      P4->speed = outSpeed;
      P4->pressure = pressure;
    }
  }
  // Interpolation works one point behind, because rounding the corner at P3 needs P4 beyond it.
  const TBrushPointRef& candidate = interpolate == 1 ? P3 : P4;
  std::vector<TBrushPointRef>& points = *CurrentStroke->Points;
  if (ActiveRuler) {
    points.push_back(ActiveRuler->GetProjectedBrushPoint(*candidate));
  } else if (points.empty()) {
    points.push_back(candidate->Copy());
  } else if (Distance(*points.back(), *P3) > 4 && interpolate == 1) {
    // Corners are cut by half: the midpoint of P2-P3, then P3 moved halfway
    // toward the midpoint of the two midpoints around it.
    const double mx = (P2->x + P3->x) / 2, my = (P2->y + P3->y) / 2;
    auto m = std::make_shared<TBrushPoint>();
    m->MakeConnectedPoint(mx, my, P2.get(), P3.get());
    points.push_back(m);
    // For P2 (0,0), P3 (10,0) and P4 (10,10) the midpoints are (5,0) and (10,5), q is (7.5,2.5)
    // and the point added is (8.75,1.25).
    const double qx = (mx + (P3->x + P4->x) / 2) / 2, qy = (my + (P3->y + P4->y) / 2) / 2;
    TBrushPointRef k = P3->Copy();
    k->x = qx + (P3->x - qx) * 0.5;
    k->y = qy + (P3->y - qy) * 0.5;
    points.push_back(k);
  } else {
    points.push_back(candidate->Copy());
  }
  // Tested on P3, so the slowed point has moved on from P4 first. From speed 10 with a step of 3,
  // P4 gets 10, 3.3 and 0.37, and the stroke ends on the fourth step after release.
  if (Mouse.b1 == 0 && P3->speed < 0.5) EndFreehand();
}

// Replaces the previous preview of the segment and leaves the layer's stroke open; the caller
// finishes it, or CancelStraightLine removes it. The end is remembered so that StraightLineStep
// can tell whether the preview is out of date.
void TBrushEngine::RenderSegment() {
  if (WorkingLayer->BrushTool) WorkingLayer->RemoveStroke();
  WorkingLayer->InitStroke(BrushTool, PrimaryColor, strokeBlocking);
  RasterPolygon->SetPoints(ArrayOf({PstraightLineStart, PstraightLineEnd}));
  RasterPolygon->FullStroke(WorkingLayer, 0);
  if (mirrorDraw == 1) {
    MirrorRasterPolygon->SetPoints(
        ArrayOf({MirrorBrushPoint(*PstraightLineStart), MirrorBrushPoint(*PstraightLineEnd)}));
    MirrorRasterPolygon->FullStroke(WorkingLayer, 0);
  }
  previewMade = true;
  xPreviewEnd = PstraightLineEnd->x;
  yPreviewEnd = PstraightLineEnd->y;
}

// Returns false only when the line has been finished, which makes Logic return at once; a
// cancelled line returns true.
bool TBrushEngine::StraightLineStep() {
  if (CtrlDown()) DirectionConstraintForced = 1;
  // Escape has no effect while DirectionConstraintForced is 1, and holding Ctrl sets it in each
  // step.
  const bool goesOn =
      (DirectionConstraintMode != 0 && EscapeKeyHit == 0) || DirectionConstraintForced == 1;
  if (!goesOn) {
    CancelStraightLine();
    return true;
  }
  // Shift keeps the end where it is. In modes 2 and 3 the end comes from ConstraintDirectionPoints
  // unless Ctrl is held, which lets it follow the pen.
  if (!ShiftDown()) {
    if ((DirectionConstraintMode == 2 || DirectionConstraintMode == 3) && !CtrlDown()) {
      auto p = std::make_shared<TPerspectiveConstraintPoint>(
          ConstraintDirectionPoints->GetPoint(PstraightLineStart->x, PstraightLineStart->y,
                                              xDigitazer, yDigitazer, WorkingLayer.get()));
      ConstraintDirectionPoints->P = p;
      PstraightLineEnd = PointAt(p->x, p->y, 1.0);
    } else {
      PstraightLineEnd = PointAt(xDigitazer, yDigitazer, 1.0);
    }
  }
  const int64_t now = Millisecs();
  bool finish = EnterKeyHit != 0;
  const bool clicked = Mouse.h1 > 0;
  if (!finish && clicked) {
    // A second click within 250 ms ends the line, as does a click close to the segment's start:
    // with a tileSizeFactor of 2, nearer than 10.
    finish = now - timeClicked < 250 ||
             Distance(*PstraightLineStart, *PstraightLineEnd) < 5 * WorkingLayer->tileSizeFactor;
    timeClicked = now;
  }
  const bool quick = BrushTool->sizeDefault >= QuickStraightLineBrushSize;
  if (!quick) {
    currentMillisecs = now;
    if (currentMillisecs - displayUpdateTimeCounter > 2 * strokeRenderingTime) {
      RenderSegment();
      WorkingLayer->UpdatePanel(&WorkingLayer->StoredTiles, 33);
      displayUpdateTimeCounter = now;
    }
  }
  if (clicked || finish) {
    // Large brushes render the segment only now; a throttled preview made
    // for another end is brought up to date first.
    const bool stale = !previewMade || !WorkingLayer->BrushTool ||
                       xPreviewEnd != PstraightLineEnd->x || yPreviewEnd != PstraightLineEnd->y;
    if (quick || stale) RenderSegment();
    WorkingLayer->FinishStroke(1);
    previewMade = false;
    if (finish) {
      CurrentStroke = nullptr;
      state = IDLE;
      if (ConstraintDirectionPoints) ConstraintDirectionPoints->P = nullptr;
      Digitazer->penActive = 0;
      return false;
    }
    // A single click ends only this segment; the next one grows from its end.
    PstraightLineStart = PstraightLineEnd->Copy();
  }
  return true;
}

// Renders as many waiting points as fit in one time slice; idPoints remembers where to resume. The
// layer and rasterizers are set up on the stroke's first slice.
int32_t TBrushEngine::LogicActiveStroke(const TBrushStrokeRef& stroke) {
  TAFdebugScope af("TBrushEngine/LogicActiveStroke");
  const int64_t t0 = currentMillisecs = Millisecs();
  strokeRenderingTime = 0;
  const std::vector<TBrushPointRef>& points = *stroke->Points;
  if (points.empty() || !stroke->Layer) return 0;
  TBaseBitmapLayer& layer = *stroke->Layer;
  if (stroke->started == 0) {
    StrokeRandomSeed = stroke->randomSeed;
    layer.InitStroke(stroke->Tool, PrimaryColor, strokeBlocking);
    RasterPolygon->SetPoints(ArrayOf({points[0]}));
    RasterPolygon->InitStroke(stroke->Layer);
    if (mirrorDraw == 1) {
      MirrorRasterPolygon->SetPoints(ArrayOf({MirrorBrushPoint(*points[0])}));
      MirrorRasterPolygon->InitStroke(stroke->Layer);
    }
    stroke->started = 1;
    displayUpdateTimeCounter = currentMillisecs;
  }
  for (;;) {
    if (size_t(stroke->idPoints) >= points.size()) {
      // Having no points left ends the stroke only if the pen is done with it; CurrentStroke may
      // still get more.
      if (stroke != CurrentStroke) {
        layer.FinishStroke(1);
        BrushStrokes.remove(stroke);
      }
      break;
    }
    const TBrushPointRef& point = points[size_t(stroke->idPoints)];
    RasterPolygon->AddPoint(point);
    RasterPolygon->StrokeBrushPoints();
    if (mirrorDraw == 1) {
      MirrorRasterPolygon->AddPoint(MirrorBrushPoint(*point));
      MirrorRasterPolygon->StrokeBrushPoints();
    }
    stroke->idPoints++;
    currentMillisecs = Millisecs();
    strokeRenderingTime = currentMillisecs - t0;
    // Checked after a point is rendered, so each call makes progress even when a single point
    // exceeds the limit.
    if (strokeRenderingTime > strokeRenderingTimeMAX) {
      DebugLine(" >strokeRenderingTimeMAX passed time:" + std::to_string(strokeRenderingTime));
      break;
    }
  }
  // Keeps panel updates rare when rendering is slow: after a 10 ms slice, one is made only if more
  // than 50 ms have passed since the last.
  if (5 * strokeRenderingTime < currentMillisecs - displayUpdateTimeCounter) {
    layer.UpdatePanel(&layer.ChangedTiles, 32);
    displayUpdateTimeCounter = Millisecs();
  }
  return 0;
}

int32_t TBrushEngine::Draw() {
  TSuperBoard* board = EditedBoard();
  if (!WorkingLayer || !ActivePanel || !board) return 0;
  const int32_t k = state == IDLE ? 0 : 1;
  if (mirrorDraw == 1 && MirrorLineRuler) MirrorLineRuler->Draw(k);
  if (ActiveRuler) ActiveRuler->Draw(k);
  if (DirectionConstraintMode != 0 || DirectionConstraintForced == 1) {
    // The guides pass through the start of the straight line, else the pen, or with a ruler the
    // point projected on it.
    if (!ActiveRuler) {
      if (state == STRAIGHT_LINE_STROKE && PstraightLineStart)
        DrawDirectionConstraintGuides(PstraightLineStart->x, PstraightLineStart->y, *WorkingLayer);
      else
        DrawDirectionConstraintGuides(xDigitazer, yDigitazer, *WorkingLayer);
    } else if (!ActiveRuler->MarkerMouseOver) {
      DrawDirectionConstraintGuides(ActiveRuler->xProjected, ActiveRuler->yProjected,
                                    *WorkingLayer);
    }
  }
  if (state == STRAIGHT_LINE_STROKE && PstraightLineStart && PstraightLineEnd) DrawStraightLine();
  return 0;
}

void TBrushEngine::DrawStraightLine() {
  const int32_t f = WorkingLayer->tileSizeFactor;
  const double scale = EditedBoard()->scale;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  LayerToCanvas(PstraightLineStart->x, PstraightLineStart->y, f, x1, y1);
  LayerToCanvas(PstraightLineEnd->x, PstraightLineEnd->y, f, x2, y2);
  if (PrimaryColor) SetDrawColor(PrimaryColor->R, PrimaryColor->G, PrimaryColor->B);
  if ((DirectionConstraintMode == 1 || DirectionConstraintForced == 1) &&
      std::hypot(x2 - x1, y2 - y1) > 5 * f) {
    SetDrawAlpha(0.3f);
    // Canvas size of one tile: 256 pixels at a tileSizeFactor of 2 and a scale of 1.5 give 192.
    // The tile counts turn this into the clipping rectangle.
    const double side = double(WorkingLayer->tileSize) / f * scale;
    DrawLineClippedToRect(x1, y1, x2, y2, ActivePanel->xBitmapGrid, ActivePanel->yBitmapGrid,
                          ActivePanel->nTilesX * side, ActivePanel->nTilesY * side);
  }
  // Brushes this large get no rendered preview while the end moves, so a translucent line of the
  // brush's width stands in for it, with a thin opaque one along the centre.
  if (BrushTool && BrushTool->sizeDefault >= QuickStraightLineBrushSize) {
    std::vector<std::pair<TBrushPointRef, TBrushPointRef>> segments = {
        {PstraightLineStart, PstraightLineEnd}};
    if (mirrorDraw == 1)
      segments.push_back(
          {MirrorBrushPoint(*PstraightLineStart), MirrorBrushPoint(*PstraightLineEnd)});
    for (const auto& [a, b] : segments) {
      double ax = 0, ay = 0, bx = 0, by = 0;
      LayerToCanvas(a->x, a->y, f, ax, ay);
      LayerToCanvas(b->x, b->y, f, bx, by);
      SetDrawAlpha(1);
      SetLineWidth(1);
      MirroredDrawLine(ax, ay, bx, by);
      SetDrawAlpha(0.6f);
      SetLineWidth(float(BrushTool->sizeDefault * scale));
      MirroredDrawLine(ax, ay, bx, by);
    }
    SetLineWidth(1);
  }
  // Leaves opaque white as the drawing state for whatever is drawn next.
  SetDrawAlpha(1);
  SetDrawColor(255, 255, 255);
}
