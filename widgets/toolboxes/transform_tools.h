// The row of transform buttons shared by the panel, pose, text and
// perspective toolboxes and the bitmap transform options: mode buttons at
// the left (the pressed one is the mode the canvas applies) and the mirror
// and reset actions at the right edge.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "widgets/base/gadgets_group.h"

class TGGtransformTools : public TGadgetsGroup {
 public:
  TGadgetRef IBmove, IBscale, IBrotate, IBpointer, IBshearX, IBshearY, IBresetRotation,
      IBmirrorHorizontally, IBmirrorVertically, IBtoolActive;

  // A row at height y in the parent with the buttons the ids ask for
  // ("move", "scale", "rotate", "pointer", "shearX", "shearY",
  // "flipHorizontal", "flipVertical", "resetRotation"; other ids make
  // nothing), the first mode button chosen.
  static std::shared_ptr<TGGtransformTools> Make(int32_t y, TGadget* parent,
                                                 const std::vector<std::string>& ids);
  // The first mode button of the row becomes the chosen one and its mode is
  // written; a row without mode buttons chooses none and writes nothing.
  virtual int32_t SetActiveTool();
  // Runs after every button action of the row; a hook for the holders.
  virtual int32_t SetIBoutside() { return 0; }
  int32_t ManageEvent(const TEventRef& event) override;
  // Chooses the first button again when the mode written is not the pressed
  // button's (or "none", or a perspective frame mode outside bitmaps).
  int32_t UpdateGadgets() override;

  // The mode a button writes ("translate", "scale", ...), "" for others.
  std::string ModeOf(const TGadget* button) const;
  // The mode now in force for this row: the bitmap transform tool's
  // operation while a bitmap layer is selected, else TransformMode.
  static std::string CurrentMode();
  static void WriteMode(const std::string& mode);
};
