// TApplication::Logic_mode_PANEL: the logic step while a comic panel is
// selected. The panel toolbox's transform (TransformMode) decides what a
// drag on the panel does: move, scale or rotate it about the chosen handle
// point, or, with the Pointer, drag single frame edges (the resize engine).
// The arrow keys nudge it; the select-from-scene key picks another panel.
// Moves of frame and content together and nudges leave a pair of position
// records in the undo history; every other drag keeps one whole-panel copy
// in the history's special slot, made at the first drag of the panel.
#include <cmath>

#include "app/application/application.h"
#include "app/application/panel_resize_engine.h"
#include "app/files/board_activation.h"
#include "document/active_elements.h"
#include "document/board.h"
#include "document/picture_panel.h"
#include "document/records/panel_transform_move_record.h"
#include "document/records/panel_transform_shape_record.h"
#include "document/records/undo_manager.h"
#include "document/snap_system.h"
#include "document/temp_data_file.h"
#include "document/view_state.h"
#include "foundation/foundation_hooks.h"
#include "foundation/function_trace.h"
#include "foundation/input_state.h"
#include "platform/system.h"
#include "raster/pixmap_pools.h"
#include "vector/modes/mode_helpers.h"
#include "widgets/base/shortcut_table.h"
#include "widgets/toolboxes/element_toolboxes.h"

namespace {

constexpr int32_t IDLE = 0, MOVE = 1, ROTATE = 2, SCALE = 3;
constexpr double SnapRange = 2.0;
// The least frame a scale leaves (view units), and its least diagonal.
constexpr double MinScaledSide = 50, MinScaledDiagonal = 100;
const char* const TooBigText = "Transforming not possible - size too big!";

TPicturePanel* ModePanel() {
  return dynamic_cast<TPicturePanel*>(ActivePanel.get());
}

double BoardScale() {
  return ActiveBoard ? ActiveBoard->scale : 1.0;
}

int32_t Sign(double value) {
  return value > 0 ? 1 : value < 0 ? -1 : 0;
}

bool SelectFromSceneHeld() {
  return SelectFromSceneShortcut && SelectFromSceneShortcut->IsDown() == 1;
}

void ShowTooBig() {
  SetStatusTextLeft(TooBigText);
  StatusTextTime = Millisecs();
}

// 1 when the content of the panel's grid, scaled or rotated so, still fits.
int32_t ContentFits(const TPicturePanel& panel, double scale, double angle) {
  return CheckTransformBufferSize(panel.nTilesX * pixmapTileSize, panel.nTilesY * pixmapTileSize,
                                  static_cast<float>(scale), scale, angle, 0, 0);
}

// The shape record a drag starts from: none while the special slot already
// holds this panel's copy (undo then goes back to before the first drag); a
// copy of another panel is dropped with its slot.
std::shared_ptr<TUndoState> TakeShapeRecord(TPicturePanel& panel) {
  auto* pending = dynamic_cast<TUPanelTransformShape*>(UndoManager->SpecialOneStateUndo.get());
  if (pending) {
    if (pending->Panel.lock().get() == &panel) return nullptr;
    pending->DeleteData();
    UndoManager->SpecialOneStateUndo = nullptr;
  }
  return TUPanelTransformShape::Make(&panel);
}

// The end of a drag that changed the panel: the copy taken at its start is
// written and becomes the special undo record.
void StoreShapeRecord(const std::shared_ptr<TUndoState>& record) {
  auto* shape = dynamic_cast<TUPanelTransformShape*>(record.get());
  if (!shape) return;
  if (!shape->Save()) {
    shape->DeleteData();
    ReportTempFileWriteError("TUPanelTransformShape");
    return;
  }
  UndoManager->SpecialOneStateUndo = record;
}

// Snaps one coordinate of the moved handle: no line keeps the motion, the
// line the panel already rests on holds it there, a new line pulls the
// handle onto it.
double SnapMotion(double motion, double snapped, double handle, double& remembered) {
  if (snapped == NotSnapped) {
    remembered = NotSnapped;
    return motion;
  }
  if (snapped == remembered) return 0;
  remembered = snapped;
  return snapped - handle;
}

}  // namespace

int32_t TApplication::Logic_mode_PANEL() {
  TAFdebugScope marker("TApplication/Logic_mode_PANEL");
  TPicturePanel* panel = ModePanel();
  if (!panel || !ActiveBoard) {
    // The panel went away under a drag: nothing is left to record.
    for (std::shared_ptr<TUndoState>* record :
         {&PanelTransformMoveStart, &PanelTransformShapeStart})
      if (*record) {
        (*record)->DeleteData();
        *record = nullptr;
      }
    transformed = 0;
    ModeOperation = IDLE;
    return 0;
  }
  const int32_t px = static_cast<int32_t>(Mouse.xP), py = static_cast<int32_t>(Mouse.yP);
  const bool frame = PanelTransformFrame == 1, content = PanelTransformContent == 1;
  const double s = BoardScale();

  switch (ModeOperation) {
    case IDLE: {
      if (SelectFromSceneHeld()) {
        SelectFromSceneActive = 1;
        const TSuperPanel* before = ActivePanel.get();
        ActiveBoard->GetActivePanel();
        if (ActivePanel.get() != before) {
          UpdateGUI(nullptr, 2);
          if (ActiveToolbox) ActiveToolbox->UpdateGadgets();
        }
        return 0;
      }
      MouseOverPanel =
          panel->x < px && px < panel->x + panel->w && panel->y < py && py < panel->y + panel->h
              ? 1
              : 0;
      SelectFromSceneActive = 0;
      const bool press = MouseOverPanel == 1 && Mouse.b1 == 1;
      if (TransformMode == "translate" && press) {
        xMouse = px;
        yMouse = py;
        ModeOperation = MOVE;
        SnapSystem->UpdateSnapLines();
        panel->InitBitmapTransform("translate");
        if (frame && content)
          PanelTransformMoveStart = TUPanelTransformMove::Make(panel);
        else
          PanelTransformShapeStart = TakeShapeRecord(*panel);
      } else if (TransformMode == "scale" && press) {
        xMouse = px;
        yMouse = py;
        ModeOperation = SCALE;
        SnapSystem->UpdateSnapLines();
        panel->InitBitmapTransform("scale");
        trScaleStored = trScaleXstored = trScaleYstored = 1;
        PanelTransformShapeStart = TakeShapeRecord(*panel);
      } else if (TransformMode == "rotate" && press) {
        xMouse = px;
        ModeOperation = ROTATE;
        panel->InitBitmapTransform("rotate");
        trAngleStored = 0;
        PanelTransformShapeStart = TakeShapeRecord(*panel);
      } else if (TransformMode == "pointer") {
        MouseOverPanel = 1;
        PanelResizeEngine->Logic();
      } else if (PanelResizeEngine->state == TPanelResizeEngine::ACTIVE) {
        // An edge grabbed before another transform was chosen still ends
        // with the release.
        PanelResizeEngine->Logic();
      } else {
        PanelResizeEngine->mouseOver = 0;
      }

      // Arrow nudges, a pixel or ten (Ctrl) of the view.
      double dx = 0, dy = 0;
      if (KeyHitBuffered(37)) dx = -1;
      if (KeyHitBuffered(39)) dx = 1;
      if (KeyHitBuffered(38)) dy = -1;
      if (KeyHitBuffered(40)) dy = 1;
      if (dx == 0 && dy == 0) return 0;
      if (ControlKeyHeld()) {
        dx *= 10;
        dy *= 10;
      }
      dx *= ViewMirrorFactorX * s;
      dy *= ViewMirrorFactorY * s;
      auto* last = dynamic_cast<TUPanelTransformMove*>(UndoManager->LastState.get());
      if (!last || last->Panel.lock().get() != panel)
        UndoManager->AddStoredState(TUPanelTransformMove::Make(panel));
      if (frame) panel->TransformFrame(panel->xFocus, panel->yFocus, dx, dy, 0, 0, 0);
      if (content) {
        panel->TransformVectorContent(panel->xFocus, panel->yFocus, dx, dy, 0, 0, frame ? 0 : 1);
        panel->InitBitmapTransform("translate");
        panel->trDX += dx;
        panel->trDY += dy;
        panel->TransformBitmapContent(1);
      }
      UndoManager->AddStoredState(TUPanelTransformMove::Make(panel));
      return 0;
    }

    case MOVE: {
      if (Mouse.b1 != 1) {
        if (transformed == 1) {
          if (PanelTransformShapeStart)
            StoreShapeRecord(PanelTransformShapeStart);
          else if (PanelTransformMoveStart)
            StoreDragRecords(PanelTransformMoveStart, TUPanelTransformMove::Make(panel));
          transformed = 0;
        } else {
          for (const auto& record : {PanelTransformMoveStart, PanelTransformShapeStart})
            if (record) record->DeleteData();
        }
        PanelTransformMoveStart = PanelTransformShapeStart = nullptr;
        panel->TransformBitmapContent(1);
        ModeOperation = IDLE;
        return 0;
      }
      double dx = px - xMouse, dy = py - yMouse;
      xMouse = px;
      yMouse = py;
      if (frame) {
        if (PanelHandlePoint == 5) {
          SnapSystem->xSnap = SnapSystem->ySnap = panel->xSnap = panel->ySnap = NotSnapped;
        } else {
          SnapSystem->GetSnapPoint(panel->xHandle + dx, panel->yHandle + dy, SnapRange);
          dx = SnapMotion(dx, SnapSystem->xSnap, panel->xHandle, panel->xSnap);
          dy = SnapMotion(dy, SnapSystem->ySnap, panel->yHandle, panel->ySnap);
        }
        panel->TransformFrame(panel->x, panel->y, dx, dy, 0, 0, 0);
      }
      if (content) {
        panel->TransformVectorContent(panel->x, panel->y, dx, dy, 0, 0, frame ? 0 : 1);
        panel->trDX += dx;
        panel->trDY += dy;
      }
      if (std::fabs(dx) > 0.001 || std::fabs(dy) > 0.001) transformed = 1;
      return 0;
    }

    case SCALE:
    case ROTATE: {
      if (Mouse.b1 != 1) {
        // A drag after the first on this panel has no record of its own;
        // its change flag ends with it all the same.
        if (PanelTransformShapeStart) {
          if (transformed == 1)
            StoreShapeRecord(PanelTransformShapeStart);
          else
            PanelTransformShapeStart->DeleteData();
          PanelTransformShapeStart = nullptr;
        }
        transformed = 0;
        panel->TransformBitmapContent(1);
        ModeOperation = IDLE;
        return 0;
      }
      if (ModeOperation == ROTATE) {
        const double dAngle = (px - xMouse) * 200.0 / 360.0;
        xMouse = px;
        if (content) {
          panel->trAngle += dAngle;
          if (ContentFits(*panel, 1, panel->trAngle) != 1) {
            panel->trAngle = trAngleStored;
            ShowTooBig();
            return 0;
          }
          trAngleStored = panel->trAngle;
        }
        if (frame) {
          panel->angle += dAngle;
          panel->TransformFrame(panel->xFocus, panel->yFocus, 0, 0, dAngle, 0, 0);
        }
        if (content)
          panel->TransformVectorContent(panel->xFocus, panel->yFocus, 0, 0, dAngle, 0, 0);
        if (dAngle != 0) transformed = 1;
        return 0;
      }

      // Scale: the size follows the pointer's whole distance, its sign the
      // horizontal direction, away from the handle point; the aspect stays.
      double dx = px - xMouse, dy = py - yMouse;
      if (ViewFlippedHorizontally == 1) dx = -dx;
      if (ViewFlippedVertically == 1) dy = -dy;
      xMouse = px;
      yMouse = py;
      if (PanelHandlePoint == 2) {
        dx = -dx;
      } else if (PanelHandlePoint == 3) {
        dx = -dx;
        dy = -dy;
      } else if (PanelHandlePoint == 4 || PanelHandlePoint == 5) {
        dy = -dy;
      }
      const double x = panel->x, y = panel->y, w = panel->w, h = panel->h;
      const double aspect = h / w;
      const double dist = std::sqrt(dx * s * dx * s + dy * s * dy * s);
      const double signedDist = Sign(dx * s) * dist;
      double newW = w + signedDist / s;
      double newH = h + Sign(signedDist) * dist * aspect / s;
      if (frame) {
        if (PanelHandlePoint == 5) {
          SnapSystem->xSnap = SnapSystem->ySnap = panel->xSnap = panel->ySnap = NotSnapped;
        } else {
          const int32_t handle = PanelHandlePoint;
          const bool fromLeft = handle == 1 || handle == 4, fromTop = handle == 1 || handle == 2;
          const double cx = fromLeft ? x + newW : x + w - newW;
          const double cy = fromTop ? y + newH : y + h - newH;
          SnapSystem->GetSnapPoint(cx, cy, SnapRange);
          if (SnapSystem->xSnap == NotSnapped) {
            panel->xSnap = NotSnapped;
          } else {
            newW = fromLeft ? SnapSystem->xSnap - x : x + w - SnapSystem->xSnap;
            newH = newW * aspect;
            panel->xSnap = SnapSystem->xSnap;
          }
          if (SnapSystem->ySnap == NotSnapped) {
            panel->ySnap = NotSnapped;
          } else {
            newH = fromTop ? SnapSystem->ySnap - y : y + h - SnapSystem->ySnap;
            newW = newH / aspect;
            panel->ySnap = SnapSystem->ySnap;
          }
        }
      }
      const double newDiag = std::sqrt(newW * newW + newH * newH);
      const double oldDiag = std::sqrt(w * w + h * h);
      const double dScale = (newDiag - oldDiag) / oldDiag;
      const double dScaleX = (newW - w) / w;
      const double dScaleY = (newH - h) / h;
      if (newDiag < MinScaledDiagonal || newW < MinScaledSide || newH < MinScaledSide) return 0;
      if (content) {
        panel->trScale += dScale * panel->trScale;
        panel->trScaleX += dScaleX * panel->trScaleX;
        panel->trScaleY += dScaleY * panel->trScaleY;
        if (ContentFits(*panel, panel->trScale, 0) != 1) {
          panel->trScale = trScaleStored;
          panel->trScaleX = trScaleXstored;
          panel->trScaleY = trScaleYstored;
          ShowTooBig();
          return 0;
        }
        trScaleStored = panel->trScale;
        trScaleXstored = panel->trScaleX;
        trScaleYstored = panel->trScaleY;
      }
      if (frame) {
        panel->TransformFrame(panel->xHandle, panel->yHandle, 0, 0, 0, dScale, dScale);
        if (content)
          panel->TransformVectorContent(panel->xHandle, panel->yHandle, 0, 0, 0, dScale, 0);
      } else if (content) {
        panel->TransformVectorContent(panel->xFocus, panel->yFocus, 0, 0, 0, dScale, 0);
      }
      if (std::fabs(dScaleX) > 0.0001) transformed = 1;
      return 0;
    }

    default:
      ModeOperation = IDLE;
      return 0;
  }
}
