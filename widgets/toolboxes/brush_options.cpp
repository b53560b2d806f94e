/*
 * Builds the option rows for one tool, fits them to the tool's kind and carries values between the
 * controls and the tool's settings. Creation makes each control once, mostly at provisional
 * coordinates; the layout step then stacks the rows, and the refresh step lays out again before
 * copying the settings into the controls. Events go the other way: a control changes its own
 * setting, and only a change of kind repeats the layout. Each step fetches the tool through the
 * slot and does nothing to the rows while the slot is empty.
 */
#include "widgets/toolboxes/brush_options.h"

#include "raster/start_up_limits.h"
#include "widgets/base/interface_images.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/widgets_hooks.h"

namespace {

constexpr int32_t RowHeight = 20;
constexpr int32_t LabelWidth = 70;
constexpr int32_t SpinnerMargin = 20;  // right of the spinners

// The spinner counts in percent while the tool stores fractions, so readers multiply by 100 and
// writers divide by it. Position and width here are provisional; PrepareGadgets sets the real
// ones.
TSpinnerRef MakePercentSpinner(TGadget* panel, const TObjectRef& owner, double start) {
  TSpinnerRef s = TSpinner::Create(LabelWidth, 0, 100, RowHeight, panel, 2, owner);
  s->SetRange_(0, 100, 0);
  s->SetValue_(start);
  return s;
}

// Shows the gadget as well as moving it, so a row hidden for one kind comes back when the layout
// for another kind places it.
void Place(const TGadgetRef& gadget, int32_t x, int32_t y, int32_t w, int32_t h) {
  gadget->SetShape(x, y, w, h);
  gadget->Show();
}

}  // namespace

std::shared_ptr<TGGbrush> TGGbrush::Make(int32_t x, int32_t y, TGadget* parent,
                                         const TSuperBrushToolRef* slot) {
  auto g = std::make_shared<TGGbrush>();
  g->toolSlot = slot;
  // Decided by the slot's address, not by the tool in it, so it holds even while the slot is
  // empty.
  g->eraser = slot == &CurrentEraserTool;
  g->MakeGroupPanel(x, y, parent);
  TGadget* panel = g->Group.get();
  // For buttons only: the spinners and the size selector receive the group as a creation argument,
  // and the labels need no link because ManageEvent has no branch for them.
  const auto control = [&](TGadgetRef made) {
    made->extra = g;
    return made;
  };
  const auto label = [&](const char* text, int32_t style) {
    return CreateLabel(text, 0, 0, LabelWidth, RowHeight, panel, style);
  };
  g->BbrushEditor = control(CreateButton("Brush editor", 0, 0, 100, RowHeight, panel));
  g->BrushSizeSelector = TBrushSizeSelector::Make(0, 0, panel, IconsArrows[1], IconsArrows[0],
                                                  IconsArrows[2], IconsArrows[3], BrushMaxSize, g);
  g->OpacitySpinner = MakePercentSpinner(panel, g, 100);
  g->OpacityLabel = label("Opacity:", LABEL_RIGHT);
  g->SeparatorLabel = CreateLabel("", 0, 0, panel->ClientWidth(), 5, panel, LABEL_SEPARATOR);
  g->BmodeCover = control(CreateButton("Cover", 0, 0, 80, RowHeight, panel, BUTTON_RADIO));
  g->BmodeBlend = control(CreateButton("Blend", 0, 0, 80, RowHeight, panel, BUTTON_RADIO));
  g->BtransparencyAdd =
      control(CreateButton("Airbrush", 0, 0, 80, RowHeight, panel, BUTTON_CHECKBOX));
  g->BoneTone = control(CreateButton("One tone", 0, 0, 90, RowHeight, panel, BUTTON_CHECKBOX));
  g->PressureLabel = label("Pressure: ", LABEL_LEFT);
  g->BpressureSize = control(CreateButton("Size", 0, 0, 60, RowHeight, panel, BUTTON_CHECKBOX));
  g->BpressureOpacity =
      control(CreateButton("Opacity", 0, 0, 80, RowHeight, panel, BUTTON_CHECKBOX));
  // The spinners and the separator follow the toolbox's width.
  for (TGadget* wide : {static_cast<TGadget*>(g->OpacitySpinner.get()), g->SeparatorLabel.get()})
    AnchorLeftRightTop(wide);
  // Every later layout fits in this height, so it is fixed before the lift
  // row exists.
  g->h = 162 + g->BrushSizeSelector->Panel->Height();
  // The blend layout is the tallest: 10 + 25 + 30 + 10 + 5 + 27 + 35 puts the editor button at 142
  // plus the selector's height, and its 20 pixels end at 162 plus that height. Cover ends 5 pixels
  // higher, the eraser 30. An added row needs a larger constant.
  panel->SetShape(x, y, panel->Width(), g->h);
  g->BliftColorSpinner = MakePercentSpinner(panel, g, 0);
  AnchorLeftRightTop(g->BliftColorSpinner.get());
  g->LiftColorLabel = label("Lift Color:", LABEL_RIGHT);
  // Runs last because it touches every control made above. With an empty slot it returns early,
  // and the rows get their places at the first refresh after a tool exists.
  g->UpdateGadgets();
  return g;
}

TSuperBrushTool* TGGbrush::Tool() const {
  return toolSlot ? toolSlot->get() : nullptr;
}

void TGGbrush::PrepareGadgets() {
  TSuperBrushTool* tool = Tool();
  if (!Group || !tool) return;
  // A brush kind other than 0 (cover) or 1 (blend) keeps the previous layout. The eraser skips
  // this test, as its layout does not depend on the kind.
  if (!eraser && tool->kind != 0 && tool->kind != 1) return;
  const bool blend = !eraser && tool->kind == 1;
  const int32_t cw = Group->ClientWidth();
  // With a client width of 220 this gives 130, so the spinner runs from 70 to 200 and leaves the
  // 20-pixel margin.
  const int32_t spinnerWidth = cw - LabelWidth - SpinnerMargin;
  int32_t y = 10;
  if (eraser) {
    BmodeCover->Hide();
    BmodeBlend->Hide();
  } else {
    Place(BmodeCover, 15, y, 80, RowHeight);
    Place(BmodeBlend, 15 + 80 + 7, y, 80, RowHeight);
    y += 25;
  }
  Place(BtransparencyAdd, 15, y, 80, RowHeight);
  Place(BoneTone, 102, y, 90, RowHeight);
  y += 30;
  Place(SeparatorLabel, 0, y, cw, 5);
  y += 10;
  const int32_t selectorHeight = BrushSizeSelector->Panel->Height();
  // Centred in the space left of the margin: for a width of 220, x is 42 - 10 = 32 and the
  // selector ends at 168, with its middle at 100.
  Place(BrushSizeSelector, (cw - 136) / 2 - 10, y, 136, selectorHeight);
  y += selectorHeight + 5;
  Place(OpacityLabel, 0, y, LabelWidth, RowHeight);
  Place(OpacitySpinner, LabelWidth, y, spinnerWidth, RowHeight);
  y += 27;
  // The lift row and the pressure row share one place, so each branch must hide the other's
  // controls.
  if (blend) {
    PressureLabel->Hide();
    BpressureSize->Hide();
    BpressureOpacity->Hide();
    Place(LiftColorLabel, 0, y, LabelWidth, RowHeight);
    Place(BliftColorSpinner, LabelWidth, y, spinnerWidth, RowHeight);
    y += 35;
  } else {
    Place(PressureLabel, 0, y, LabelWidth, RowHeight);
    Place(BpressureSize, 70, y, 60, RowHeight);
    Place(BpressureOpacity, 130, y, 80, RowHeight);
    LiftColorLabel->Hide();
    BliftColorSpinner->Hide();
    y += 30;
  }
  Place(BbrushEditor, (cw - 100) / 2 - 10, y, 100, RowHeight);
}

int32_t TGGbrush::UpdateGadgets() {
  PrepareGadgets();
  TSuperBrushTool* tool = Tool();
  if (!Group || !tool) return 0;
  if (tool->kind == 0 || tool->kind == 1) {
    BmodeCover->SetState(tool->kind == 0);
    BmodeBlend->SetState(tool->kind == 1);
  }
  BtransparencyAdd->SetState(tool->transparencyAdd != 0);
  BoneTone->SetState(tool->oneTone != 0);
  BrushSizeSelector->SetSize(tool->sizeDefault);
  BrushSizeSelector->SetDabPixmap(*tool);
  // A stored opacity of 0.35 shows as 35; ManageEvent divides by 100 on the way back.
  OpacitySpinner->SetValue_(tool->opacityDefault * 100);
  BliftColorSpinner->SetValue_(tool->liftBackgroundColor * 100);
  BpressureSize->SetState(tool->sizeFromPressure != 0);
  BpressureOpacity->SetState(tool->opacityFromPressure != 0);
  return 0;
}

int32_t TGGbrush::ManageEvent(const TEventRef& event) {
  // A missing event or source gives null, which matches no control, not even one that is itself
  // null.
  const TObjectRef source = event ? event->source : nullptr;
  const auto is = [&](const TGadgetRef& control) { return source && control && source == control; };
  // The editor works on whichever tool is active; it needs none here.
  if (is(BbrushEditor)) {
    SetWindowStateHook(TWindowsManagerState::BRUSH_EDITOR);
    return 0;
  }
  TSuperBrushTool* tool = Tool();
  if (!tool) return 0;
  const auto state = [&](const TGadgetRef& box) { return box->State() != 0 ? 1 : 0; };
  if (is(BmodeCover) || is(BmodeBlend)) {
    tool->kind = is(BmodeCover) ? 0 : 1;
    PrepareGadgets();
  } else if (is(BtransparencyAdd)) {
    tool->transparencyAdd = state(BtransparencyAdd);
  } else if (is(BoneTone)) {
    tool->oneTone = state(BoneTone);
    // One tone, size and opacity each redraw the dab preview after the new value is stored; the
    // airbrush, lift and pressure branches leave the preview as it is.
    BrushSizeSelector->SetDabPixmap(*tool);
  } else if (is(BrushSizeSelector)) {
    tool->sizeDefault = BrushSizeSelector->size;
    BrushSizeSelector->SetDabPixmap(*tool);
  } else if (is(OpacitySpinner)) {
    tool->opacityDefault = SpinnerValue(OpacitySpinner) / 100;
    BrushSizeSelector->SetDabPixmap(*tool);
  } else if (is(BliftColorSpinner)) {
    tool->liftBackgroundColor = SpinnerValue(BliftColorSpinner) / 100;
  } else if (is(BpressureSize)) {
    tool->sizeFromPressure = state(BpressureSize);
  } else if (is(BpressureOpacity)) {
    tool->opacityFromPressure = state(BpressureOpacity);
  }
  return 0;
}
