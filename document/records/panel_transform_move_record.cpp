/*
 * Copies a panel's board offset and scale into a record and, when the record runs, writes them
 * back and has the panel rebuild its transform from them. The panel is held weakly, so a record
 * whose panel has gone changes nothing and still reports success.
 */
#include "document/records/panel_transform_move_record.h"

#include "document/picture_panel.h"
#include "foundation/run_log.h"

std::shared_ptr<TUPanelTransformMove> TUPanelTransformMove::Make(TPicturePanel* panel) {
  auto record = std::make_shared<TUPanelTransformMove>();
  record->nameID = record->nameDebug = "PanelTransformMove " + panel->name;
  record->Panel = panel->SharedThis();
  record->dxBoard = panel->dxBoard;
  record->dyBoard = panel->dyBoard;
  record->scaleBoard = panel->scaleBoard;
  return record;
}

int32_t TUPanelTransformMove::Action(int32_t) {
  if (auto panel = Panel.lock()) {
    panel->dxBoard = dxBoard;
    panel->dyBoard = dyBoard;
    panel->scaleBoard = scaleBoard;
    panel->TransformToStoredBoardPosition();
  }
  return 0;
}

int32_t TUPanelTransformMove::Different(const TUndoState* other) {
  auto* move = dynamic_cast<const TUPanelTransformMove*>(other);
  if (!move) return 1;
  // Compares the panel object, not the stored numbers, so two moves of one panel count as the same
  // subject.
  return move->Panel.lock() != Panel.lock() ? 1 : 0;
}

int32_t TUPanelTransformMove::DeleteData() {
  DebugLine("DELETE DATA:", nameDebug);
  Panel.reset();
  return 0;
}
