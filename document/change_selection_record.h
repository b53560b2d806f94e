// TUchangeSelection: the snapshot record of the selection (mask, position,
// panel). Restoring it sets the recorded mask as it was: a mask that was
// softened when it was set is not softened a second time.
#pragma once

#include <memory>

#include "document/undo_state.h"
#include "platform/pixmap.h"

class TSuperPanel;

class TUchangeSelection : public TUndoState {
 public:
  TPixmapRef Mask;  // a private copy; null for no selection
  int32_t x = 0, y = 0;
  std::weak_ptr<TSuperPanel> Panel;
  int32_t antialiasing = 0;

  // A snapshot of the current selection.
  static std::shared_ptr<TUchangeSelection> Make();
  int32_t Action(int32_t kind) override;
  int32_t Different(const TUndoState* other) override;
  int32_t DeleteData() override;
};
