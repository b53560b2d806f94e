/*
 * Repeats a panel mirror with the settings it was first made with. No pixels or geometry are
 * stored: the record keeps the mirror direction and two flags, and applying it calls the panel's
 * Mirror again. The panel is held weakly, so a record whose panel is gone does nothing.
 */
#include "document/records/panel_transform_mirror_record.h"

#include "document/picture_panel.h"
#include "document/records/undo_manager.h"
#include "document/view_state.h"
#include "foundation/run_log.h"

std::shared_ptr<TUPanelTransformMirror> TUPanelTransformMirror::Make(int32_t kind,
                                                                     TPicturePanel* panel,
                                                                     int32_t mirrorKind,
                                                                     int32_t frameFlag,
                                                                     int32_t contentFlag) {
  auto record = std::make_shared<TUPanelTransformMirror>();
  record->nameID = record->nameDebug = "TUPanelTransformMirror " + panel->name;
  record->kind = kind;
  record->Panel = panel->SharedThis();
  record->mirror = mirrorKind;
  record->doTransformFrame = frameFlag;
  record->doTransformContent = contentFlag;
  return record;
}

int32_t TUPanelTransformMirror::Action(int32_t) {
  auto panel = Panel.lock();
  if (!panel) return 0;
  // Mirror is not given the frame and content choices as arguments, so they are set through the
  // globals for the call and then put back. With the globals at 1 and 0 and a record of 0 and 1,
  // the mirror runs with 0 and 1, and the user's 1 and 0 return afterwards.
  const int32_t frame = PanelTransformFrame, content = PanelTransformContent;
  PanelTransformFrame = doTransformFrame;
  PanelTransformContent = doTransformContent;
  panel->Mirror(mirror, 0);
  PanelTransformFrame = frame;
  PanelTransformContent = content;
  return 0;
}

int32_t TUPanelTransformMirror::Different(const TUndoState* other) {
  auto* record = dynamic_cast<const TUPanelTransformMirror*>(other);
  if (!record) return 1;
  // The direction is not compared: a horizontal and a vertical mirror of the same panel give 0.
  return record->Panel.lock() != Panel.lock() ? 1 : 0;
}

int32_t TUPanelTransformMirror::DeleteData() {
  DebugLine("DELETE DATA:", nameDebug);
  Panel.reset();
  TwinState.reset();
  return 0;
}

void SetUndoPanelTransformMirror(TPicturePanel* panel, int32_t mirrorKind, int32_t frameFlag,
                                 int32_t contentFlag) {
  // Both records get identical values and differ just in kind. UndoManager and the panel must
  // exist, as neither is checked.
  UndoManager->AddActionStates(TUPanelTransformMirror::Make(TUndoState::UNDO_ACTION, panel,
                                                            mirrorKind, frameFlag, contentFlag),
                               TUPanelTransformMirror::Make(TUndoState::REDO_ACTION, panel,
                                                            mirrorKind, frameFlag, contentFlag));
}
