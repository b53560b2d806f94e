// TUchangeSelection: the snapshot record of the selection (mask, position,
// panel), the mask kept in a temporary file ("csma"). Restoring it sets the
// recorded mask as it was: a mask that was softened when it was set is not
// softened a second time, and recording does not set the selection again.
#pragma once

#include <memory>
#include <string>

#include "document/records/undo_state.h"

class TSuperPanel;

class TUchangeSelection : public TUndoState {
 public:
  std::weak_ptr<TSuperPanel> Panel;  // null for a record of "no selection"
  int32_t x = 0, y = 0;
  int32_t antialiasing = 0;
  std::string saveName;  // empty: no file
  std::string saveSignature = "csma";

  // A snapshot of the current selection.
  static std::shared_ptr<TUchangeSelection> Make();
  // True for a record of "no selection".
  bool RecordsNoSelection() const { return saveName.empty(); }

  int32_t Action(int32_t kind) override;
  int32_t Different(const TUndoState* other) override;
  int32_t DeleteData() override;
};
