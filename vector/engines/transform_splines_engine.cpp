/*
 * Turns pointer movement into small transforms applied straight to the control points of the
 * working layer's splines. Logic starts a drag on a press, applies each step's movement relative
 * to the step before, and calls Finish at the release if anything changed; Draw shows the curves
 * meanwhile. Mirror does its whole change in one call and ends through the same Finish. Pointer
 * and pivot are both converted to the layer's pixels first, so the control points can be changed
 * without regard to the view's zoom.
 */
#include "vector/engines/transform_splines_engine.h"

#include <algorithm>
#include <cmath>

#include "brushes/digitizer.h"
#include "brushes/pixel_helpers.h"
#include "document/active_elements.h"
#include "document/board.h"
#include "document/records/undo_manager.h"
#include "document/view_state.h"
#include "foundation/input_state.h"
#include "foundation/shortcuts.h"
#include "platform/canvas_painter.h"
#include "raster/pixmap_pools.h"
#include "raster/start_up_limits.h"
#include "vector/splines/transform_splines_layer_record.h"

std::shared_ptr<TTransformSplinesEngine> TransformSplinesEngine;

// A running drag has to end before the layer is replaced, because Finish works on
// WorkingSplinesLayer and would otherwise render and record the new one. Passing the same layer
// again leaves its drag running.
int32_t TTransformSplinesEngine::Init(const std::shared_ptr<TSplinesLayer>& layer) {
  if (WorkingSplinesLayer && layer != WorkingSplinesLayer && state == TRANSFORMING) {
    // The old layer's drag ends as a release ends it.
    if (transformed == 1) Finish();
    UStartTransformSplinesLayer = nullptr;
    state = IDLE;
  }
  WorkingSplinesLayer = layer;
  WorkingLayer = layer;
  FlushKeysBuffered();
  return 0;
}

// Maps the panel's focus from the view to layer pixels and cuts off the fraction. With a
// tileSizeFactor of 2, a focus of 400, a grid origin of 100 and a scale of 1.5, the result is 2 *
// 300 / 1.5 = 400.
void TTransformSplinesEngine::Pivot(double& cx, double& cy) const {
  const double f = WorkingSplinesLayer->tileSizeFactor;
  cx = static_cast<int32_t>(f * (ActivePanel->xFocus - ActivePanel->xBitmapGrid) /
                            ActiveBoard->scale);
  cy = static_cast<int32_t>(f * (ActivePanel->yFocus - ActivePanel->yBitmapGrid) /
                            ActiveBoard->scale);
}

// Must run before any control point changes. When the newest undo record is already a snapshot of
// this layer it serves as the state before, so two drags in a row store before, after, after.
void TTransformSplinesEngine::TakeBeforeSnapshot() {
  auto last = std::dynamic_pointer_cast<TUtransformSplinesLayer>(UndoManager->LastState);
  if (last && last->SplinesLayer.lock() == WorkingSplinesLayer) return;
  UStartTransformSplinesLayer = TUtransformSplinesLayer::Make(WorkingSplinesLayer.get());
}

void TTransformSplinesEngine::Finish() {
  TSplinesLayer& layer = *WorkingSplinesLayer;
  // Brush sizes follow the change of the frame's diagonal: from 300 by 400 to 600 by 800 it grows
  // from 500 to 1000, f is 2 and a size of 10 becomes 20, limited to BrushMaxSize.
  if (scaleWidth == 1) {
    const double d0 = std::hypot(widthStart, heightStart);
    const double d1 = std::hypot(widthTransformed, heightTransformed);
    const double f = d0 < 1 ? 1 : 1 + (d1 - d0) / d0;
    if (f != 1)
      for (const auto& s : layer.Splines) {
        // A closed spline holds its first control point again at the end; counting it would scale
        // that point's size twice.
        const size_t n = s->Closed() ? s->CPoints.size() - 1 : s->CPoints.size();
        for (size_t i = 0; i < n; i++)
          s->CPoints[i]->size =
              std::clamp(s->CPoints[i]->size * f, 0.0, static_cast<double>(BrushMaxSize));
        s->CalculateSpline();
      }
  }
  StoredTiles.clear();
  for (const auto& s : layer.Splines) {
    s->StoreUsedTiles();
    // The tiles are merged both before and after UpdateBitmaps, so the refresh covers the area a
    // spline has left as well as the one it now fills.
    ListAddMissingTiles(s->StoredTiles, StoredTiles);
    s->UpdateBitmaps();
    ListAddMissingTiles(s->StoredTiles, StoredTiles);
    s->StoredTiles.clear();
  }
  layer.RefreshTiles(StoredTiles, 0);
  if (UStartTransformSplinesLayer) {
    UndoManager->AddStoredState(UStartTransformSplinesLayer);
    UStartTransformSplinesLayer = nullptr;
  }
  UndoManager->AddStoredState(TUtransformSplinesLayer::Make(&layer));
}

int32_t TTransformSplinesEngine::Mirror(int32_t kind) {
  if (!WorkingSplinesLayer || !ActivePanel || !ActiveBoard) return 0;
  double cx, cy;
  Pivot(cx, cy);
  TakeBeforeSnapshot();
  for (const auto& s : WorkingSplinesLayer->Splines) MirrorControlPoints(s->CPoints, cx, cy, kind);
  // Finish recalculates nothing itself: the mirrored curves first.
  for (const auto& s : WorkingSplinesLayer->Splines) s->CalculateSpline();
  // The width fields still hold the sizes of the last drag, so Finish must not scale the brush
  // sizes by them here.
  const int32_t keep = scaleWidth;
  scaleWidth = 0;
  Finish();
  scaleWidth = keep;
  return 0;
}

int32_t TTransformSplinesEngine::Logic() {
  if (!WorkingSplinesLayer || !ActivePanel || !ActiveBoard || ActiveBoard->scale == 0) return 0;
  const double f = WorkingSplinesLayer->tileSizeFactor;
  if (Digitazer) {
    xDigitazer =
        static_cast<int32_t>(f * (Digitazer->x - ActivePanel->xBitmapGrid) / ActiveBoard->scale);
    yDigitazer =
        static_cast<int32_t>(f * (Digitazer->y - ActivePanel->yBitmapGrid) / ActiveBoard->scale);
  }
  if (state == IDLE) {
    if (Mouse.h1 == 0) return 0;
    xMouse = xDigitazer;
    yMouse = yDigitazer;
    // The tile area of the panel stands for the size being scaled; only the ratio between the
    // start and transformed values matters later.
    widthStart = widthTransformed = ActivePanel->nTilesX * pixmapTileSize;
    heightStart = heightTransformed = ActivePanel->nTilesY * pixmapTileSize;
    transformed = 0;
    state = TRANSFORMING;
    TakeBeforeSnapshot();
    return 0;
  }
  dxPos = dyPos = 0;
  dScaleX = dScaleY = dAngle = 0;
  // The release step applies no movement of its own. A press without a change drops its snapshot
  // and stores nothing.
  if (Mouse.b1 == 0) {
    if (transformed == 1) Finish();
    UStartTransformSplinesLayer = nullptr;
    state = IDLE;
    return 0;
  }
  if (operation == "translate") {
    dxPos = xDigitazer - xMouse;
    dyPos = yDigitazer - yMouse;
    xMouse = xDigitazer;
    yMouse = yDigitazer;
    if (dxPos == 0 && dyPos == 0) return 0;
  } else if (operation == "scale") {
    double dx = xDigitazer - xMouse, dy = yMouse - yDigitazer;
    // The physical direction counts in a flipped view.
    if (ViewFlippedHorizontally == 1) dx = -dx;
    if (ViewFlippedVertically == 1) dy = -dy;
    xMouse = xDigitazer;
    yMouse = yDigitazer;
    // With Ctrl the whole pointer distance goes into one proportional change, its sign taken from
    // the horizontal direction. A step of 30 and 40 has length 50, so a 1024 by 512 start gives dx
    // 50 and dy 25. A purely vertical step gives 0.
    if (ControlKeyShortcut && ControlKeyShortcut->IsDown()) {
      const double d = std::hypot(dx, dy);
      const double sign = dx > 0 ? 1 : dx < 0 ? -1 : 0;
      dx = sign * d;
      dy = sign * d * heightStart / widthStart;
    }
    // Dividing by the current size, not the starting one, makes the steps add up to the pointer's
    // travel: 50 on a width of 1000 is 0.05, and 50 more on 1050 brings it to 1100.
    dScaleX = widthTransformed >= 1 ? dx / widthTransformed : 0;
    dScaleY = heightTransformed >= 1 ? dy / heightTransformed : 0;
    // A step that would leave less than a pixel leaves that axis alone.
    if (std::fabs(widthTransformed * (1 + dScaleX)) < 1) dScaleX = 0;
    if (std::fabs(heightTransformed * (1 + dScaleY)) < 1) dScaleY = 0;
    if (dScaleX == 0 && dScaleY == 0) return 0;
    widthTransformed *= 1 + dScaleX;
    heightTransformed *= 1 + dScaleY;
  } else if (operation == "rotate") {
    // Only horizontal travel turns the splines: 36 layer pixels give 20.
    dAngle = (xDigitazer - xMouse) * 200.0 / 360.0;
    xMouse = xDigitazer;
    if (dAngle == 0) return 0;
  } else {
    return 0;
  }
  double cx, cy;
  Pivot(cx, cy);
  for (const auto& s : WorkingSplinesLayer->Splines) {
    TransformControlPoints(s->CPoints, cx, cy, dxPos, dyPos, dAngle, dScaleX, dScaleY);
    s->CalculateSpline();
  }
  transformed = 1;
  return 0;
}

int32_t TTransformSplinesEngine::Draw() {
  if (state != TRANSFORMING || !WorkingSplinesLayer || !ActivePanel || !ActiveBoard) return 0;
  const double k = ActiveBoard->scale / WorkingSplinesLayer->tileSizeFactor;
  const double gx = ActivePanel->xBitmapGrid, gy = ActivePanel->yBitmapGrid;
  SetDrawColorInt(colorSpline);
  for (const auto& s : WorkingSplinesLayer->Splines) {
    // Carrying the previous brush point over from one control point to the next joins their
    // stretches into one line; starting again at null keeps separate splines apart.
    const TBrushPoint* prev = nullptr;
    const size_t n = s->Closed() ? s->CPoints.size() - 1 : s->CPoints.size();
    for (size_t i = 0; i < n; i++)
      for (const auto& b : s->CPoints[i]->BrushPoints) {
        if (prev)
          MirroredDrawLine(static_cast<float>(prev->x * k + gx),
                           static_cast<float>(prev->y * k + gy), static_cast<float>(b->x * k + gx),
                           static_cast<float>(b->y * k + gy));
        prev = b.get();
      }
  }
  SetDrawColor(255, 255, 255);
  return 0;
}
