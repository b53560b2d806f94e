/*
 * Turns pointer, button and key state into edits of the splines in WorkingSplinesLayer and draws
 * the overlay for them. Logic runs one Step per call, which converts the pointer to layer
 * coordinates and hands control to the handler of the current state. A click in NORMAL either
 * edits at once or starts a state that later steps continue until its handler returns to NORMAL.
 * Point edits note the used tiles and a before-snapshot, and end with an after-snapshot and a
 * refresh. URemoveSpline lives across steps and marks a spline already in the layer whose creation
 * has no undo record yet. Init has to supply a layer first.
 */
#include "vector/engines/modify_splines_engine.h"

#include <algorithm>
#include <cmath>

#include "brushes/digitizer.h"
#include "brushes/painting_colors.h"
#include "brushes/pixel_helpers.h"
#include "brushes/stroke_random_seed.h"
#include "document/active_elements.h"
#include "document/board.h"
#include "document/records/undo_manager.h"
#include "document/view_state.h"
#include "foundation/input_state.h"
#include "foundation/shortcuts.h"
#include "platform/canvas_painter.h"
#include "platform/dialog_responder.h"
#include "platform/system.h"
#include "raster/pixmap_pools.h"
#include "raster/start_up_limits.h"
#include "tools/clipped_line.h"
#include "tools/direction_constraints.h"
#include "vector/splines/add_spline_record.h"
#include "vector/splines/border_spline_layer.h"
#include "vector/splines/change_spline_record.h"
#include "vector/splines/remove_spline_record.h"

std::shared_ptr<TModifySplinesEngine> ModifySplinesEngine;

namespace {

constexpr const char* kTransparentColour = "Spline can not have transparent color!";

// A shortcut that is not set counts as not pressed.
bool Down(const TShortCutRef& shortcut) {
  return shortcut && shortcut->IsDown() != 0;
}

}  // namespace

// Has a side effect: a 1 restarts the interval, so ask once per refresh. At a rate of 10 the
// interval is 1000 / 10 = 100 ms and the test is strict, so 101 ms pass it and 100 do not. The
// absolute difference also lets a clock that has jumped back trigger a refresh. The rate must not
// be 0, as it is a divisor.
int32_t TModifySplinesEngine::DisplayUpdateReady() {
  const int64_t now = Millisecs();
  if (std::llabs(now - strokeRenderingTimeMS) > 1000 / strokeRenderingRate) {
    strokeRenderingTimeMS = now;
    return 1;
  }
  return 0;
}

// Must finish the old action before WorkingSplinesLayer changes, because Step and the handlers
// work on that member. The real mouse and key values are put back afterwards, so the new layer
// sees the user's own input.
int32_t TModifySplinesEngine::Init(const std::shared_ptr<TSplinesLayer>& layer) {
  if (WorkingSplinesLayer && layer != WorkingSplinesLayer && state != NORMAL && ActivePanel &&
      ActiveBoard) {
    // The old layer's action ends as its own input would end it: Enter ends
    // making, a release a drag, Escape a shape, a click on nothing a join.
    const TMousePointer savedMouse = Mouse;
    const int32_t savedEnter = EnterKeyHit, savedEscape = EscapeKeyHit;
    Mouse.b1 = 0;
    Mouse.h1 = 0;
    EnterKeyHit = 1;
    EscapeKeyHit = state == MAKE_SPLINE_SHAPE ? 1 : 0;
    // A join changes nothing until its second click, so it can be dropped without a step.
    if (state == JOIN_SPLINES) state = NORMAL;
    // One step may not be enough to end an action, and the limit of three keeps a state that does
    // not end from looping here; the state is forced to NORMAL below in any case.
    for (int32_t k = 0; k < 3 && state != NORMAL; k++) Step();
    // Normally the next NORMAL step does this, but that step would already look at the new layer
    // and miss a spline left without points in the old one.
    RemoveEmptiedSplines();
    Mouse = savedMouse;
    EnterKeyHit = savedEnter;
    EscapeKeyHit = savedEscape;
    state = NORMAL;
  }
  WorkingSplinesLayer = layer;
  WorkingLayer = layer;
  // Selection and hover results refer to splines of the previous layer, so none may survive the
  // switch.
  SelectedSpline = nullptr;
  SelectedCP = nullptr;
  SplineMouseOver = nullptr;
  CPointMouseOver = nullptr;
  VirtualCPointMouseOver = nullptr;
  CPointEraseSegment = nullptr;
  idCP = 0;
  task = POINT_COMMON_EDIT;
  // The frame's layer gets no live bitmap refresh in LogicInteractive; other layers do.
  realTimeUpdate = layer && layer == ActiveBorderSplineLayer ? 0 : 1;
  // Filled in just when none is set, so a shape chosen earlier is kept.
  if (!SplineShapeConstructor) SplineShapeConstructor = SuperElipseConstructor;
  FlushKeysBuffered();
  return 0;
}

int32_t TModifySplinesEngine::SetTask(int32_t newTask) {
  task = newTask;
  return 0;
}

// Pick distance in layer coordinates: 5 panel pixels times the layer's tileSizeFactor, so 10 at a
// factor of 2. On the canvas the reach grows with the board's scale. Needs a layer.
int32_t TModifySplinesEngine::Radius() const {
  return WorkingSplinesLayer->tileSizeFactor * 5;
}

// LogicInteractive seeds the generator with this value at the start of each step, so random draws
// repeat from the same point throughout a drag.
void TModifySplinesEngine::RecordSeed() {
  StrokeRandomSeed = RndSeed();
}

// A missing primary colour is treated like a transparent one; both notify the user and give false.
bool TModifySplinesEngine::OpaqueColour() {
  if (PrimaryColor && PrimaryColor->alpha > 0) return true;
  Notify(kTransparentColour, false);
  return false;
}

// The handlers below use the layer, panel and board without testing them, so this check has to
// come before Step.
int32_t TModifySplinesEngine::Logic() {
  if (!WorkingSplinesLayer || !ActivePanel || !ActiveBoard) return 0;
  Step();
  return 0;
}

void TModifySplinesEngine::Step() {
  const int32_t f = WorkingSplinesLayer->tileSizeFactor;
  // Canvas to layer coordinates, cut to whole numbers. With factor 2, scale 0.5 and the grid at
  // 100, a pointer at 150 gives 2 * 50 / 0.5 = 200. At scale 0 the last position stays, which
  // avoids the division.
  if (Digitazer && ActiveBoard->scale != 0) {
    xDigitazer =
        static_cast<int32_t>(f * (Digitazer->x - ActivePanel->xBitmapGrid) / ActiveBoard->scale);
    yDigitazer =
        static_cast<int32_t>(f * (Digitazer->y - ActivePanel->yBitmapGrid) / ActiveBoard->scale);
  }
  switch (state) {
    case NORMAL:
      LogicNormal();
      break;
    case INTERACTIVE_ACTION:
      LogicInteractive();
      break;
    case MAKE_SPLINE_SHAPE:
      LogicShape();
      break;
    case JOIN_SPLINES:
      LogicJoin();
      break;
    case MOVE_SPLINE:
      LogicMove();
      break;
    case SCALE_SPLINE:
      LogicScale();
      break;
    case ROTATE_SPLINE:
      LogicRotate();
      break;
    case COPY_SPLINE:
      LogicCopy();
      break;
    // AREA_SELECTING has no handler and ends up here, as would an unknown value.
    default:
      state = NORMAL;
      break;
  }
}

// Takes splines without points out of the layer. One still being drawn is dropped without a
// record; one emptied by continuing or segment deletion gets its points back from the last
// snapshot, so that undo adds a usable spline.
void TModifySplinesEngine::RemoveEmptiedSplines() {
  TSplinesLayer& layer = *WorkingSplinesLayer;
  // Works through a copy, since the loop removes entries from the layer's own list.
  const std::list<TSplineRef> splines = layer.Splines;
  for (const auto& s : splines) {
    if (!s->CPoints.empty()) continue;
    layer.Splines.remove(s);
    if (SelectedSpline == s) {
      SelectedSpline = nullptr;
      SelectedCP = nullptr;
    }
    layer.RefreshTiles(s->StoredTiles, 0);
    if (URemoveSpline && URemoveSpline->Spline == s) {
      // A spline being drawn was cancelled: no record.
      URemoveSpline->DeleteData();
      URemoveSpline = nullptr;
      s->DeleteData();
      continue;
    }
    auto last = std::dynamic_pointer_cast<TUchangeSpline>(UndoManager->LastState);
    if ((task == SPLINE_CONTINUE || task == SEGMENT_DELETE) && last && last->Spline == s &&
        last->SplineData) {
      // The spline has left the layer but the undo pair still holds it, so it needs its earlier
      // points and a recalculated curve before the pair is made.
      s->CPoints = last->SplineData->CopyControlPoints();
      if (!s->CPoints.empty()) {
        s->CalculateSpline();
        auto redo = TUremoveSpline::Make(TUndoState::REDO_ACTION, s);
        UndoManager->AddActionStates(TUaddSpline::Make(TUndoState::UNDO_ACTION, s), redo);
        s->DeletingUndoState = redo;
      }
    }
  }
}

// Emptied splines go first, so that neither hover nor a click can meet one. Edit mode 1 works on
// what lies under the pointer; other values construct something new.
void TModifySplinesEngine::LogicNormal() {
  RemoveEmptiedSplines();
  if (editMode == 1) {
    Hover();
    if (Mouse.h1 == 1) Click();
  } else if (Mouse.h1 == 1) {
    Construct();
  }
}

// Searches in two passes: control points first, then the curves' brush points, so a control point
// in reach wins even if a curve runs closer. Results are rebuilt at each call except idCP, which
// keeps its old value when nothing is hit and is meaningful just together with SplineMouseOver.
void TModifySplinesEngine::Hover() {
  SplineMouseOver = nullptr;
  CPointMouseOver = nullptr;
  VirtualCPointMouseOver = nullptr;
  CPointEraseSegment = nullptr;
  const double r = Radius();
  const double x = xDigitazer, y = yDigitazer;
  double best = 9999;
  for (const auto& s : WorkingSplinesLayer->Splines)
    for (size_t i = 0; i < s->CPoints.size(); i++) {
      const TControlPoint& p = *s->CPoints[i];
      // A square test, not a circle: with r = 10 a point 9 off on both axes passes although it is
      // 12.7 away. The nearest of those passing is taken.
      if (!(std::fabs(p.x - x) < r && std::fabs(p.y - y) < r)) continue;
      const double d = std::hypot(p.x - x, p.y - y);
      // Strictly less, so of two entries at the same place the earlier index wins. A closed
      // spline's repeated first point is therefore reported as 0, not as the last index.
      if (d < best) {
        best = d;
        SplineMouseOver = s;
        CPointMouseOver = s->CPoints[i];
        idCP = static_cast<int32_t>(i);
      }
    }
  if (CPointMouseOver) return;
  for (const auto& s : WorkingSplinesLayer->Splines)
    for (size_t i = 0; i < s->CPoints.size(); i++)
      for (const auto& b : s->CPoints[i]->BrushPoints) {
        // Curves are caught at twice the distance of control points, as they are tried after those
        // have failed.
        if (!(std::fabs(b->x - x) < 2 * r && std::fabs(b->y - y) < 2 * r)) continue;
        const double d = std::hypot(b->x - x, b->y - y);
        if (d < best) {
          best = d;
          SplineMouseOver = s;
          // Index of the control point that owns the brush point found; it names the segment for
          // inserting a point and for deleting a segment.
          idCP = static_cast<int32_t>(i);
          CPointEraseSegment = s->CPoints[i];
          VirtualCPointMouseOver = std::make_shared<TControlPoint>();
          VirtualCPointMouseOver->MakeControlPoint(b->x, b->y, 10, 1);
        }
      }
}

// Relies on the caller having run StoreUsedTiles and StoreSplineChangeState before the edit and
// having rebuilt the changed bitmaps after it.
void TModifySplinesEngine::AfterChange(const TSplineRef& s) {
  UndoManager->AddStoredState(TUchangeSpline::Make(s, &s->StoredTiles));
  WorkingSplinesLayer->RefreshTiles(s->StoredTiles, 0);
}

void TModifySplinesEngine::DeleteSpline(const TSplineRef& s) {
  // Noted before the spline is taken out, because the refresh at the end repaints these tiles
  // without it.
  s->StoreUsedTiles();
  WorkingSplinesLayer->Splines.remove(s);
  auto redo = TUremoveSpline::Make(TUndoState::REDO_ACTION, s);
  UndoManager->AddActionStates(TUaddSpline::Make(TUndoState::UNDO_ACTION, s), redo);
  s->DeletingUndoState = redo;
  WorkingSplinesLayer->RemoveEmptyTiles();
  if (WorkingSplinesLayer->FillLayer) WorkingSplinesLayer->FillLayer->RemoveEmptyTiles();
  WorkingSplinesLayer->RefreshTiles(s->StoredTiles, 0);
  if (SplineMouseOver == s) SplineMouseOver = nullptr;
  SelectedSpline = nullptr;
  SelectedCP = nullptr;
}

// Acts on what Hover found in the same step. Tasks for whole splines accept a hit anywhere on the
// spline, while the others need a control point; the exception is the common edit, which inserts a
// point where the curve was hit.
void TModifySplinesEngine::Click() {
  if (!SplineMouseOver) {
    SelectedSpline = nullptr;
    SelectedCP = nullptr;
    return;
  }
  SelectedSpline = SplineMouseOver;
  // A reference of its own keeps the spline at hand while a task such as deletion clears
  // SelectedSpline.
  TSplineRef s = SelectedSpline;
  switch (task) {
    case SPLINE_WIDTH:
    case SPLINE_COLOR:
    case SPLINE_MOVE:
    case SPLINE_SCALE:
    case SPLINE_ROTATE:
    case SPLINE_COPY:
    case SPLINE_DELETE:
    case SPLINE_COLOR_FILL:
    case SEGMENT_DELETE:
      SplineTask(s);
      return;
    default:
      break;
  }
  if (!CPointMouseOver) {
    // With the delete or control key held, a click on the bare curve does nothing rather than
    // inserting a point.
    if (task != POINT_COMMON_EDIT || Down(DeletePointShortcut) || Down(ControlKeyShortcut) ||
        !VirtualCPointMouseOver)
      return;
    s->StoreUsedTiles();
    StoreSplineChangeState(s, &s->StoredTiles);
    SelectedCP = s->InsertControlPoint(idCP, VirtualCPointMouseOver->x, VirtualCPointMouseOver->y);
    // If the insertion leaves the spline in an edit state, the new point is dragged on by
    // LogicInteractive, which also stores the after-snapshot.
    if (s->state != TSpline::IDLE) {
      state = INTERACTIVE_ACTION;
      RecordSeed();
    }
    return;
  }
  SelectedCP = CPointMouseOver;
  PointTask(*s);
}

void TModifySplinesEngine::PointTask(TSpline& spline) {
  TSplineRef s = SelectedSpline;
  const int32_t count = static_cast<int32_t>(s->CPoints.size());
  const bool frame = AsBorderFrame(WorkingSplinesLayer.get()) != nullptr;
  // Callers run StoreUsedTiles first, as the snapshot takes the stored tiles. LogicInteractive
  // then drives the spline until it is idle again.
  auto startDrag = [&] {
    state = INTERACTIVE_ACTION;
    RecordSeed();
    StoreSplineChangeState(s, &s->StoredTiles);
  };
  switch (task) {
    case POINT_COMMON_EDIT:
      if (Down(DeletePointShortcut) || (Digitazer && Digitazer->cursor == 2)) {
        // The count of a closed spline includes its repeated first point: A, B, C, A are 4 entries
        // but three distinct points, so 5 entries are needed before one may go.
        if (frame && count <= 4) return;
        // A closed curve keeps three points.
        if (spline.Closed() && count <= 4) return;
        // An open spline left with one point goes as a whole.
        if (!spline.Closed() && count <= 2) {
          DeleteSpline(s);
          return;
        }
        s->StoreUsedTiles();
        StoreSplineChangeState(s, &s->StoredTiles);
        s->DeleteControlPoint(idCP);
        s->UpdateBitmaps();
        AfterChange(s);
        SelectedCP = nullptr;
      } else if (Down(ControlKeyShortcut)) {
        // The last entry is refused: of five entries, indexes 0 to 3 can change their corner
        // status and 4 cannot.
        if (idCP < 0 || idCP >= count - 1) return;
        s->StoreUsedTiles();
        StoreSplineChangeState(s, &s->StoredTiles);
        s->ChangeControlPointCornerStatus(idCP);
        s->UpdateBitmaps();
        AfterChange(s);
      } else {
        s->StoreUsedTiles();
        // Any earlier selection is cleared so that the drag concerns the clicked point alone.
        s->ClearSelectedPoints();
        s->AddSelectedPoint(idCP);
        s->MoveControlPoint(idCP);
        startDrag();
      }
      return;
    case POINT_SIZE:
    case POINT_OPACITY:
    case POINT_TENSION: {
      // As with corners, the last entry takes no tension.
      if (task == POINT_TENSION && (idCP < 0 || idCP >= count - 1)) return;
      s->StoreUsedTiles();
      s->ClearSelectedPoints();
      s->AddSelectedPoint(idCP);
      if (task == POINT_SIZE) {
        s->ChangeCPointSize(idCP, xDigitazer, yDigitazer,
                            frame ? MaxBorderLineWidth : MaxSplineBrushSize);
      } else if (task == POINT_OPACITY) {
        s->ChangeCPointOpacity(idCP, xDigitazer, yDigitazer);
      } else {
        s->ChangeCPointTension(idCP, xDigitazer, yDigitazer);
      }
      startDrag();
      return;
    }
    case SPLINE_CONTINUE:
      // A spline can be continued from its first or last point, and a closed one has no free end.
      if ((idCP != 0 && idCP != count - 1) || spline.Closed()) return;
      s->StoreUsedTiles();
      s->ContinueMakingSpline(idCP);
      startDrag();
      // Drops the click and keys that started the task, so the continued drawing does not take
      // them as its own input.
      FlushKeysBuffered();
      FlushMouse();
      return;
    case SPLINE_JOIN:
      if ((idCP != 0 && idCP != count - 1) || spline.Closed()) return;
      // LogicJoin later reads idCP to know which end was picked; Hover does not run in that state,
      // so the value holds.
      state = JOIN_SPLINES;
      return;
    default:
      return;
  }
}

// Starts a construction at the pointer. A drawn spline enters the layer immediately, whereas a
// shape first keeps just its starting corner and becomes a spline on the second click.
void TModifySplinesEngine::Construct() {
  if (constructionKind == DRAW_SPLINE) {
    if (!OpaqueColour()) return;
    TSplineRef s = TSpline::Make(xDigitazer, yDigitazer, WorkingSplinesLayer.get());
    s->filled = autoColorFill;
    WorkingSplinesLayer->Splines.push_back(s);
    // The undo half is made now and kept; LogicInteractive records it with its redo half once
    // drawing ends, or RemoveEmptiedSplines discards it after a cancel.
    URemoveSpline = TUremoveSpline::Make(TUndoState::UNDO_ACTION, s);
    state = INTERACTIVE_ACTION;
    RecordSeed();
    FlushMouse();
  } else if (constructionKind == SPLINE_SHAPE) {
    if (!OpaqueColour()) return;
    xMouse = xDigitazer;
    yMouse = yDigitazer;
    state = MAKE_SPLINE_SHAPE;
  }
}

// Advances splines that are in an edit state, refreshes them live when due, and on completion
// rebuilds their bitmaps and stores the undo record. The state returns to NORMAL once no spline is
// left unfinished.
void TModifySplinesEngine::LogicInteractive() {
  SeedRnd(StrokeRandomSeed);
  VirtualCPointMouseOver = nullptr;
  TSplinesLayer& layer = *WorkingSplinesLayer;
  bool done = true;
  const std::list<TSplineRef> splines = layer.Splines;
  for (const auto& s : splines) {
    if (s->state == TSpline::IDLE) continue;
    TTileList T;
    s->Logic();
    // Escape cancels just a spline that is still being created. Its tiles are noted before the
    // points go, and RemoveEmptiedSplines takes it out at the next NORMAL step.
    if (EscapeKeyHit && URemoveSpline) {
      s->StoreUsedTiles();
      s->CPoints.clear();
    }
    if (s->CPoints.empty()) {
      s->state = TSpline::IDLE;
      continue;
    }
    if (hideStroke == 0 && realTimeUpdate == 1 && DisplayUpdateReady() == 1) {
      if (s->UpdateStaticBitmaps2() == 1) {
        // T gathers the tiles covered before and after the update, so the places the stroke has
        // left are repainted along with the new ones.
        ListAddMissingTiles(s->StoredTiles, T);
        s->StoredTiles.clear();
        s->LineLayer->StoredTiles.clear();
      }
      ListAddMissingTiles(s->StoredTiles, T);
      ListAddMissingTiles(s->StoredTiles, s->LineLayer->StoredTiles);
      s->LineLayer->RemoveStroke();
      s->StoredTiles.clear();
      s->UpdateFloatingBitmaps();
      ListAddMissingTiles(s->StoredTiles, T);
      layer.UpdatePixmapTiles(&T, 0);
      if (ActivePanel) ActivePanel->UpdateCompositeTiles(&T, 32 | 1);
    }
    // Logic above may have finished the edit in this very step, so the state is tested again. The
    // final pass rebuilds the whole spline and collects old and new tiles afresh, whatever the
    // live refresh did.
    if (s->state == TSpline::IDLE) {
      T.clear();
      s->StoreUsedTiles();
      ListAddMissingTiles(s->StoredTiles, T);
      s->UpdateBitmaps();
      ListAddMissingTiles(s->StoredTiles, T);
      s->StoredTiles.clear();
      layer.RefreshTiles(T, 0);
      if (!URemoveSpline) {
        // An after-snapshot is added just when the newest undo state is a spline change, which is
        // what the start of the drag stored.
        if (std::dynamic_pointer_cast<TUchangeSpline>(UndoManager->LastState)) {
          s->StoreUsedTiles();
          UndoManager->AddStoredState(TUchangeSpline::Make(s, &s->StoredTiles));
          s->StoredTiles.clear();
        }
      } else if (URemoveSpline->Spline == s) {
        // A newly drawn spline is recorded as one pair: removing it undoes, adding it redoes.
        UndoManager->AddActionStates(URemoveSpline, TUaddSpline::Make(TUndoState::REDO_ACTION, s));
        URemoveSpline = nullptr;
        UAddSpline = nullptr;
      }
    } else {
      done = false;
    }
  }
  if (done) state = NORMAL;
}

void TModifySplinesEngine::LogicShape() {
  if (!SplineShapeConstructor) {
    state = NORMAL;
    return;
  }
  // The box runs from the first click to the pointer and is passed on as centre and signed size:
  // from 100 to 160 gives dx 60 and centre 130. Dragging left or up gives negative sizes.
  const int32_t dx = xDigitazer - xMouse, dy = yDigitazer - yMouse;
  SplineShapeConstructor->Construct(xMouse + dx / 2, yMouse + dy / 2, dx, dy);
  TControlPointArray& points = SplineShapeConstructor->Points;
  if (EscapeKeyHit) {
    points.clear();
    state = NORMAL;
    return;
  }
  if (Mouse.h1 != 1) return;
  // A shape needs three distinct positions.
  int32_t distinct = 0;
  // Counts positions rather than entries, so a repeated closing point adds nothing. While there
  // are fewer than three, as when the second click falls on the first, the click is ignored and
  // the shape stays open.
  for (size_t i = 0; i < points.size(); i++) {
    bool seen = false;
    for (size_t k = 0; k < i && !seen; k++)
      seen = points[k]->x == points[i]->x && points[k]->y == points[i]->y;
    if (!seen) distinct++;
  }
  if (distinct < 3) return;
  // A frame layer gets no second spline: its one spline takes the new points, between a before-
  // and an after-snapshot.
  if (auto* frame = dynamic_cast<TBorderSplineLayer*>(WorkingSplinesLayer.get())) {
    StoreSplineChangeState(frame->Spline, nullptr);
    frame->SetNewControlPoints(points);
    if (ActivePanel) ActivePanel->UpdateCompositeTiles(nullptr, 2);
    UndoManager->AddStoredState(TUchangeSpline::Make(frame->Spline, nullptr));
    points.clear();
    state = NORMAL;
    return;
  }
  // The colour may have changed since the first click; with a transparent one this click is
  // ignored and the state remains.
  if (!(PrimaryColor && PrimaryColor->alpha > 0)) return;
  TSplineRef s = TSpline::MakeFromPoints(points, WorkingSplinesLayer.get());
  s->filled = autoColorFill;
  WorkingSplinesLayer->Splines.push_back(s);
  s->UpdateBitmaps();
  WorkingSplinesLayer->Recomposite(&s->StoredTiles, 0);
  UndoManager->AddActionStates(TUremoveSpline::Make(TUndoState::UNDO_ACTION, s),
                               TUaddSpline::Make(TUndoState::REDO_ACTION, s));
  s->StoredTiles.clear();
  SplineShapeConstructor->Points = {};
  state = NORMAL;
}

// ---- overlay ----

int32_t TModifySplinesEngine::Draw() {
  if (!WorkingSplinesLayer || !ActivePanel || !ActiveBoard) return 0;
  // Reverses the conversion in Step: with factor 2, scale 0.5 and the grid at 100, layer position
  // 200 becomes 200 * 0.25 + 100 = 150.
  const double k = ActiveBoard->scale / WorkingSplinesLayer->tileSizeFactor;
  const double gx = ActivePanel->xBitmapGrid, gy = ActivePanel->yBitmapGrid;
  auto sx = [&](double x) { return static_cast<float>(x * k + gx); };
  auto sy = [&](double y) { return static_cast<float>(y * k + gy); };
  // The previous brush point carries over from one control point to the next, which joins the
  // segments into one line. The repeated last entry of a closed spline is skipped.
  auto path = [&](const TSpline& s) {
    const TBrushPoint* prev = nullptr;
    for (const auto& p : s.CPoints) {
      if (s.Closed() && p == s.CPoints.back() && &p != &s.CPoints.front()) break;
      for (const auto& b : p->BrushPoints) {
        if (prev) MirroredDrawLine(sx(prev->x), sy(prev->y), sx(b->x), sy(b->y));
        prev = b.get();
      }
    }
  };
  // The side is in canvas units, so the marks keep their size when the board is scaled.
  auto oval = [&](const TControlPoint& p, float side) {
    MirroredDrawOval(sx(p.x) - side / 2, sy(p.y) - side / 2, side, side);
  };
  if (state == MAKE_SPLINE_SHAPE && SplineShapeConstructor) {
    SetDrawColorInt(0);
    const TControlPointArray& points = SplineShapeConstructor->Points;
    for (size_t i = 1; i < points.size(); i++)
      MirroredDrawLine(sx(points[i - 1]->x), sy(points[i - 1]->y), sx(points[i]->x),
                       sy(points[i]->y));
    SetDrawColor(255, 255, 255);
    return 0;
  }
  // With strokes hidden, LogicInteractive makes no live bitmaps, so thin lines show the curves
  // instead.
  if (hideStroke == 1) {
    SetDrawColorInt(colorSpline);
    for (const auto& s : WorkingSplinesLayer->Splines) path(*s);
  }
  if (editMode == 1 && SplineMouseOver) {
    SetDrawColorInt(colorSelectedSpline);
    path(*SplineMouseOver);
    if (task == SEGMENT_DELETE && CPointEraseSegment) {
      SetDrawColorInt(colorCPselectedSegment);
      const TBrushPoint* prev = nullptr;
      for (const auto& b : CPointEraseSegment->BrushPoints) {
        if (prev) MirroredDrawLine(sx(prev->x), sy(prev->y), sx(b->x), sy(b->y));
        prev = b.get();
      }
    }
    SetDrawColorInt(colorCP);
    for (const auto& p : SplineMouseOver->CPoints) oval(*p, 4);
    if (CPointMouseOver) {
      SetDrawColorInt(colorCPselected);
      oval(*CPointMouseOver, 6);
    }
    if (task == POINT_COMMON_EDIT && VirtualCPointMouseOver) {
      SetDrawColorInt(colorCPselected);
      SetDrawAlpha(0.5f);
      oval(*VirtualCPointMouseOver, 4);
      SetDrawAlpha(1);
    }
  }
  SetDrawColor(255, 255, 255);
  if (WorkingSplinesLayer != ActiveSplinesLayer) return 0;
  // Guides start at the pointer, or at the last point of a spline that is being made.
  double ox = xDigitazer, oy = yDigitazer;
  const TSpline* making = nullptr;
  if (state == INTERACTIVE_ACTION)
    for (const auto& s : WorkingSplinesLayer->Splines)
      if (s->state == TSpline::MAKE_SPLINE && !s->CPoints.empty()) {
        making = s.get();
        ox = s->CPoints.back()->x;
        oy = s->CPoints.back()->y;
        break;
      }
  if (DirectionConstraintMode != 0 || DirectionConstraintForced == 1)
    DrawDirectionConstraintGuides(ox, oy, *WorkingSplinesLayer);
  if ((DirectionConstraintMode == 1 || DirectionConstraintForced == 1) && making &&
      making->CPoints.size() >= 2) {
    const TControlPoint& a = *making->CPoints[making->CPoints.size() - 2];
    const TControlPoint& b = *making->CPoints.back();
    const double f = WorkingSplinesLayer->tileSizeFactor;
    // Too short a last segment gives no extended line; at factor 2 it must be longer than 10 on
    // the canvas.
    if (std::hypot(sx(a.x) - sx(b.x), sy(a.y) - sy(b.y)) > f * 5) {
      if (PrimaryColor) SetDrawColorInt(PrimaryColor->RGBA & 0xFFFFFF);
      SetDrawAlpha(0.5f);
      // The panel's tile grid on the canvas.
      const double size = pixmapTileSize * ActiveBoard->scale;
      DrawLineClippedToRect(sx(a.x), sy(a.y), sx(b.x), sy(b.y), gx, gy, ActivePanel->nTilesX * size,
                            ActivePanel->nTilesY * size);
      SetDrawColor(255, 255, 255);
      SetDrawAlpha(1);
    }
  }
  return 0;
}
