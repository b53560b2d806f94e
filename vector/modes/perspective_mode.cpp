/*
 * Runs the perspective mode as a small state machine held in ModeOperation. From IDLE a press
 * picks the drag that fits transformMode, and later steps feed it pointer differences until the
 * button is released. Dragging the vanish points takes a record at the press and hands it to
 * SetUndoPerspectiveTransform at the release; the two frame drags take none. Arrow keys are
 * handled in IDLE only.
 */
#include "vector/modes/perspective_mode.h"

#include <cmath>

#include "document/active_elements.h"
#include "document/board.h"
#include "document/records/undo_manager.h"
#include "document/view_state.h"
#include "foundation/input_state.h"
#include "vector/modes/mode_helpers.h"
#include "vector/perspective/perspective.h"

namespace {

// ModeOperation is not a member of the class, and the pose and text modes use it with numbers of
// their own, so a drag has to return it to IDLE before another mode reads it.
constexpr int32_t IDLE = 0, MOVE_POINTS = 1, ROTATE_POINTS = 2, MOVE_FRAME = 6, SCALE_FRAME = 7;

// A record made for the guide, stored only when there is one.
void Store(const std::shared_ptr<TUPerspectiveTransform>& record) {
  if (record) UndoManager->AddStoredState(record);
}

}  // namespace

int32_t TPerspectiveMode::Logic(const std::string& transformMode) {
  auto* guide = dynamic_cast<TPerspective*>(ActivePerspective.get());
  if (!guide) return 0;
  const int32_t x = static_cast<int32_t>(Mouse.xP), y = static_cast<int32_t>(Mouse.yP);
  const double scale = ActiveBoard ? ActiveBoard->scale : 1.0;
  switch (ModeOperation) {
    case IDLE: {
      if (Mouse.b1 == 1) {
        xMouse = x;
        yMouse = y;
        if (transformMode == "translate" || transformMode == "rotate") {
          PerspectiveTransformStart = TUPerspectiveTransform::Make(guide);
          ModeOperation = transformMode == "translate" ? MOVE_POINTS : ROTATE_POINTS;
        } else if (transformMode == "translate perspective frame") {
          ModeOperation = MOVE_FRAME;
        } else if (transformMode == "scale perspective frame") {
          ModeOperation = SCALE_FRAME;
        }
      }
      double dx = 0, dy = 0;
      // The signs are those the vanish points need; the frame branch below negates them again.
      // Left with Ctrl at scale 2 in an unmirrored view gives dx 10 and moves the frame by -20.
      if (KeyHitBuffered(37)) dx = 1;
      if (KeyHitBuffered(39)) dx = -1;
      if (KeyHitBuffered(38)) dy = 1;
      if (KeyHitBuffered(40)) dy = -1;
      if (dx == 0 && dy == 0) return 0;
      if (ControlKeyHeld()) {
        dx *= 10;
        dy *= 10;
      }
      if (transformMode == "translate" || transformMode == "rotate") {
        // The first nudge stores the state before and after it. Later ones find a record of this
        // guide on top and add only the state after.
        auto* last = dynamic_cast<TUPerspectiveTransform*>(UndoManager->LastState.get());
        if (!last || last->Perspective.lock().get() != guide)
          Store(TUPerspectiveTransform::Make(guide));
        guide->CalculateVanishPointsPositions(dx, dy, 0);
        Store(TUPerspectiveTransform::Make(guide));
      } else if (transformMode == "translate perspective frame" ||
                 transformMode == "scale perspective frame") {
        guide->TransformFrame(guide->xFocus, guide->yFocus, -(dx * ViewMirrorFactorX * scale),
                              -(dy * ViewMirrorFactorY * scale), 0, 0, 0);
      }
      return 0;
    }
    case MOVE_POINTS:
    case ROTATE_POINTS: {
      if (Mouse.b1 != 1) {
        SetUndoPerspectiveTransform();
        ModeOperation = IDLE;
        return 0;
      }
      const int32_t dx = x - xMouse, dy = y - yMouse;
      if (ModeOperation == MOVE_POINTS) {
        if (dx != 0 || dy != 0) transformed = 1;
        xMouse = x;
        yMouse = y;
        // Ten pixels of travel count as one unit, with y reversed: 30 to the right and 20 down
        // pass 3 and -2.
        guide->CalculateVanishPointsPositions(dx * 0.1, -dy * 0.1, 0);
      } else {
        if (dx != 0) transformed = 1;
        xMouse = x;
        // Only horizontal travel rotates, 36 pixels giving 20; yMouse is not needed here.
        guide->CalculateVanishPointsPositions(0, 0, dx * 200.0 / 360.0);
      }
      return 0;
    }
    case MOVE_FRAME: {
      if (Mouse.b1 != 1) {
        ModeOperation = IDLE;
        return 0;
      }
      const int32_t dx = x - xMouse, dy = y - yMouse;
      xMouse = x;
      yMouse = y;
      if (dx != 0 || dy != 0) guide->TransformFrame(guide->xFocus, guide->yFocus, dx, dy, 0, 0, 0);
      return 0;
    }
    case SCALE_FRAME: {
      if (Mouse.b1 != 1) {
        ModeOperation = IDLE;
        return 0;
      }
      // Moving up counts as growth, and a flipped view reverses its axis so that the drag keeps
      // its physical direction.
      double dx = x - xMouse, dy = -(y - yMouse);
      if (ViewFlippedHorizontally == 1) dx = -dx;
      if (ViewFlippedVertically == 1) dy = -dy;
      xMouse = x;
      yMouse = y;
      dx *= scale;
      dy *= scale;
      const double wOld = guide->wStatic, hOld = guide->hStatic;
      if (ControlKeyHeld() && wOld != 0) {
        // Ctrl keeps the frame's proportions: a step of 3 and 4 becomes 5 in width and 5 * hOld /
        // wOld in height, with the sign of the horizontal movement.
        const double dist = std::sqrt(dx * dx + dy * dy);
        const double sign = dx > 0 ? 1 : dx < 0 ? -1 : 0;
        dx = sign * dist;
        dy = sign * dist * hOld / wOld;
      }
      const double wNew = wOld + dx / scale, hNew = hOld + dy / scale;
      // Both sides must stay at 50 or more and the diagonal at 100 or more, so 60 by 60 is refused
      // and 60 by 80 just passes. The pointer position has already been taken over, so refused
      // travel is not made up later.
      if (std::sqrt(wNew * wNew + hNew * hNew) < 100 || wNew < 50 || hNew < 50) return 0;
      // TransformFrame gets the relative change, not the new size: from 200 to 210 is 0.05.
      guide->TransformFrame(guide->xFocus, guide->yFocus, 0, 0, 0, (wNew - wOld) / wOld,
                            (hNew - hOld) / hOld);
      return 0;
    }
    default:
      return 0;
  }
}

// Ends a vanish point drag. With a change and a guide the start record goes to StoreDragRecords,
// which stores or drops it; otherwise its data is deleted here. Both fields are cleared in either
// case, so nothing carries over into the next drag.
int32_t TPerspectiveMode::SetUndoPerspectiveTransform() {
  if (PerspectiveTransformStart) {
    auto* guide = dynamic_cast<TPerspective*>(ActivePerspective.get());
    if (transformed == 1 && guide) {
      StoreDragRecords(PerspectiveTransformStart, TUPerspectiveTransform::Make(guide));
      transformed = 0;
    } else {
      PerspectiveTransformStart->DeleteData();
    }
  }
  transformed = 0;
  PerspectiveTransformStart = nullptr;
  return 0;
}
