/*
 * Registers the named commands through which keys and menus press toolbox buttons, and answers
 * which brush panel, size selector or bitmap tool is in use. The commands hold small functions
 * that find the toolbox and its button through the globals at the time of use, so they can be
 * registered before a toolbox exists and yield a null button until it does. The size arrows and
 * the editor button depend on ActiveTool as well, and the bitmap transform commands choose the
 * Transform tool before they press a button of its row.
 */
#include "widgets/toolboxes/toolboxes_module.h"

#include <utility>

#include "brushes/tool_settings.h"
#include "tools/tool_engine.h"
#include "widgets/base/commands.h"
#include "widgets/base/event_routing.h"
#include "widgets/base/gui_base_module.h"
#include "widgets/color/brush_size_selector.h"
#include "widgets/controls/image_button.h"
#include "widgets/toolboxes/bitmap_layer_toolbox.h"
#include "widgets/toolboxes/element_toolboxes.h"
#include "widgets/toolboxes/splines_toolboxes.h"

namespace {

using TRowButton = TGadgetRef TGGtransformTools::*;
using TToolButton = TGadgetRef TGGbitmapLayer::*;
using TSizeArrow = std::shared_ptr<TImageButton> TBrushSizeSelector::*;

// A button of an element toolbox's transform row; a press carries the row.
template <class Toolbox>
TCommand RowCommand(std::string name, const std::shared_ptr<Toolbox>& toolbox, TRowButton button) {
  // The address outlives this call inside the lambdas, so the argument must be a shared_ptr with
  // static lifetime, not a local or a copy.
  const auto* box = &toolbox;  // the global, read at each press
  auto row = [box]() -> std::shared_ptr<TGGtransformTools> {
    return *box ? (*box)->TransformTools : nullptr;
  };
  return PressCommand(
      0, std::move(name),
      [row, button]() -> TGadgetRef {
        // The local copy keeps the row alive while its member is read.
        auto r = row();
        return r ? r.get()->*button : nullptr;
      },
      [row]() -> TObjectRef { return row(); });
}

// A tool button of the bitmap toolbox; a press carries the toolbox.
TCommand ToolCommand(std::string name, TToolButton button) {
  return PressCommand(
      0, std::move(name),
      [button]() -> TGadgetRef { return GGbitmapLayer ? GGbitmapLayer.get()->*button : nullptr; },
      [] { return GGbitmapLayer; });
}

std::shared_ptr<TGGtransformTools> BitmapTransformRow() {
  return GGbitmapLayer && GGbitmapLayer->GGtransform ? GGbitmapLayer->GGtransform->TransformTools
                                                     : nullptr;
}

// A button of the bitmap transform's row: the Transform tool is chosen
// first, as a click on it would, unless it is chosen already.
TCommand BitmapTransformCommand(std::string name, TRowButton button) {
  TCommand command;
  command.name = std::move(name);
  // The row is looked up after the Transform press, not before it, so that whatever the press does
  // to GGtransform is already in effect when the button is taken.
  command.run = [button] {
    if (!GGbitmapLayer) return;
    if (GGbitmapLayer->IBactiveTool != GGbitmapLayer->IBtransform)
      PressControl(GGbitmapLayer->IBtransform, GGbitmapLayer);
    if (auto row = BitmapTransformRow()) PressControl(row.get()->*button, row);
  };
  // Asks for the toolbox alone, not for a chosen Transform tool, because run chooses that tool
  // itself.
  command.enabled = [] { return GGbitmapLayer != nullptr; };
  command.gadget = [button]() -> TGadgetRef {
    auto row = BitmapTransformRow();
    return row ? row.get()->*button : nullptr;
  };
  return command;
}

// An arrow of the size selector of the brush or eraser panel that
// ActiveTool chooses; the arrows carry no group.
TCommand SizeArrowCommand(std::string name, TSizeArrow arrow) {
  return PressCommand(0, std::move(name), [arrow]() -> TGadgetRef {
    auto selector = ActiveBrushSizeSelector();
    return selector ? selector.get()->*arrow : nullptr;
  });
}

// The test that ActiveTool is set matters: without it a null ActiveTool would equal a
// CurrentBrushTool or CurrentEraserTool that is null too, and count as chosen.
bool BrushOrEraserChosen() {
  return GGbitmapLayer && ActiveTool &&
         (ActiveTool == CurrentBrushTool || ActiveTool == CurrentEraserTool);
}

}  // namespace

// Compares ActiveTool by identity with the current brush and then the current eraser; another
// tool, no tool or no toolbox gives null, which callers must expect.
std::shared_ptr<TGGbrush> ActiveBrushPanel() {
  if (!GGbitmapLayer || !ActiveTool) return nullptr;
  if (ActiveTool == CurrentBrushTool) return GGbitmapLayer->GGbrush;
  if (ActiveTool == CurrentEraserTool) return GGbitmapLayer->GGeraser;
  return nullptr;
}

std::shared_ptr<TBrushSizeSelector> ActiveBrushSizeSelector() {
  std::shared_ptr<TGGbrush> panel = ActiveBrushPanel();
  return panel ? panel->BrushSizeSelector : nullptr;
}

// Asks the command for its button and compares that with the pressed one, so
// "toolbox.bitmap.lasso" is true while IBlasso is IBactiveTool. The early return on a null
// IBactiveTool keeps a command whose button is null from matching it. An unknown command name, or
// a command without a gadget function, gives false.
bool BitmapToolChosen(const std::string& command) {
  if (!GGbitmapLayer || !GGbitmapLayer->IBactiveTool) return false;
  const TCommand* row = FindCommand(command);
  return row && row->gadget && row->gadget() == GGbitmapLayer->IBactiveTool;
}

void InitToolboxesModule() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a call that arrives during the registration returns at once
  // instead of registering twice.
  done = true;
  InitGuiBaseModule();
  using T = TGGtransformTools;
  // The prefix must end with a dot, as it is joined directly to the button's word: "toolbox.pose."
  // and "rotate" give "toolbox.pose.rotate". The toolbox must stay a reference parameter, since
  // RowCommand keeps its address; taken by value, it would leave the commands pointing at a dead
  // copy.
  const auto registerRow = [](const std::string& p, const auto& toolbox) {
    RegisterCommand(RowCommand(p + "move", toolbox, &T::IBmove));
    RegisterCommand(RowCommand(p + "scale", toolbox, &T::IBscale));
    RegisterCommand(RowCommand(p + "rotate", toolbox, &T::IBrotate));
    RegisterCommand(RowCommand(p + "pointer", toolbox, &T::IBpointer));
  };
  registerRow("toolbox.panel.", GGpicturePanel);
  registerRow("toolbox.pose.", GGpose);
  registerRow("toolbox.perspective.", GGperspective);
  using B = TGGbitmapLayer;
  RegisterCommand(ToolCommand("toolbox.bitmap.brush", &B::IBbrush));
  RegisterCommand(ToolCommand("toolbox.bitmap.eraser", &B::IBeraser));
  RegisterCommand(ToolCommand("toolbox.bitmap.bucket", &B::IBbucket));
  RegisterCommand(ToolCommand("toolbox.bitmap.gradient", &B::IBgradient));
  RegisterCommand(ToolCommand("toolbox.bitmap.eye-dropper", &B::IBeyeDropper));
  RegisterCommand(ToolCommand("toolbox.bitmap.lasso", &B::IBlasso));
  RegisterCommand(ToolCommand("toolbox.bitmap.magic-wand", &B::IBmagicWand));
  RegisterCommand(ToolCommand("toolbox.bitmap.transform", &B::IBtransform));
  // These go through BitmapTransformCommand, not RowCommand, because the bitmap row belongs to a
  // tool that may not be the chosen one when the key comes.
  RegisterCommand(BitmapTransformCommand("toolbox.bitmap.move", &T::IBmove));
  RegisterCommand(BitmapTransformCommand("toolbox.bitmap.scale", &T::IBscale));
  RegisterCommand(BitmapTransformCommand("toolbox.bitmap.rotate", &T::IBrotate));
  RegisterCommand(BitmapTransformCommand("toolbox.bitmap.shear-x", &T::IBshearX));
  RegisterCommand(BitmapTransformCommand("toolbox.bitmap.shear-y", &T::IBshearY));

  // The brush panel's editor button, for the brush and the eraser alike.
  TCommand editor = PressCommand(0, "toolbox.bitmap.brush-editor", []() -> TGadgetRef {
    return BrushOrEraserChosen() && GGbitmapLayer->GGbrush ? GGbitmapLayer->GGbrush->BbrushEditor
                                                           : nullptr;
  });
  RegisterCommand(editor);
  // Right arrows serve the "up" commands and left arrows the "down" ones; the A pair goes with 1
  // and the B pair with 5. The numbers here are just part of the names, so the step a press makes
  // is not set by them.
  RegisterCommand(SizeArrowCommand("toolbox.brush-size.up-1", &TBrushSizeSelector::IBrightA));
  RegisterCommand(SizeArrowCommand("toolbox.brush-size.down-1", &TBrushSizeSelector::IBleftA));
  RegisterCommand(SizeArrowCommand("toolbox.brush-size.up-5", &TBrushSizeSelector::IBrightB));
  RegisterCommand(SizeArrowCommand("toolbox.brush-size.down-5", &TBrushSizeSelector::IBleftB));
  RegisterSplinesToolboxCommands();
}
