/*
 * Runs two rows of tool buttons, for a splines layer and for a panel frame, from static tables
 * giving each button's place, kind and texts. A press is matched to its table row by gadget
 * identity. Mirrors act at once; the other kinds become the active tool, select
 * ActiveSplinesEngine and swap the option group shown below. A refresh repeats this for the
 * current tool after pointing the engines at the selected layer. Both toolboxes write the same pen
 * and engine globals, so each sets them again when refreshed, and always before its option group,
 * whose own refresh reads or changes them.
 */
#include "widgets/toolboxes/splines_toolboxes.h"

#include <algorithm>
#include <string>
#include <utility>

#include "brushes/other_tool_settings.h"
#include "brushes/spline_brush_tool.h"
#include "document/active_elements.h"
#include "tools/eye_dropper_engine.h"
#include "tools/tool_engine.h"
#include "vector/engines/modify_splines_engine.h"
#include "vector/engines/transform_splines_engine.h"
#include "vector/splines/border_spline_layer.h"
#include "widgets/base/commands.h"
#include "widgets/base/interface_images.h"
#include "widgets/base/status_text.h"
#include "widgets/controls/image_button.h"
#include "widgets/toolbar/toolbar.h"
#include "widgets/toolboxes/element_toolboxes.h"

// Both start null, and the code that looks them up at a key press checks for that.
std::shared_ptr<TGGsplinesLayer> GGsplinesLayer;
std::shared_ptr<TGGborderSpline> GGborderSpline;

namespace {

// What a tool button does.
enum TToolKind { MAKE, PICK, MODIFY, TRANSFORM, MIRROR };

// The button is named by a member pointer, so one constant table serves for building the toolbox,
// for finding a pressed button and for reading the active one.
struct TSplinesButton {
  TGadgetRef TGGsplinesLayer::*field;
  const char* tooltip;
  bool transformIcons;  // else the tools' icon set
  int32_t cell;
  int32_t fromRight;  // 0: at x 0 or 24, else that far left of the width
  int32_t x;
  TToolKind kind;
  const char* operation;  // of the transform engine; the mirror's kind as text
  const char* title;
  const char* help;
};

using S = TGGsplinesLayer;
// "Create spline" has to stay the first row, since Make takes the opening title from row 0. The
// right-hand buttons step by their own width of 24: in a panel 300 wide, 152 puts the pointer at
// 148 and 32 puts the last mirror at 268, ending 8 short of the edge. The pointer's help is empty
// because its option group supplies the text.
const TSplinesButton SplinesButtons[] = {
    {&S::IBmakeSpline, "Create spline", false, 8, 0, 0, MAKE, "", "Make spline",
     "Make a new spline."},
    {&S::IBeyeDropper, "Select color", false, 4, 0, 24, PICK, "", "Select color", "Select color."},
    {&S::IBpointer, "Modify spline", true, 3, 152, 0, MODIFY, "", "Modify spline", ""},
    {&S::IBmove, "Move layer", true, 0, 128, 0, TRANSFORM, "translate", "Move layer",
     "Move all splines."},
    {&S::IBscale, "Scale layer", true, 1, 104, 0, TRANSFORM, "scale", "Scale layer",
     "Scale all splines."},
    {&S::IBrotate, "Rotate layer", true, 2, 80, 0, TRANSFORM, "rotate", "Rotate layer",
     "Rotate all spline."},
    {&S::IBmirrorHorizontally, "Mirror horizontally layer", true, 6, 56, 0, MIRROR, "1", "", ""},
    {&S::IBmirrorVertically, "Mirror vertically layer", true, 7, 32, 0, MIRROR, "2", "", ""},
};

// Needs no choice of icon set, as all frame buttons draw from IconsTransformTools.
struct TFrameButton {
  TGadgetRef TGGborderSpline::*field;
  const char* tooltip;
  int32_t cell;
  int32_t fromRight;  // 0: at x, else that far left of the client width
  int32_t x;
  TToolKind kind;
  const char* operation;
  const char* title;
  const char* help;
};

using F = TGGborderSpline;
// The pointer has to stay first, since Make opens with the title of row 0. The tools start 10 from
// the left and the mirrors end 10 from the right: 34 less the width of 24.
const TFrameButton FrameButtons[] = {
    {&F::IBpointer, "Modify the frame spline", 3, 0, 10, MODIFY, "", "Modify the frame spline", ""},
    {&F::IBmove, "Move the frame spline", 0, 0, 34, TRANSFORM, "translate", "Move the frame spline",
     "Move the frame spline."},
    {&F::IBscale, "Scale the frame spline", 1, 0, 58, TRANSFORM, "scale", "Scale the frame spline",
     "Scale the frame spline."},
    {&F::IBrotate, "Rotate the frame spline", 2, 0, 82, TRANSFORM, "rotate",
     "Rotate the frame spline", "Rotate the frame spline."},
    {&F::IBmirrorVertically, "Mirror vertically the frame spline", 7, 34, 0, MIRROR, "2", "", ""},
    {&F::IBmirrorHorizontally, "Mirror horizontally the frame spline", 6, 58, 0, MIRROR, "1", "",
     ""},
};

template <class Table, size_t N, class Box>
const Table* Row(const Table (&table)[N], const Box& box, const TObject* button) {
  // Without this test a null button would match the first field that is still unset. The row
  // returned lies in a static table, so the pointer stays good after the call.
  if (!button) return nullptr;
  for (const Table& row : table)
    if ((box.*row.field).get() == button) return &row;
  return nullptr;
}

// Keeps a button at its distance from the right edge as the window widens.
void AnchorRight(const TGadgetRef& gadget) {
  gadget->SetLayout(EDGE_FREE, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_FREE);
}

// The titled frame from (3, 35) to 4 pixels short of the right and bottom
// edges, with a vertical scroll panel inside; returns its client.
TGadgetRef MakeOptionsFrame(TGadget* panel, TGadgetRef& frame, TGadgetRef& scroll) {
  // A client of 200 by 300 gives a frame of 193 by 261. The clamp keeps a very small panel from
  // giving a negative size. The top at 35 clears the buttons, which end at 30.
  const int32_t w = std::max(0, panel->ClientWidth() - 3 - 4);
  const int32_t h = std::max(0, panel->ClientHeight() - 35 - 4);
  frame = CreatePanel(3, 35, w, h, panel, PANEL_GROUP);
  frame->SetLayout(EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED);
  scroll = CreateScrollPanel(0, 0, frame->ClientWidth(), frame->ClientHeight(), frame.get(),
                             SCROLLPANEL_VERTICAL);
  scroll->SetLayout(EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED, EDGE_ALIGNED);
  return scroll->ScrollClient();
}

// Shows the option group under its title, the scroll client as high as it,
// and refreshes it when asked.
void ShowOptionGroup(const std::shared_ptr<TGadgetsGroup>& group, const char* title,
                     const TGadgetRef& frame, const TGadgetRef& scroll, bool refresh) {
  frame->SetText(title);
  // Only the height follows the group, so the scroll range shrinks again when a short group
  // replaces a tall one.
  scroll->SetScrollClientSize(scroll->ScrollClient()->ClientWidth(), group->h);
  group->Group->Show();
  if (refresh) group->UpdateGadgets();
}

std::shared_ptr<TSplinesLayer> SplinesLayer() {
  // Null when no layer is selected or when it is of another class; the callers pass that null on
  // to Init.
  return std::dynamic_pointer_cast<TSplinesLayer>(ActiveSplinesLayer);
}

// The engine of a splines-layer tool, set up for the selected layer.
void ChooseSplinesEngine(const TSplinesButton& button) {
  const std::shared_ptr<TSplinesLayer> layer = SplinesLayer();
  switch (button.kind) {
    case MAKE:
    case MODIFY:
      // Making and modifying share one engine and differ only in editMode, 0 against 1.
      ActiveSplinesEngine = ModifySplinesEngine;
      if (ModifySplinesEngine) {
        // Init goes before the new mode here too, so that an action still open ends in the mode it
        // was started in.
        ModifySplinesEngine->Init(layer);
        ModifySplinesEngine->editMode = button.kind == MAKE ? 0 : 1;
      }
      break;
    case PICK:
      ActiveSplinesEngine = EyeDropperEngine;
      // The eye dropper is given the selected layer as it is, without the cast the spline engines
      // need.
      if (EyeDropperEngine) EyeDropperEngine->Init(EyeDropperToolSettings, ActiveSplinesLayer);
      break;
    case TRANSFORM:
      ActiveSplinesEngine = TransformSplinesEngine;
      if (TransformSplinesEngine) {
        TransformSplinesEngine->Init(layer);
        TransformSplinesEngine->operation = button.operation;
      }
      break;
    case MIRROR:
      // A mirror is a single action and not a tool, so the active engine stays as it was.
      break;
  }
}

void Mirror(const char* kind) {
  // The table keeps the kind as text because the column is shared with the transform names: "1"
  // becomes 1. std::stoi throws on text without a leading number, so a mirror row must hold
  // digits. The engine mirrors the layer of its last Init, which the toolbox's refresh supplies.
  if (TransformSplinesEngine) TransformSplinesEngine->Mirror(std::stoi(kind));
}

// The toolbar's spline section follows "Create spline", once it has a panel.
void ShowToolbarSplineSection(bool shown) {
  if (!GGToolbar || !GGToolbar->GGspline || !GGToolbar->GGspline->Group) return;
  TGadget* section = GGToolbar->GGspline->Group.get();
  // Show and Hide are called only on a real change, since this runs at each refresh and tool
  // change.
  if (shown && section->Hidden())
    section->Show();
  else if (!shown && !section->Hidden())
    section->Hide();
}

}  // namespace

// ---- splines layer ----

std::shared_ptr<TGGsplinesLayer> TGGsplinesLayer::Make(int32_t x, int32_t y, int32_t width,
                                                       int32_t height, TGadget* parent) {
  auto box = MakeFillingGroup<TGGsplinesLayer>(x, y, width, height, parent);
  TGadget* panel = box->Group.get();
  const int32_t w = panel->ClientWidth();
  for (const TSplinesButton& b : SplinesButtons) {
    const TIconPixmapsRef& icons =
        b.transformIcons ? IconsTransformTools[b.cell] : IconsTools[b.cell];
    // A distance of 0 means "count from the left", so x is used only then.
    TGadgetRef made = TImageButton::Make(icons, b.fromRight ? w - b.fromRight : b.x, 6, 24, 24,
                                         panel, 0, box, b.tooltip);
    if (b.fromRight) AnchorRight(made);
    box.get()->*b.field = made;
  }
  box->ScrGroup = MakeOptionsFrame(panel, box->PanelGroup, box->Scroll);
  TGadget* client = box->ScrGroup.get();
  box->GGmakeSpline = TGGmakeSpline::Make(0, -2, client);
  box->GGeyeDropper = TGGeyeDropper::Make(0, -2, client);
  box->GGmodifySpline = TGGmodifySpline::Make(0, -2, client);
  box->GGtransformSpline = TGGtransformSpline::Make(0, -2, client);
  // The four groups have different classes, and a braced list needs one element type, hence the
  // conversions to the base pointer.
  for (const std::shared_ptr<TGadgetsGroup>& group :
       {std::shared_ptr<TGadgetsGroup>(box->GGmakeSpline),
        std::shared_ptr<TGadgetsGroup>(box->GGeyeDropper),
        std::shared_ptr<TGadgetsGroup>(box->GGmodifySpline),
        std::shared_ptr<TGadgetsGroup>(box->GGtransformSpline)})
    group->Group->Hide();
  // "Create spline" is pressed and its options shown; they are filled in
  // when the toolbox is first shown (its refresh), so that building the
  // Tools window draws no dab and touches no engine setting.
  box->IBactiveTool = box->IBmakeSpline;
  SetLook(box->IBactiveTool, TImageButton::ACTIVE);
  box->GGactiveTool = box->GGmakeSpline;
  ShowOptionGroup(box->GGactiveTool, SplinesButtons[0].title, box->PanelGroup, box->Scroll, false);
  // Only the pointer is set here. Init and editMode wait for the first refresh, when a layer may
  // be selected.
  ActiveSplinesEngine = ModifySplinesEngine;
  box->Group->Hide();
  return box;
}

int32_t TGGsplinesLayer::SetGGActiveTool() {
  // The old group is hidden before the new one is known. If both are the same, ShowOptionGroup
  // shows it again.
  if (GGactiveTool && GGactiveTool->Group) GGactiveTool->Group->Hide();
  if (!IBactiveTool) {
    IBactiveTool = IBmakeSpline;
    SetLook(IBactiveTool, TImageButton::ACTIVE);
  }
  const TSplinesButton* button = Row(SplinesButtons, *this, IBactiveTool.get());
  if (!button) return 0;
  switch (button->kind) {
    case MAKE:
      GGactiveTool = GGmakeSpline;
      break;
    case PICK:
      GGactiveTool = GGeyeDropper;
      break;
    case MODIFY:
      GGactiveTool = GGmodifySpline;
      break;
    // Only transform tools get here, as ManageEvent never makes a mirror the active tool.
    default:
      GGactiveTool = GGtransformSpline;
      break;
  }
  // The refresh comes after the engine was chosen: the "Create spline" group, for one, writes
  // editMode and the making method into it.
  ShowOptionGroup(GGactiveTool, button->title, PanelGroup, Scroll, true);
  ShowToolbarSplineSection(GGactiveTool == GGmakeSpline);
  return 0;
}

int32_t TGGsplinesLayer::UpdateGadgets() {
  // The pen has to be switched before the option group is refreshed, because the group reads its
  // size and dab from SplineBrushTool. The frame toolbox puts its own pen there.
  SplineBrushTool = SplinesLayerBrushTool;
  if (const TSplinesButton* button = Row(SplinesButtons, *this, IBactiveTool.get()))
    ChooseSplinesEngine(*button);
  // The mirrors act on the selected layer whatever the tool.
  if (TransformSplinesEngine) TransformSplinesEngine->Init(SplinesLayer());
  SetGGActiveTool();
  return _SetStatusTextCenter();
}

int32_t TGGsplinesLayer::ManageEvent(const TEventRef& event) {
  const TSplinesButton* button = Row(SplinesButtons, *this, event ? event->source.get() : nullptr);
  if (!button) return 0;
  if (button->kind == MIRROR) {
    Mirror(button->operation);
  } else {
    // A second press on the active tool changes nothing; going on would run Init again and end an
    // action under way.
    if (this->*button->field == IBactiveTool) return 0;
    // The press comes before SetGGActiveTool, which finds the options to show through
    // IBactiveTool.
    PressInRow(IBactiveTool, this->*button->field);
    ChooseSplinesEngine(*button);
    SetGGActiveTool();
  }
  return _SetStatusTextCenter();
}

int32_t TGGsplinesLayer::_SetStatusTextCenter() {
  const TSplinesButton* button = Row(SplinesButtons, *this, IBactiveTool.get());
  if (!button) return 0;
  // While modifying, the help depends on the task chosen in the option group, so the group sets
  // it. After a mirror the line still describes the active tool.
  if (button->kind == MODIFY)
    GGmodifySpline->_SetStatusTextCenter();
  else
    SetStatusTextCenter(button->help);
  return 0;
}

// ---- panel frame ----

std::shared_ptr<TGGborderSpline> TGGborderSpline::Make(int32_t x, int32_t y, int32_t width,
                                                       int32_t height, TGadget* parent) {
  auto box = MakeFillingGroup<TGGborderSpline>(x, y, width, height, parent);
  TGadget* panel = box->Group.get();
  const int32_t w = panel->ClientWidth();
  for (const TFrameButton& b : FrameButtons) {
    TGadgetRef made =
        TImageButton::Make(IconsTransformTools[b.cell], b.fromRight ? w - b.fromRight : b.x, 6, 24,
                           24, panel, 0, box, b.tooltip);
    if (b.fromRight) AnchorRight(made);
    box.get()->*b.field = made;
  }
  box->ScrGroup = MakeOptionsFrame(panel, box->PanelGroup, box->Scroll);
  TGadget* client = box->ScrGroup.get();
  box->GGmodifyBorderSpline = TGGmodifyBorderSpline::Make(0, -2, client);
  box->GGtransformSpline = TGGtransformSpline::Make(0, -2, client);
  // Only this group needs hiding, since the modify options are the ones shown at the start. Unlike
  // the splines toolbox, this one leaves ActiveSplinesEngine alone while being built.
  box->GGtransformSpline->Group->Hide();
  box->IBactiveTool = box->IBpointer;
  SetLook(box->IBpointer, TImageButton::ACTIVE);
  box->GGactiveTool = box->GGmodifyBorderSpline;
  ShowOptionGroup(box->GGactiveTool, FrameButtons[0].title, box->PanelGroup, box->Scroll, false);
  box->Group->Hide();
  return box;
}

int32_t TGGborderSpline::SetGGActiveTool() {
  if (GGactiveTool && GGactiveTool->Group) GGactiveTool->Group->Hide();
  // There is no fallback tool here: without an active button the old group is hidden and nothing
  // takes its place.
  const TFrameButton* button = Row(FrameButtons, *this, IBactiveTool.get());
  if (!button) return 0;
  // The two group classes have no conversion between them, so both branches are turned into the
  // base pointer to give the expression one type.
  GGactiveTool = button->kind == MODIFY ? std::shared_ptr<TGadgetsGroup>(GGmodifyBorderSpline)
                                        : std::shared_ptr<TGadgetsGroup>(GGtransformSpline);
  ShowOptionGroup(GGactiveTool, button->title, PanelGroup, Scroll, true);
  return 0;
}

int32_t TGGborderSpline::UpdateGadgets() {
  // Null when no frame is selected. The engines are then initialised with null and the pen keeps
  // its last size.
  auto frame = std::dynamic_pointer_cast<TBorderSplineLayer>(ActiveBorderSplineLayer);
  // Init comes first: it ends the old layer's action in that action's own
  // mode, before the frame's mode is set.
  if (ModifySplinesEngine) ModifySplinesEngine->Init(frame);
  if (TransformSplinesEngine) TransformSplinesEngine->Init(frame);
  // The frame pen takes over the selected frame's own width, and does so before the option group
  // is refreshed below.
  if (frame && BorderSplineBrushTool) BorderSplineBrushTool->sizeDefault = frame->lineWidth;
  SplineBrushTool = BorderSplineBrushTool;
  if (const TFrameButton* button = Row(FrameButtons, *this, IBactiveTool.get())) {
    if (button->kind == MODIFY) {
      // The option group's radios set editMode.
      ActiveSplinesEngine = ModifySplinesEngine;
    } else {
      ActiveSplinesEngine = TransformSplinesEngine;
      if (TransformSplinesEngine) TransformSplinesEngine->operation = button->operation;
    }
  }
  SetGGActiveTool();
  return _SetStatusTextCenter();
}

int32_t TGGborderSpline::ManageEvent(const TEventRef& event) {
  const TFrameButton* button = Row(FrameButtons, *this, event ? event->source.get() : nullptr);
  if (!button) return 0;
  if (button->kind == MIRROR) {
    Mirror(button->operation);
  } else {
    if (this->*button->field == IBactiveTool) return 0;
    PressInRow(IBactiveTool, this->*button->field);
    // No Init here, unlike in the splines toolbox: both spline engines were given the frame at the
    // last refresh, so a press only picks the engine and its mode.
    if (button->kind == MODIFY) {
      ActiveSplinesEngine = ModifySplinesEngine;
      if (ModifySplinesEngine) ModifySplinesEngine->editMode = 1;
    } else {
      ActiveSplinesEngine = TransformSplinesEngine;
      if (TransformSplinesEngine) TransformSplinesEngine->operation = button->operation;
    }
    SetGGActiveTool();
  }
  return _SetStatusTextCenter();
}

int32_t TGGborderSpline::_SetStatusTextCenter() {
  const TFrameButton* button = Row(FrameButtons, *this, IBactiveTool.get());
  if (!button) return 0;
  if (button->kind == MODIFY)
    GGmodifyBorderSpline->_SetStatusTextCenter();
  else
    SetStatusTextCenter(button->help);
  return 0;
}

// ---- keys ----

int32_t ChosenSplineOptions() {
  // Gives 1 for the making options, 2 for the modifying ones and 0 for the eye dropper, the
  // transforms or no toolbox. It does not look at whether the toolbox is visible; callers that
  // care test that first.
  if (!GGsplinesLayer || !GGsplinesLayer->GGactiveTool) return 0;
  if (GGsplinesLayer->GGactiveTool == GGsplinesLayer->GGmakeSpline) return 1;
  if (GGsplinesLayer->GGactiveTool == GGsplinesLayer->GGmodifySpline) return 2;
  return 0;
}

namespace {

// A toolbox's buttons are pressed only while it is the one shown: a key or
// command for a hidden toolbox would retarget the spline engines behind
// the shown one's back.
template <class Box>
Box* Shown(const std::shared_ptr<Box>& box) {
  // The plain pointer is good only while the global keeps the toolbox alive, so it is fetched for
  // each press and not stored.
  return box && box->Group && !box->Group->Hidden() ? box.get() : nullptr;
}

template <class Box>
TCommand ButtonCommand(std::string name, const std::shared_ptr<Box>& toolbox,
                       TGadgetRef Box::*button) {
  // Keeping the address lets a command be registered before its toolbox exists and follow a later
  // replacement. The argument must therefore be a variable that outlives the command, as the two
  // globals do.
  const auto* box = &toolbox;  // the global, read at each press
  return PressCommand(
      0, std::move(name),
      [box, button]() -> TGadgetRef {
        Box* shown = Shown(*box);
        return shown ? shown->*button : nullptr;
      },
      [box]() -> TObjectRef { return *box; });
}

// The size selector of the chosen spline tool's options, or null.
std::shared_ptr<TBrushSizeSelector> SplineSizeSelector() {
  // Visibility is tested first, since ChosenSplineOptions still reports the last tool of a hidden
  // toolbox.
  if (!Shown(GGsplinesLayer)) return nullptr;
  switch (ChosenSplineOptions()) {
    case 1:
      return GGsplinesLayer->GGmakeSpline->BrushSizeSelector;
    case 2:
      return GGsplinesLayer->GGmodifySpline->BrushSizeSelector;
    default:
      return nullptr;
  }
}

// An arrow of that selector; the arrows carry no group.
TCommand SizeArrowCommand(std::string name,
                          std::shared_ptr<TImageButton> TBrushSizeSelector::*arrow) {
  return PressCommand(0, std::move(name), [arrow]() -> TGadgetRef {
    // The selector is looked up at each press, so one command resizes the pen through whichever of
    // the two option groups is chosen at that moment.
    auto selector = SplineSizeSelector();
    return selector ? selector.get()->*arrow : nullptr;
  });
}

TCommand TaskCommand(std::string name, TGadgetRef TGGmodifySpline::*task) {
  return PressCommand(
      0, std::move(name),
      [task]() -> TGadgetRef {
        // The toolbox and its option group are looked up at each press, and null is returned while
        // the toolbox is hidden or not yet made.
        TGGsplinesLayer* box = Shown(GGsplinesLayer);
        return box && box->GGmodifySpline ? box->GGmodifySpline.get()->*task : nullptr;
      },
      []() -> TObjectRef { return GGsplinesLayer ? GGsplinesLayer->GGmodifySpline : nullptr; });
}

}  // namespace

void RegisterSplinesToolboxCommands() {
  // The tables hold member pointers and no gadgets, so registering does not need the toolboxes to
  // be built. The names are the commands' identifiers and not texts for display.
  const std::pair<const char*, TGadgetRef S::*> splines[] = {
      {"toolbox.splines.make-spline", &S::IBmakeSpline},
      {"toolbox.splines.eye-dropper", &S::IBeyeDropper},
      {"toolbox.splines.modify", &S::IBpointer},
      {"toolbox.splines.move", &S::IBmove},
      {"toolbox.splines.scale", &S::IBscale},
      {"toolbox.splines.rotate", &S::IBrotate},
      {"toolbox.splines.mirror-horizontally", &S::IBmirrorHorizontally},
      {"toolbox.splines.mirror-vertically", &S::IBmirrorVertically},
  };
  for (const auto& [name, field] : splines)
    RegisterCommand(ButtonCommand(name, GGsplinesLayer, field));
  const std::pair<const char*, TGadgetRef F::*> frame[] = {
      {"toolbox.frame.modify", &F::IBpointer},
      {"toolbox.frame.move", &F::IBmove},
      {"toolbox.frame.scale", &F::IBscale},
      {"toolbox.frame.rotate", &F::IBrotate},
      {"toolbox.frame.mirror-horizontally", &F::IBmirrorHorizontally},
      {"toolbox.frame.mirror-vertically", &F::IBmirrorVertically},
  };
  for (const auto& [name, field] : frame)
    RegisterCommand(ButtonCommand(name, GGborderSpline, field));
  RegisterCommand(SizeArrowCommand("toolbox.spline-size.up-1", &TBrushSizeSelector::IBrightA));
  RegisterCommand(SizeArrowCommand("toolbox.spline-size.down-1", &TBrushSizeSelector::IBleftA));
  RegisterCommand(SizeArrowCommand("toolbox.spline-size.up-5", &TBrushSizeSelector::IBrightB));
  RegisterCommand(SizeArrowCommand("toolbox.spline-size.down-5", &TBrushSizeSelector::IBleftB));
  RegisterCommand(TaskCommand("toolbox.splines.edit-points", &TGGmodifySpline::BpointCommonEdit));
  RegisterCommand(TaskCommand("toolbox.splines.move-spline", &TGGmodifySpline::BsplineMove));
}
