// TModifySplinesEngine: the whole-spline tasks: pen size, colour, fill,
// delete, segment delete on a click; move, scale, rotate and duplicate by
// dragging; joining two open ends with a second click.
#include <algorithm>
#include <cmath>

#include "brushes/painting_colors.h"
#include "document/active_elements.h"
#include "document/board.h"
#include "document/records/undo_manager.h"
#include "foundation/input_state.h"
#include "foundation/shortcuts.h"
#include "platform/dialog_responder.h"
#include "raster/start_up_limits.h"
#include "vector/engines/modify_splines_engine.h"
#include "vector/splines/add_spline_record.h"
#include "vector/splines/change_spline_record.h"
#include "vector/splines/join_splines_record.h"
#include "vector/splines/remove_spline_record.h"
#include "vector/splines/split_spline_record.h"

namespace {

// Cuts toward zero: 3.9 becomes 3 and -3.9 becomes -3.
int32_t Int(double v) {
  return static_cast<int32_t>(v);
}

bool Down(const TShortCutRef& shortcut) {
  return shortcut && shortcut->IsDown() != 0;
}

// Gives 0 for 0, which lets LogicScale ignore a purely vertical movement while Ctrl is held.
double Sign(double v) {
  return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// Every distinct point's size times f, held to the largest pen.
void ScaleSizes(TSpline& s, double f) {
  // A closed spline's last entry is its first point again, so it is left out; otherwise a size of
  // 3 at f = 2 would end as 12 instead of 6.
  const size_t n = s.Closed() ? s.CPoints.size() - 1 : s.CPoints.size();
  for (size_t i = 0; i < n; i++)
    s.CPoints[i]->size = std::clamp(s.CPoints[i]->size * f, 0.0, double(BrushMaxSize));
}

}  // namespace

// Cuts each bound to a whole number as it goes: x values 10.6 and 50.2 give 10 and 50, so width 40
// and centre 30. The start and transformed sizes begin equal, and LogicScale then changes just the
// transformed ones. LogicRotate uses the centre. A straight horizontal or vertical spline can give
// a size of 0.
int32_t TModifySplinesEngine::GetSplineDimensions(const TSpline& spline) {
  double minX = 999999, maxX = -999999, minY = 999999, maxY = -999999;
  const size_t n = spline.Closed() ? spline.CPoints.size() - 1 : spline.CPoints.size();
  for (size_t i = 0; i < n; i++) {
    const TControlPoint& p = *spline.CPoints[i];
    minX = Int(std::min(minX, p.x));
    maxX = Int(std::max(maxX, p.x));
    minY = Int(std::min(minY, p.y));
    maxY = Int(std::max(maxY, p.y));
  }
  widthStart = widthTransformed = maxX - minX;
  heightStart = heightTransformed = maxY - minY;
  xCenter = Int(minX + widthStart / 2);
  yCenter = Int(minY + heightStart / 2);
  return 0;
}

// Runs the click tasks to their end, undo record included, or prepares a drag that later steps
// carry on.
void TModifySplinesEngine::SplineTask(const TSplineRef& s) {
  auto startDrag = [&](int32_t next) {
    xMouse = xDigitazer;
    yMouse = yDigitazer;
    VirtualCPointMouseOver = nullptr;
    // Copying leaves the source spline unchanged, so it needs no snapshot; LogicCopy makes the
    // record for the copy. Scaling and rotating also need the box and its centre.
    if (next != COPY_SPLINE) {
      s->StoreUsedTiles();
      if (next != MOVE_SPLINE) GetSplineDimensions(*s);
      StoreSplineChangeState(s, &s->StoredTiles);
    }
    state = next;
  };
  switch (task) {
    case SPLINE_COPY:
      startDrag(COPY_SPLINE);
      return;
    case SPLINE_MOVE:
      startDrag(MOVE_SPLINE);
      return;
    case SPLINE_SCALE:
      startDrag(SCALE_SPLINE);
      return;
    case SPLINE_ROTATE:
      startDrag(ROTATE_SPLINE);
      return;
    case SEGMENT_DELETE:
      SegmentDelete(s, idCP);
      return;
    case SPLINE_WIDTH:
      s->StoreUsedTiles();
      StoreSplineChangeState(s, &s->StoredTiles);
      s->ChangeLineWidth();
      s->UpdateBitmaps();
      AfterChange(s);
      return;
    case SPLINE_COLOR:
      if (!(PrimaryColor && PrimaryColor->alpha > 0)) {
        Notify("Spline can not have transparent color!", false);
        return;
      }
      s->StoreUsedTiles();
      StoreSplineChangeState(s, &s->StoredTiles);
      // The spline gets a colour object of its own, so a later change of the primary colour does
      // not reach it.
      s->LineColor = std::make_shared<TColor>(PrimaryColor->Copy());
      s->UpdateBitmaps();
      AfterChange(s);
      return;
    case SPLINE_COLOR_FILL:
      s->StoreUsedTiles();
      StoreSplineChangeState(s, &s->StoredTiles);
      // Toggles the fill. Without a SplinesFillColor the spline's present fill colour stays. Just
      // the fill layer is rebuilt or emptied, as the line itself does not change.
      s->filled = s->filled == 0 ? 1 : 0;
      if (s->filled == 1) {
        if (SplinesFillColor) s->FillColor = std::make_shared<TColor>(SplinesFillColor->Copy());
        s->UpdateFillLayer();
      } else {
        // The tiles are noted before the grid is reset, so AfterChange still refreshes those the
        // fill leaves.
        s->StoreUsedTiles();
        s->FillLayer->ResetGrid();
      }
      AfterChange(s);
      return;
    case SPLINE_DELETE:
      DeleteSpline(s);
      return;
    default:
      return;
  }
}

// Erasing has three outcomes: nothing remains and the spline is deleted, one spline remains and is
// recorded as changed, or a second spline comes back and the record is a split. D, copied before
// the erase, supplies the earlier shape in each case.
void TModifySplinesEngine::SegmentDelete(const TSplineRef& s, int32_t i) {
  TSplinesLayer& layer = *WorkingSplinesLayer;
  s->StoreUsedTiles();
  TTileList T = s->StoredTiles;
  TSplineRef D = s->CopyDataOnly();
  TSplineRef n = s->EraseSegment(i);
  if (!n && s->CPoints.empty()) {
    // Nothing left: the spline goes as a whole, undoably.
    s->CPoints = D->CopyControlPoints();
    s->CalculateSpline();
    DeleteSpline(s);
    return;
  }
  if (!n) {
    s->UpdateBitmaps();
    // If the newest undo state is already a change of this spline, no further before-state is
    // added; otherwise it is made from D.
    if (!LastStateIsChangeOf(s.get()))
      UndoManager->AddStoredState(TUchangeSpline::MakeB(s, D, &s->StoredTiles));
    UndoManager->AddStoredState(TUchangeSpline::Make(s, &T));
    ListAddMissingTiles(s->StoredTiles, T);
    layer.RefreshTiles(T, 0);
    s->StoredTiles.clear();
    return;
  }
  layer.Splines.push_back(n);
  n->UpdateBitmaps();
  ListAddMissingTiles(n->StoredTiles, T);
  n->StoredTiles.clear();
  s->UpdateBitmaps();
  ListAddMissingTiles(s->StoredTiles, T);
  // Undoing a split is a join back to D, redoing it a split into s and n. T covers the old shape
  // and both new ones.
  auto undo = TUJoinSplines::MakeB(TUndoState::UNDO_ACTION, s, D, T);
  UndoManager->AddActionStates(undo, TUSplitSpline::Make(TUndoState::REDO_ACTION, s, n, T));
  layer.RefreshTiles(T, 0);
  s->StoredTiles.clear();
}

// Waits for a click on a free end of another open spline. The first match in list order is taken,
// its front end tested before its back. A click elsewhere ends the task without change, and the
// selected spline itself is skipped, so it cannot be closed this way.
void TModifySplinesEngine::LogicJoin() {
  if (!SelectedSpline) {
    state = NORMAL;
    return;
  }
  TSplinesLayer& layer = *WorkingSplinesLayer;
  const double r = Radius();
  TSplineRef target;
  bool targetAtEnd = false;
  for (const auto& t : layer.Splines) {
    if (t == SelectedSpline || t->Closed() || t->CPoints.empty()) continue;
    auto near = [&](const TControlPoint& p) {
      return std::fabs(p.x - xDigitazer) < r && std::fabs(p.y - yDigitazer) < r;
    };
    if (near(*t->CPoints.front())) {
      target = t;
    } else if (near(*t->CPoints.back())) {
      target = t;
      targetAtEnd = true;
    }
    if (target) break;
  }
  if (Mouse.h1 != 1) return;
  state = NORMAL;
  if (!target) return;
  TSplineRef s = SelectedSpline;
  s->StoreUsedTiles();
  target->StoreUsedTiles();
  TTileList T = s->StoredTiles;
  ListAddMissingTiles(target->StoredTiles, T);
  // Made while the two splines are still separate, since undo has to bring both back.
  auto undo = TUSplitSpline::Make(TUndoState::UNDO_ACTION, s, target, T);
  // The picked end must come last so the target can follow it: A, B, C picked at A becomes C, B,
  // A. The target is then appended starting from its clicked end, so D, E, F clicked at F gives C,
  // B, A, F, E, D.
  if (idCP == 0) s->Reverse();
  if (targetAtEnd) {
    for (auto it = target->CPoints.rbegin(); it != target->CPoints.rend(); ++it)
      s->CPoints.push_back(*it);
    // The target's former first point now ends the spline and has no segment after it, so the
    // brush points it held are dropped.
    s->CPoints.back()->BrushPoints.clear();
  } else {
    s->CPoints.insert(s->CPoints.end(), target->CPoints.begin(), target->CPoints.end());
  }
  layer.Splines.remove(target);
  s->CalculateSpline();
  s->UpdateBitmaps();
  layer.Recomposite(&s->StoredTiles, 0);
  ListAddMissingTiles(s->StoredTiles, T);
  auto redo = TUJoinSplines::Make(TUndoState::REDO_ACTION, s, T);
  UndoManager->AddActionStates(undo, redo);
  // The joined-away spline belongs to the pair from now on.
  target->DeletingUndoState = redo;
  // T now also holds the tiles of the joined curve, which were unknown when the undo state was
  // made.
  undo->StoredTiles = TilePositions(T);
  s->StoredTiles.clear();
}

// Ends move, scale and rotate on release. With URemoveSpline set the dragged spline is a fresh
// copy and is recorded as added; otherwise the snapshot from the start of the drag gets its
// after-state. Bitmaps are rebuilt here because the drag steps recalculate just the curve.
void TModifySplinesEngine::EndSplineDrag(const TSplineRef& s) {
  s->UpdateBitmaps();
  if (!URemoveSpline) {
    if (std::dynamic_pointer_cast<TUchangeSpline>(UndoManager->LastState))
      UndoManager->AddStoredState(TUchangeSpline::Make(s, &s->StoredTiles));
  } else {
    UndoManager->AddActionStates(URemoveSpline, TUaddSpline::Make(TUndoState::REDO_ACTION, s));
    URemoveSpline = nullptr;
    UAddSpline = nullptr;
  }
  WorkingSplinesLayer->RefreshTiles(s->StoredTiles, 0);
  state = NORMAL;
}

void TModifySplinesEngine::LogicCopy() {
  if (!SelectedSpline) {
    state = NORMAL;
    return;
  }
  if (Mouse.b1 == 1) {
    // No copy is made until the pointer moves, so a click without a drag leaves the layer as it
    // was.
    if (xDigitazer == xMouse && yDigitazer == yMouse) return;
    TSplineRef copy = SelectedSpline->Copy(WorkingSplinesLayer.get());
    WorkingSplinesLayer->Splines.push_back(copy);
    SelectedSpline = SplineMouseOver = copy;
    URemoveSpline = TUremoveSpline::Make(TUndoState::UNDO_ACTION, copy);
    // LogicMove takes over from the next step. xMouse and yMouse still hold the press position, so
    // its first move covers the whole distance since then.
    state = MOVE_SPLINE;
    return;
  }
  state = NORMAL;
}

void TModifySplinesEngine::LogicMove() {
  TSplineRef s = SelectedSpline;
  if (!s) {
    state = NORMAL;
    return;
  }
  if (Mouse.b1 == 1) {
    // Moves by the distance since the last step, so the mouse position has to be updated each time
    // or earlier movement would be added again.
    const int32_t dx = xDigitazer - xMouse, dy = yDigitazer - yMouse;
    xMouse = xDigitazer;
    yMouse = yDigitazer;
    TransformControlPoints(s->CPoints, 0, 0, dx, dy, 0, 0, 0);
    s->CalculateSpline();
    return;
  }
  EndSplineDrag(s);
}

// Scales in small steps about the centre found at the start. Moving right widens and moving up
// heightens, hence the reversed y difference.
void TModifySplinesEngine::LogicScale() {
  TSplineRef s = SelectedSpline;
  if (!s) {
    state = NORMAL;
    return;
  }
  if (Mouse.b1 == 1) {
    double dx = xDigitazer - xMouse, dy = yMouse - yDigitazer;
    xMouse = xDigitazer;
    yMouse = yDigitazer;
    // An axis narrower than a pixel at the start is not scaled; with Ctrl
    // neither is.
    const bool scaleX = widthStart >= 1, scaleY = heightStart >= 1;
    if (Down(ControlKeyShortcut)) {
      if (!scaleX || !scaleY) return;
      // Keeps the starting proportions. For a 200 by 100 box a movement of 3 and 4 has length 5,
      // so dx is 5 and dy 2.5, the same 2.5 percent of each starting size. The horizontal
      // direction decides between growing and shrinking.
      const double d = std::hypot(dx, dy);
      const double sign = Sign(dx);
      dx = sign * d;
      dy = sign * d * heightStart / widthStart;
    }
    // The points already carry the earlier steps, so the factor is relative to the current size:
    // 10 on a width of 100 gives 0.1 and 110, then 11 gives 0.1 again and 121. A step past zero
    // gives a negative size and mirrors the spline.
    double sx = scaleX ? dx / widthTransformed : 0;
    double sy = scaleY ? dy / heightTransformed : 0;
    // A step that would leave less than a pixel leaves that axis alone.
    if (std::fabs(widthTransformed * (1 + sx)) < 1) sx = 0;
    if (std::fabs(heightTransformed * (1 + sy)) < 1) sy = 0;
    widthTransformed *= 1 + sx;
    heightTransformed *= 1 + sy;
    TransformControlPoints(s->CPoints, xCenter, yCenter, 0, 0, 0, sx, sy);
    s->CalculateSpline();
    return;
  }
  // Pen sizes change once, on release, by the ratio of the box diagonals: 30 by 40 grown to 60 by
  // 80 goes from 50 to 100, so f is 2. A starting diagonal under 1 leaves the sizes alone.
  if (scaleWidth == 1) {
    const double d0 = std::hypot(widthStart, heightStart);
    const double d1 = std::hypot(widthTransformed, heightTransformed);
    const double f = d0 < 1 ? 1 : 1 + (d1 - d0) / d0;
    if (f != 1) {
      ScaleSizes(*s, f);
      s->CalculateSpline();
    }
  }
  EndSplineDrag(s);
}

void TModifySplinesEngine::LogicRotate() {
  TSplineRef s = SelectedSpline;
  if (!s) {
    state = NORMAL;
    return;
  }
  if (Mouse.b1 == 1) {
    // Horizontal movement alone sets the angle, 200 / 360 per unit: 18 units turn the spline by
    // 10. The centre stays the one found when the drag began.
    const double angle = (xDigitazer - xMouse) * 200.0 / 360.0;
    xMouse = xDigitazer;
    TransformControlPoints(s->CPoints, xCenter, yCenter, 0, 0, angle, 0, 0);
    s->CalculateSpline();
    return;
  }
  EndSplineDrag(s);
}
