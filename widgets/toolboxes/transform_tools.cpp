/*
 * Builds a row of transform buttons from one table and keeps the pressed mode button in step with
 * the stored mode. That mode lives outside the row, in the bitmap transform settings or in
 * TransformMode depending on the selected element, so rows share it and other code can change it.
 * A click on a mode button writes the mode, while the mirror and reset buttons act at once on the
 * selection; a refresh compares the stored mode with the pressed button and falls back to the
 * row's default when they disagree.
 */
#include "widgets/toolboxes/transform_tools.h"

#include "brushes/other_tool_settings.h"
#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/element_base.h"
#include "document/picture_panel.h"
#include "document/view_state.h"
#include "tools/bitmap_transform_engine.h"
#include "tools/tool_engine.h"
#include "vector/perspective/perspective.h"
#include "vector/poses/pose.h"
#include "widgets/base/interface_images.h"
#include "widgets/controls/image_button.h"

namespace {

enum TSide { LEFT, RIGHT };

// The member pointer lets one table drive the making of buttons, the lookup of modes and the
// choice of the default; cell is the index of the button's icon in IconsTransformTools.
struct TTransformButton {
  const char* id;
  TGadgetRef TGGtransformTools::*field;
  const char* tooltip;
  int32_t cell;
  TSide side;
  const char* mode;  // "" for the actions
};

// The order counts: SetActiveTool takes the first LEFT entry whose button exists. A row made from
// "rotate", "move" shows rotate leftmost, yet starts with move pressed.
const TTransformButton TransformButtons[] = {
    {"move", &TGGtransformTools::IBmove, "Move", 0, LEFT, "translate"},
    {"scale", &TGGtransformTools::IBscale, "Scale", 1, LEFT, "scale"},
    {"rotate", &TGGtransformTools::IBrotate, "Rotate", 2, LEFT, "rotate"},
    {"pointer", &TGGtransformTools::IBpointer, "Modify", 3, LEFT, "pointer"},
    {"shearX", &TGGtransformTools::IBshearX, "Shear horizontally", 4, LEFT, "shearX"},
    {"shearY", &TGGtransformTools::IBshearY, "Shear vertically", 5, LEFT, "shearY"},
    {"flipHorizontal", &TGGtransformTools::IBmirrorHorizontally, "Mirror horizontally", 6, RIGHT,
     ""},
    {"flipVertical", &TGGtransformTools::IBmirrorVertically, "Mirror vertically", 7, RIGHT, ""},
    {"resetRotation", &TGGtransformTools::IBresetRotation, "Rotate to the nearest right angle", 8,
     RIGHT, ""},
};

const TTransformButton* Find(const std::string& id) {
  for (const TTransformButton& button : TransformButtons)
    if (id == button.id) return &button;
  return nullptr;
}

bool BitmapSelected() {
  return dynamic_cast<TBitmapLayer*>(SelectedElement.get()) != nullptr;
}

}  // namespace

// Left buttons are packed from x = 0 in the order of the ids. Right buttons are placed from the
// edge inwards, walking the ids backwards so that they too read in the given order. In a parent
// 200 wide, "flipHorizontal", "resetRotation" puts the reset at 200 - 24 - 8 = 168 and the mirror
// at 144, leaving 8 free at the edge.
std::shared_ptr<TGGtransformTools> TGGtransformTools::Make(int32_t y, TGadget* parent,
                                                           const std::vector<std::string>& ids) {
  auto row = std::make_shared<TGGtransformTools>();
  const auto make = [&](const TTransformButton& b, int32_t x) {
    row.get()->*b.field =
        TImageButton::Make(IconsTransformTools[b.cell], x, y, 24, 24, parent, 0, row, b.tooltip);
  };
  int32_t k = 0;
  for (const std::string& id : ids)
    if (const TTransformButton* b = Find(id); b && b->side == LEFT) make(*b, 24 * k++);
  k = 1;
  const int32_t width = parent ? parent->ClientWidth() : 0;
  for (auto id = ids.rbegin(); id != ids.rend(); ++id)
    if (const TTransformButton* b = Find(*id); b && b->side == RIGHT)
      make(*b, width - 24 * k++ - 8);
  // Must follow the making of the buttons, as it looks for the first one present. It also writes
  // that button's mode, so making a row changes the mode in force.
  row->SetActiveTool();
  row->h = 24;
  return row;
}

std::string TGGtransformTools::ModeOf(const TGadget* gadget) const {
  // Buttons the row lacks are null fields, so a null gadget would otherwise match the first of
  // them and return its mode.
  if (!gadget) return {};
  for (const TTransformButton& button : TransformButtons)
    if ((this->*button.field).get() == gadget) return button.mode;
  return {};
}

std::string TGGtransformTools::CurrentMode() {
  if (BitmapSelected() && BitmapTransformToolSettings)
    return BitmapTransformToolSettings->operation;
  return TransformMode;
}

// Uses the same test as CurrentMode; the two must agree, or a written mode would be read back from
// the other place.
void TGGtransformTools::WriteMode(const std::string& mode) {
  if (BitmapSelected() && BitmapTransformToolSettings)
    BitmapTransformToolSettings->operation = mode;
  else
    TransformMode = mode;
}

int32_t TGGtransformTools::SetActiveTool() {
  if (IBtoolActive) SetLook(IBtoolActive, TImageButton::NORMAL);
  IBtoolActive = nullptr;
  for (const TTransformButton& button : TransformButtons)
    if (const TGadgetRef& made = this->*button.field; made && button.side == LEFT) {
      IBtoolActive = made;
      WriteMode(button.mode);
      SetLook(made, TImageButton::ACTIVE);
      break;
    }
  return 0;
}

int32_t TGGtransformTools::ManageEvent(const TEventRef& event) {
  auto source = std::dynamic_pointer_cast<TGadget>(event ? event->source : nullptr);
  if (!source) return 0;
  const std::string mode = ModeOf(source.get());
  if (!mode.empty()) {
    // A click on the button already pressed changes nothing and skips the SetIBoutside hook.
    if (source == IBtoolActive) return 0;
    PressInRow(IBtoolActive, source);
    WriteMode(mode);
  } else if (source == IBresetRotation) {
    // Nothing to reset while no element of the kind is active.
    if (auto* panel = dynamic_cast<TPicturePanel*>(SelectedElement.get()))
      panel->ResetRotation();
    else if (auto pose = std::dynamic_pointer_cast<TPose>(SelectedElement))
      pose->ResetRotation();
    else if (auto guide = std::dynamic_pointer_cast<TPerspective>(SelectedElement))
      guide->ResetRotation();
  } else if (source == IBmirrorHorizontally || source == IBmirrorVertically) {
    const int32_t kind = source == IBmirrorHorizontally ? 1 : 2;
    // The engine mirrors only while it is the active one; under another tool, a bitmap layer is
    // mirrored through its own Mirror like other elements.
    if (BitmapSelected() && BitmapTransformEngine && ActiveToolEngine == BitmapTransformEngine)
      BitmapTransformEngine->Mirror(kind);
    else if (SelectedElement)
      SelectedElement->Mirror(kind, 1);
  } else {
    return 0;
  }
  SetIBoutside();
  return 0;
}

int32_t TGGtransformTools::UpdateGadgets() {
  const std::string mode = CurrentMode();
  bool resync = mode == "none" ||
                ((mode == "translate perspective frame" || mode == "scale perspective frame") &&
                 !BitmapSelected());
  // Catches a mode changed elsewhere. With scale pressed and "rotate" stored, the row does not
  // move to rotate: it returns to its first button and overwrites the stored mode. A mode that no
  // left button carries leaves the row alone, apart from the cases above.
  for (const TTransformButton& button : TransformButtons)
    if (button.side == LEFT && mode == button.mode && IBtoolActive != this->*button.field)
      resync = true;
  if (resync) SetActiveTool();
  return 0;
}
