// TUPanelTransformShape: a whole panel kept in a temporary file ("pats" and
// its "panl" chunk) before a change arithmetic cannot reverse (an edge move,
// a rotation snapped to a right angle, fitting to the page, the panel mode's
// transforms). It is the undo history's one-step special record: undo puts
// the saved panel in the place of the live one, once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "document/records/undo_state.h"

class TPicturePanel;

class TUPanelTransformShape : public TUndoState {
 public:
  std::weak_ptr<TPicturePanel> Panel;
  // The copy written by Save, held only between Make and Save.
  std::shared_ptr<TPicturePanel> PanelData;
  std::string saveName;
  std::string saveSignature = "pats";

  static std::shared_ptr<TUPanelTransformShape> Make(TPicturePanel* panel);
  // Writes the file with the panel's live layers groups and border; false
  // (and no file) when it could not be written whole.
  bool Save();
  // 0, or -1 after a message box, the live panel left as it was.
  int32_t Action(int32_t kind) override;
  int32_t Different(const TUndoState* other) override;
  int32_t DeleteData() override;
};

// Makes the panel's shape record the history's special one-step undo; an
// earlier record of the same panel stays (undo goes back to before the
// first change). A record that cannot be written is not kept.
void SetUndoPanelTransformShape(TPicturePanel* panel);
