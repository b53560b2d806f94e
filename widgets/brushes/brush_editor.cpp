/*
 * Edits the active brush tool in place: a control's event writes its value straight into the
 * brush, and Ok only settles the size, refreshes what shows the brush and returns the window state
 * to normal. UpdateGadgets has to run first, since it chooses EditedBrush and fills the controls
 * from it; until then ManageEvent answers nothing but Ok. Repainting the previews is put off:
 * ManageEvent notes the time of an edit, and Logic repaints once the edits have paused.
 */
#include "widgets/brushes/brush_editor.h"

#include <algorithm>
#include <cmath>

#include "brushes/spline_brush_tool.h"
#include "platform/gui_windows.h"
#include "platform/system.h"
#include "raster/start_up_limits.h"
#include "tools/tool_engine.h"
#include "widgets/base/interface_globals.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/widgets_hooks.h"
#include "widgets/toolbar/canvas_pointer.h"
#include "widgets/toolboxes/bitmap_layer_toolbox.h"
#include "widgets/toolboxes/element_toolboxes.h"
#include "widgets/toolboxes/splines_toolboxes.h"

std::shared_ptr<TGGbrushEditor> GGbrushEditor;

namespace {

constexpr int32_t Margin = 10;
constexpr int32_t RowHeight = 22;
constexpr int32_t RowStep = 29;  // a spinner row and the 7-pixel gap below it
constexpr int32_t LabelWidth = 70;
constexpr int32_t SpinnerWidth = 150;
constexpr int32_t RightColumn = 280;
constexpr int32_t RightLabelWidth = 55;
constexpr int32_t GridColumns = 11, GridRows = 7;
constexpr int32_t PreviewDelay = 350;  // ms after the last edit

// A set's item in the combo: sets are no toolkit objects.
class TSetItem : public TObject {
 public:
  explicit TSetItem(TBrushDataSetRef s) : set(std::move(s)) {}
  TBrushDataSetRef set;
};

// Set folders end in "_QRK"; the combo leaves it out.
std::string ShownSetName(const std::string& name) {
  // The last four bytes are cut without looking at them: "ink_QRK" shows as "ink". A name shorter
  // than that is kept whole.
  return name.size() >= 4 ? name.substr(0, name.size() - 4) : name;
}

// The set that lists the shape, or null: a shape a tool still holds may have
// outlived its set.
TBrushDataSetRef SetHolding(const TBrushData* data) {
  // Objects are compared, not names, so a copy of a listed shape belongs to no set.
  if (!data) return nullptr;
  for (const TBrushDataSetRef& set : BrushDataSets)
    for (const TBrushDataRef& listed : set->List)
      if (listed.get() == data) return set;
  return nullptr;
}

void SetEnabled(const TGadgetRef& gadget, bool enabled) {
  if (!gadget) return;
  if (enabled)
    gadget->Enable();
  else
    gadget->Disable();
}

// The brush keeps its flags as numbers that are tested with == 1, so any nonzero state becomes
// exactly 1.
int32_t Checked(const TGadgetRef& box) {
  return box->State() != 0 ? 1 : 0;
}

}  // namespace

std::shared_ptr<TGGbrushEditor> TGGbrushEditor::Make(int32_t x, int32_t y, int32_t width,
                                                     int32_t height, TGadget* parent) {
  // The editor must already be held by a shared pointer when Build runs, because Build calls
  // shared_from_this to make itself the owner of the controls.
  auto editor = MakeFillingGroup<TGGbrushEditor>(x, y, width, height, parent);
  editor->Build(x, y, width, height, parent);
  return editor;
}

// Places the sections from top to bottom at fixed coordinates; only the width given by the caller
// changes the layout. No brush is known yet, so values and enabled states are left to
// UpdateGadgets.
void TGGbrushEditor::Build(int32_t, int32_t, int32_t width, int32_t, TGadget*) {
  TGadget* panel = Group.get();
  const TObjectRef self = shared_from_this();
  // The extra is what routes a control's events to this editor's ManageEvent. A control made
  // without this helper, like the labels, reports nothing here.
  const auto control = [&](TGadgetRef made) {
    made->extra = self;
    return made;
  };
  const auto label = [](const char* text, int32_t x, int32_t y, int32_t w, TGadget* parent,
                        int32_t style = LABEL_RIGHT) {
    return CreateLabel(text, x, y, w, RowHeight, parent, style);
  };
  const auto spinner = [&](int32_t x, int32_t y, TGadget* parent, double max) {
    // A spinner is a widget of several controls, so it takes its owner through Create instead of
    // the helper above.
    TSpinnerRef s = TSpinner::Create(x, y, SpinnerWidth, RowHeight, parent, 2, self);
    // All spinners start at 0 here; PrepareGadgets later gives the size spinner its lower limit of
    // 1 and the upper limit of the brush being edited.
    SetSpinnerRange(s, 0, max, 0);
    return s;
  };
  const auto box = [&](const char* text, int32_t x, int32_t y, int32_t w, TGadget* parent) {
    return control(CreateButton(text, x, y, w, 20, parent, BUTTON_CHECKBOX));
  };

  CBbrushesSets = control(CreateComboBox(Margin, 10, 150, RowHeight, panel));
  BrushImageNameLabel = CreateLabel("", 175, 13, 300, RowHeight, panel);

  SwatchesFrame = CreatePanel(Margin, 42, width - 2 * Margin, 200, panel, PANEL_BORDER);
  SwatchesScroll =
      CreateScrollPanel(0, 0, SwatchesFrame->ClientWidth(), SwatchesFrame->ClientHeight(),
                        SwatchesFrame.get(), SCROLLPANEL_VERTICAL);
  SwatchesGroup =
      TSwatchesGroup::MakeBrushSwatches(0, 0, BrushSwatchSize, BrushSwatchSize, GridColumns,
                                        GridRows, SwatchesScroll->ScrollClient().get(), self);
  SwatchesScroll->SetScrollClientSize(SwatchesGroup->Panel->Width(), SwatchesGroup->FilledHeight());

  TypeGroup = CreatePanel(Margin, 257, width - 2 * Margin, 80, panel, PANEL_GROUP, "Type");
  TGadget* type = TypeGroup.get();
  ColoringLabel = CreateLabel("Coloring: ", 5, 10, 80, 20, type);
  BcoloringCover = control(CreateButton("Cover", 90, 10, 80, 20, type, BUTTON_RADIO));
  BcoloringBlend = control(CreateButton("Blend", 177, 10, 80, 20, type, BUTTON_RADIO));
  BtransparencyAdd = box("Airbrush", 90, 37, 80, type);
  BoneTone = box("One tone", 177, 37, 90, type);

  CommonGroup =
      CreatePanel(Margin, 342, width - 2 * Margin, 180, panel, PANEL_GROUP, "Main attributes");
  TGadget* common = CommonGroup.get();
  const int32_t spinnerX = Margin + LabelWidth;
  const int32_t rightSpinnerX = RightColumn + RightLabelWidth;
  SizeLabel = label("Size: ", Margin, 10, LabelWidth, common);
  SizeSpinner = spinner(spinnerX, 10, common, BrushMaxSize);
  MinSizeLabel = label("Min. size: ", Margin, 10 + RowStep, LabelWidth, common);
  MinSizeSpinner = spinner(spinnerX, 10 + RowStep, common, 100);
  OpacityLabel = label("Opacity: ", Margin, 10 + 2 * RowStep, LabelWidth, common);
  OpacitySpinner = spinner(spinnerX, 10 + 2 * RowStep, common, 100);
  SpacingLabel = label("Spacing: ", Margin, 10 + 3 * RowStep, LabelWidth, common);
  SpacingSpinner = spinner(spinnerX, 10 + 3 * RowStep, common, BrushMaxSpacing);
  LiftColorLabel = label("Lift color: ", Margin, 10 + 4 * RowStep, LabelWidth, common);
  BliftColorSpinner = spinner(spinnerX, 10 + 4 * RowStep, common, 100);
  AngleLabel = label("Angle:", RightColumn, 10, RightLabelWidth, common);
  AngleSpinner = spinner(rightSpinnerX, 10, common, 360);
  MirrorLabel = label("Mirror: ", RightColumn, 43, RightLabelWidth, common);
  BmirrorX = box("Horiz.", 335, 44, 75, common);
  BmirrorY = box("Vert.", 415, 44, 75, common);
  CreateLabel("", RightColumn, 74, 200, 2, common, LABEL_SEPARATOR);
  PressureLabel = label("Pressure: ", RightColumn, 78, LabelWidth, common);
  BpressureSize = box("Size", 350, 79, 65, common);
  BpressureOpacity = box("Opacity", 420, 79, 80, common);
  CreateLabel("", RightColumn, 109, 200, 2, common, LABEL_SEPARATOR);
  Bantialiasing = box("Anti-aliasing", RightColumn, 114, 110, common);

  JitterGroup = CreatePanel(Margin, 527, width - 2 * Margin, 90, panel, PANEL_GROUP, "Jitter");
  TGadget* jitter = JitterGroup.get();
  PositionJitterLabel = label("Position: ", Margin, 10, LabelWidth, jitter);
  PositionJitterSpinner = spinner(spinnerX, 10, jitter, 100);
  SizeJitterLabel = label("Size: ", Margin, 10 + RowStep, LabelWidth, jitter);
  SizeJitterSpinner = spinner(spinnerX, 10 + RowStep, jitter, 100);
  AngleJitterLabel = label("Angle:", RightColumn, 10, RightLabelWidth, jitter);
  AngleJitterSpinner = spinner(rightSpinnerX, 10, jitter, 100);
  MirrorJitterLabel = label("Mirror: ", RightColumn, 43, RightLabelWidth, jitter);
  BmirrorXjitter = box("Horiz.", 335, 44, 75, jitter);
  BmirrorYjitter = box("Vert.", 415, 44, 75, jitter);

  TGadgetRef dabFrame = CreatePanel(Margin, 632, 100, 100, panel, PANEL_BORDER);
  // The picture goes on a second panel as large as the frame's client area, so it does not cover
  // the border.
  DabPreviewPanel =
      CreatePanel(0, 0, dabFrame->ClientWidth(), dabFrame->ClientHeight(), dabFrame.get());
  DabPreviewPanel->SetColor(255, 255, 255);
  TGadgetRef strokeFrame = CreatePanel(120, 632, 350, 100, panel, PANEL_BORDER);
  StrokePreviewPanel =
      CreatePanel(0, 0, strokeFrame->ClientWidth(), strokeFrame->ClientHeight(), strokeFrame.get());
  StrokePreviewPanel->SetColor(255, 255, 255);
  const int32_t strokeRight = 120 + 350;
  // Ok is centred in the space right of the stroke frame, which ends at 470. With a width of 600
  // it starts at 470 + (600 - 470 - 75) / 2 = 497.
  Bok = control(CreateButton("Ok", strokeRight + (width - strokeRight - 75) / 2, 682, 75, RowHeight,
                             panel, BUTTON_OK));

  const int32_t side = dabPreviewMaxSize * 3 / 2;
  // Made once and passed to MakeBrushPreviewPixmap for every dab preview.
  DabRGBABuffer = TPixmapBuffer::Make("BRUSH EDITOR DAB RGBA BUFFER", side, side, PF_RGBA8888);
}

TSuperBrushToolRef TGGbrushEditor::BrushToEdit() {
  // The test for null matters: without it, no active toolbox would equal a toolbox that was not
  // made yet. The splines toolbox has a single brush, whichever of its tools is active.
  if (ActiveToolbox && ActiveToolbox == GGsplinesLayer) return SplineBrushTool;
  if (ActiveToolbox && ActiveToolbox == GGbitmapLayer)
    return std::dynamic_pointer_cast<TSuperBrushTool>(ActiveTool);
  return nullptr;
}

// Loads the active brush into the controls. When there is none, the editor keeps the brush and
// values it had.
int32_t TGGbrushEditor::UpdateGadgets() {
  TSuperBrushToolRef brush = BrushToEdit();
  if (!brush || !Group) return 0;
  // Set before the Prepare calls and ShowActiveSet, which all read it.
  EditedBrush = brush;
  // Drops a repaint still waiting from earlier edits, as the previews are painted at the end of
  // this method anyway.
  updatePreviewPanel = 0;
  PrepareGadgets();
  PrepareAntialiasingButton();
  ActiveBrushDataSet = SetHolding(brush->BrushData.get());
  // A shape that is in no set still needs a grid to choose from, so the first set is shown. With
  // no sets at all this stays null.
  if (!ActiveBrushDataSet && !BrushDataSets.empty()) ActiveBrushDataSet = BrushDataSets.front();

  CBbrushesSets->ClearItems();
  // Each item carries its set, so ManageEvent need not turn an index of the combo back into one of
  // BrushDataSets.
  for (const TBrushDataSetRef& set : BrushDataSets)
    CBbrushesSets->AddItem(ShownSetName(set->name),
                           set == ActiveBrushDataSet ? GADGETITEM_SELECTED : GADGETITEM_NORMAL, -1,
                           {}, std::make_shared<TSetItem>(set));

  BcoloringCover->SetState(brush->kind == 0);
  BcoloringBlend->SetState(brush->kind == 1);
  BtransparencyAdd->SetState(brush->transparencyAdd != 0);
  BoneTone->SetState(brush->oneTone != 0);
  SetSpinnerValue(SizeSpinner, brush->sizeDefault);
  // The brush keeps fractions where the spinner shows percent: 0.35 appears as 35, and ManageEvent
  // divides by 100 on the way back. Size, spacing and angle are shown as they are stored.
  SetSpinnerValue(MinSizeSpinner, brush->minSizeScale * 100);
  SetSpinnerValue(OpacitySpinner, brush->opacityDefault * 100);
  SetSpinnerValue(SpacingSpinner, brush->spacing);
  SetSpinnerValue(BliftColorSpinner, brush->liftBackgroundColor * 100);
  SetSpinnerValue(AngleSpinner, brush->angle);
  BmirrorX->SetState(brush->mirrorX != 0);
  BmirrorY->SetState(brush->mirrorY != 0);
  BpressureSize->SetState(brush->sizeFromPressure != 0);
  BpressureOpacity->SetState(brush->opacityFromPressure != 0);
  Bantialiasing->SetState(brush->antialiasing != 0);
  SetSpinnerValue(PositionJitterSpinner, brush->positionJitter * 100);
  SetSpinnerValue(SizeJitterSpinner, brush->sizeJitter * 100);
  SetSpinnerValue(AngleJitterSpinner, brush->angleJitter * 100);
  BmirrorXjitter->SetState(brush->mirrorXjitter != 0);
  BmirrorYjitter->SetState(brush->mirrorYjitter != 0);

  // Comes before the name label, which reads the SelectedSwatch that this sets.
  ShowActiveSet();
  ShowBrushImageName();
  // Must follow the filling of the size spinner. It cuts the brush's size down to the preview
  // limit, and from then on only the spinner knows the full size, which Ok writes back.
  UpdatePreviews();
  return 0;
}

// Enables the controls that apply to the brush. Two things decide: whether it is the spline pen,
// and whether its colouring is Blend. It has to run again when either changes.
int32_t TGGbrushEditor::PrepareGadgets() {
  if (!EditedBrush || !Group) return 0;
  const bool pen = IsSplinePen(EditedBrush.get());
  for (const TGadgetRef& g :
       {BcoloringCover, BcoloringBlend, BtransparencyAdd, BpressureSize, BpressureOpacity})
    SetEnabled(g, !pen);
  SetSpinnerRange(SizeSpinner, 1, pen ? MaxSplineBrushSize : BrushMaxSize, 0);
  const bool blend = EditedBrush->kind == 1;
  SetEnabled(LiftColorLabel, blend);
  SetEnabled(BliftColorSpinner, blend);
  // The spinners are converted by hand because the elements of a braced list must all have one
  // type.
  for (const TGadgetRef& g :
       {MinSizeLabel, TGadgetRef(MinSizeSpinner), BoneTone, AngleLabel, TGadgetRef(AngleSpinner),
        MirrorLabel, BmirrorX, BmirrorY, SizeJitterLabel, TGadgetRef(SizeJitterSpinner),
        AngleJitterLabel, TGadgetRef(AngleJitterSpinner), MirrorJitterLabel, BmirrorXjitter,
        BmirrorYjitter})
    SetEnabled(g, !blend);
  // The pressure boxes depend on both the pen and the colouring, so this overrides what the first
  // loop set for them from the pen alone.
  SetEnabled(BpressureSize, !blend && !pen);
  SetEnabled(BpressureOpacity, !blend && !pen);
  return 0;
}

int32_t TGGbrushEditor::PrepareAntialiasingButton() {
  if (!EditedBrush || !Group) return 0;
  const TSuperBrushTool& b = *EditedBrush;
  // An angle within 0.1 of zero counts as not turned.
  const bool turned = std::abs(b.angle) > 0.1 || b.mirrorX == 1 || b.mirrorY == 1 ||
                      std::abs(b.angleJitter) > 0.1 || b.mirrorXjitter == 1 || b.mirrorYjitter == 1;
  // Locks the box only when pressure changes the size of a dab that is also turned or mirrored: an
  // angle of 30 locks it with size pressure on and leaves it free with it off. The brush's own
  // antialiasing value is not touched.
  SetEnabled(Bantialiasing, !(b.sizeFromPressure == 1 && turned));
  return 0;
}

void TGGbrushEditor::ShowActiveSet() {
  const TBrushDataRef shape = EditedBrush ? EditedBrush->BrushData : nullptr;
  SwatchesGroup->SetBrushDataSet(ActiveBrushDataSet, shape);
  // Null when the grid has no clicked cell; ClickSwatch and ShowBrushImageName both allow for
  // that.
  SelectedSwatch = std::dynamic_pointer_cast<TBrushSwatch>(SwatchesGroup->ClickedSwatch);
  // The client is as tall as the cells the set fills, so the bar shows only
  // for a set that overflows the frame, and scrolls back to the top.
  SwatchesScroll->SetScrollClientSize(SwatchesGroup->Panel->Width(), SwatchesGroup->FilledHeight());
  SwatchesScroll->ScrollTo(0, 0);
}

void TGGbrushEditor::ShowBrushImageName() {
  const bool named = SelectedSwatch && SelectedSwatch->BrushData;
  BrushImageNameLabel->SetText(
      named ? "Brush image: " + BrushImageShownName(SelectedSwatch->BrushData->name) : "");
}

void TGGbrushEditor::UpdatePreviews() {
  if (!EditedBrush) return;
  // The previews paint at most this size; the size spinner keeps the
  // brush's own until Ok.
  EditedBrush->sizeDefault = std::min(EditedBrush->sizeDefault, PreviewMaxBrushSize);
  DabPreviewPanel->SetPixmap(MakeBrushPreviewPixmap(*EditedBrush, 50, DabRGBABuffer),
                             PANELPIXMAP_CENTER);
  // The stroke's document takes its tiles from the pools as they are when
  // it first paints, not at start-up.
  if (!PreviewBrushPanel) {
    PreviewBrushPanel = std::make_shared<TPreviewBrushPanel>();
    PreviewBrushPanel->Make();
  }
  PreviewBrushPanel->Update(EditedBrush);
  StrokePreviewPanel->SetPixmap(PreviewBrushPanel->GetPixmap(), PANELPIXMAP_CENTER);
}

void TGGbrushEditor::MarkChanged() {
  updatePreviewPanel = 1;
  // Every edit restarts the wait, so turning a spinner through many values leads to one repaint
  // after it stops.
  LastParameterChangeTime = Millisecs();
}

void TGGbrushEditor::ClickSwatch() {
  // A press between the cells hit none; the same cell again changes nothing.
  auto hit = std::dynamic_pointer_cast<TBrushSwatch>(SwatchesGroup->HitSwatch);
  if (!hit || hit == SelectedSwatch) return;
  if (SelectedSwatch) SelectedSwatch->UnMarkAsSelected();
  SelectedSwatch = hit;
  hit->MarkAsSelected();
  // The mark moves in any case, but the brush is given a shape only when it differs from its own.
  if (hit->BrushData != EditedBrush->BrushData) EditedBrush->SetBrushData(hit->BrushData);
  MarkChanged();
}

// Finds the control by comparing the event's source with each one and copies its value into the
// brush. The changed flag starts as true, so a new branch asks for a repaint of the previews
// unless it clears the flag.
int32_t TGGbrushEditor::ManageEvent(const TEventRef& event) {
  const TObjectRef source = event ? event->source : nullptr;
  if (!source) return 0;
  const auto is = [&](const TGadgetRef& control) { return control && source == control; };
  // Handled before the test for a brush, so the window can be left even when there is none to
  // edit.
  if (is(Bok)) {
    SetPointer(POINTER_DEFAULT);
    Ok();
    return 0;
  }
  if (!EditedBrush) return 0;
  TSuperBrushTool& b = *EditedBrush;
  const auto percent = [](const TSpinnerRef& s) { return SpinnerValue(s) / 100; };
  // Size and spacing are taken as whole numbers; the cast drops any fraction.
  const auto whole = [](const TSpinnerRef& s) { return static_cast<int32_t>(SpinnerValue(s)); };
  bool changed = true;
  if (is(CBbrushesSets)) {
    const int32_t index = CBbrushesSets->SelectedItem();
    auto item =
        std::dynamic_pointer_cast<TSetItem>(index >= 0 ? CBbrushesSets->ItemExtra(index) : nullptr);
    if (item && item->set) {
      // Choosing a set only changes the grid. The brush keeps its shape until a swatch is clicked.
      ActiveBrushDataSet = item->set;
      ShowActiveSet();
    }
    changed = false;
  } else if (is(BcoloringCover) || is(BcoloringBlend)) {
    b.kind = is(BcoloringCover) ? 0 : 1;
    // Both buttons are set from the brush, so they cannot disagree with the kind just stored.
    BcoloringCover->SetState(b.kind == 0);
    BcoloringBlend->SetState(b.kind == 1);
    // The kind decides which controls apply: Blend frees the lift colour and locks size jitter,
    // angle and mirroring, among others.
    PrepareGadgets();
    changed = false;
  } else if (is(BtransparencyAdd)) {
    b.transparencyAdd = Checked(BtransparencyAdd);
  } else if (is(BoneTone)) {
    b.oneTone = Checked(BoneTone);
  } else if (is(BpressureOpacity)) {
    b.opacityFromPressure = Checked(BpressureOpacity);
  } else if (is(Bantialiasing)) {
    b.antialiasing = Checked(Bantialiasing);
  } else if (is(SizeSpinner)) {
    b.sizeDefault = whole(SizeSpinner);
  } else if (is(MinSizeSpinner)) {
    b.minSizeScale = percent(MinSizeSpinner);
  } else if (is(OpacitySpinner)) {
    b.opacityDefault = percent(OpacitySpinner);
  } else if (is(PositionJitterSpinner)) {
    b.positionJitter = percent(PositionJitterSpinner);
  } else if (is(SizeJitterSpinner)) {
    b.sizeJitter = percent(SizeJitterSpinner);
  } else if (is(SpacingSpinner)) {
    b.spacing = whole(SpacingSpinner);
  } else if (is(BliftColorSpinner)) {
    b.liftBackgroundColor = percent(BliftColorSpinner);
    changed = false;
  } else if (is(AngleSpinner)) {
    b.angle = SpinnerValue(AngleSpinner);
    // The angle is part of the test for the anti-aliasing box, so that box is judged again.
    PrepareAntialiasingButton();
  } else if (is(AngleJitterSpinner)) {
    b.angleJitter = percent(AngleJitterSpinner);
    PrepareAntialiasingButton();
  } else if (int32_t* flag = is(BmirrorX)         ? &b.mirrorX
                             : is(BmirrorY)       ? &b.mirrorY
                             : is(BpressureSize)  ? &b.sizeFromPressure
                             : is(BmirrorXjitter) ? &b.mirrorXjitter
                             : is(BmirrorYjitter) ? &b.mirrorYjitter
                                                  : nullptr) {
    *flag = Checked(std::static_pointer_cast<TGadget>(source));
    // The flags handled in this branch all enter the anti-aliasing test, which is why they share
    // it. Opacity pressure does not and has its own branch.
    PrepareAntialiasingButton();
  } else if (is(SwatchesGroup)) {
    // Data 0 is a press on the grid; other values only update the name label.
    if (event->data == 0) {
      ClickSwatch();
    } else {
      // Shows the name SendMessage stored last, so that message has to arrive before this event.
      BrushImageNameLabel->SetText(brushImageName.empty() ? "" : "Brush image: " + brushImageName);
    }
    // ClickSwatch calls MarkChanged itself, and only when another swatch was hit.
    changed = false;
  } else {
    changed = false;
  }
  if (changed) MarkChanged();
  return 0;
}

int32_t TGGbrushEditor::Logic() {
  // After an edit at 1000 ms a call at 1350 still waits, since 350 is not more than the delay, and
  // one at 1351 repaints.
  if (updatePreviewPanel != 1 || Millisecs() - LastParameterChangeTime <= PreviewDelay) return 0;
  UpdatePreviews();
  // Cleared so that later calls do nothing until the next edit.
  updatePreviewPanel = 0;
  return 0;
}

int32_t TGGbrushEditor::Ok() {
  if (EditedBrush) {
    // The previews may have reduced the brush's size, so the value the user sees in the spinner is
    // written back. The cursor and the toolbox are refreshed after this because they show the
    // brush.
    EditedBrush->sizeDefault = static_cast<int32_t>(SpinnerValue(SizeSpinner));
    if (CustomCursor) CustomCursor->UpdateBrushPointerShape(EditedBrush.get());
    if (ActiveToolbox && ActiveToolbox == GGsplinesLayer) {
      const TGadgetsGroupRef shown = GGsplinesLayer->GGactiveTool;
      // Only the groups for making and modifying splines are refreshed; another group shown there
      // is left alone.
      if (shown &&
          (shown == GGsplinesLayer->GGmakeSpline || shown == GGsplinesLayer->GGmodifySpline))
        shown->UpdateGadgets();
    } else if (ActiveToolbox && ActiveToolbox == GGbitmapLayer) {
      // The active tool tells whether the brush group or the eraser group shows the edited values.
      if (ActiveTool && ActiveTool == CurrentBrushTool && GGbitmapLayer->GGbrush)
        GGbitmapLayer->GGbrush->UpdateGadgets();
      else if (ActiveTool && ActiveTool == CurrentEraserTool && GGbitmapLayer->GGeraser)
        GGbitmapLayer->GGeraser->UpdateGadgets();
    }
  }
  // Outside the test for a brush, so Ok leaves the editor's state without one too.
  SetWindowStateHook(TWindowsManagerState::NORMAL);
  return 0;
}

std::string TGGbrushEditor::SendMessage(const std::string& message, TObject*) {
  if (message.empty()) return "";
  // A single space clears the name, since an empty message is refused above. The label itself
  // changes only with the next grid event in ManageEvent.
  brushImageName = message == " " ? "" : message;
  return "ok";
}
