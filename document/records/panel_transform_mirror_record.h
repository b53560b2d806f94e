// TUPanelTransformMirror: a panel mirrored horizontally or vertically, with
// the panel toolbox's frame and content choices of that moment. Mirroring
// again undoes it, so the undo and the redo record of a pair act alike.
#pragma once

#include <cstdint>
#include <memory>

#include "document/records/undo_state.h"

class TPicturePanel;

class TUPanelTransformMirror : public TUndoState {
 public:
  std::weak_ptr<TPicturePanel> Panel;
  int32_t mirror = 0;  // 1 horizontal, 2 vertical
  int32_t doTransformFrame = 0, doTransformContent = 0;

  static std::shared_ptr<TUPanelTransformMirror> Make(int32_t kind, TPicturePanel* panel,
                                                      int32_t mirrorKind, int32_t frameFlag,
                                                      int32_t contentFlag);
  int32_t Action(int32_t kind) override;
  int32_t Different(const TUndoState* other) override;
  int32_t DeleteData() override;
};

// Stores the undo and redo pair of a mirror just made.
void SetUndoPanelTransformMirror(TPicturePanel* panel, int32_t mirrorKind, int32_t frameFlag,
                                 int32_t contentFlag);
