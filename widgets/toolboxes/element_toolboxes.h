// The element toolboxes of the Tools window: one per element kind, shown one
// at a time as the selection changes (ActiveToolbox). MakeElementToolboxes
// builds them once, after the Tools window exists and the brush is the
// active tool. The panel, pose and perspective toolboxes hold only their row
// of transform buttons for now (plain buttons); the row chooses the
// transform the canvas modes apply.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "widgets/base/gadgets_group.h"

// The row of transform buttons shared by the panel, pose, text and
// perspective toolboxes and the bitmap transform options.
class TGGtransformTools : public TGadgetsGroup {
 public:
  TGadgetRef IBmove, IBscale, IBrotate, IBpointer, IBshearX, IBshearY, IBtoolActive;

  // A row at height y in the parent with the buttons the ids ask for
  // ("move", "scale", "rotate", "pointer", "shearX", "shearY"; other ids
  // make nothing), the first of them chosen.
  static std::shared_ptr<TGGtransformTools> Make(int32_t y, TGadget* parent,
                                                 const std::vector<std::string>& ids);
  // The first button of the row becomes the chosen one and its mode is
  // written.
  virtual int32_t SetActiveTool();
  // A mode button's press: it becomes the chosen one and its mode is
  // written, unless it is chosen already.
  int32_t ManageEvent(const TEventRef& event) override;
  // Chooses the first button again when the mode written is none of the
  // row's own (or "none").
  int32_t UpdateGadgets() override;

  // The mode a button writes ("translate", "scale", ...), "" for others.
  std::string ModeOf(const TGadget* button) const;
  // The mode now in force for this row: the bitmap transform tool's
  // operation while a bitmap layer is selected, else TransformMode.
  static std::string CurrentMode();
  static void WriteMode(const std::string& mode);
};

// A toolbox holding a transform row at its top.
class TGGtransformToolbox : public TGadgetsGroup {
 public:
  std::shared_ptr<TGGtransformTools> TransformTools;

  int32_t UpdateGadgets() override;
};

// The toolbox now shown; null while none is.
extern std::shared_ptr<TGadgetsGroup> ActiveToolbox;
// The picture panel's, the pose's and the perspective guide's toolboxes.
extern std::shared_ptr<TGGtransformToolbox> GGpicturePanel, GGpose, GGperspective;

int32_t MakeElementToolboxes();
