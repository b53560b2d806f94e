/*
 * Lays out each tool's options from top to bottom and ties every control that reports to one field
 * of that tool's settings. Make builds the rows once and registers the group as the receiver of
 * their events. ManageEvent then finds the control that sent an event and writes its field, while
 * UpdateGadgets carries the fields back to the controls. The settings objects are looked up on
 * each call, and while one is null both directions do nothing. The radio lists pair buttons with
 * stored numbers and serve both directions, so the two uses have to agree.
 */
#include "widgets/toolboxes/fill_selection_options.h"

#include <algorithm>
#include <vector>

#include "brushes/other_tool_settings.h"

namespace {

constexpr int32_t RowHeight = 20;
constexpr int32_t GapAfterSpinner = 7;
constexpr int32_t GapBetweenChecks = 5;
constexpr int32_t GapBeforeSection = 14;
constexpr int32_t Margin = 7;  // twice under the last row
constexpr int32_t LabelWidth = 70;
constexpr int32_t RightMargin = 20;
constexpr int32_t ChoiceX = 30;
constexpr int32_t ChoiceWidth = 140;
constexpr int32_t SectionX = 3;

// Places a group's controls top-down; every control that reports gets the
// group as its extra.
class TRows {
 public:
  // y is the top of the next row in the group's panel; the bucket starts at 0 and the other groups
  // at 15.
  TRows(TGadgetsGroup& group, int32_t y) : group_(group), y(y) {}

  // "Label:" right-aligned on the left, a whole-number spinner with its
  // trackbar first in the rest of the row.
  TSpinnerRef Spinner(const char* label, int32_t lo, int32_t hi, int32_t initial) {
    TGadget* panel = group_.Group.get();
    // The label keeps its width: stretched with the panel, its right-aligned
    // text would slide under the spinner.
    CreateLabel(label, 0, y, LabelWidth, RowHeight, panel, LABEL_RIGHT);
    // A panel 200 wide leaves 200 - 70 - 20 = 110 for the spinner; one narrower than 90 gives 0
    // instead of a negative width.
    const int32_t w = std::max(0, panel->ClientWidth() - LabelWidth - RightMargin);
    // shared_from_this needs a group that a shared_ptr already owns, which MakeGroup sees to
    // before any row is placed.
    TSpinnerRef spinner =
        CreateSpinner(LabelWidth, y, w, RowHeight, panel, 2, group_.shared_from_this());
    AnchorLeftRightTop(spinner.get());
    SetSpinnerRange(spinner, lo, hi, 0);
    SetSpinnerValue(spinner, initial);
    y += RowHeight + GapAfterSpinner;
    return spinner;
  }

  // Without `at` the button takes the current row and moves y on. With `at` it sits at that height
  // inside `parent` and y stays, so the caller has to advance y itself, as RadioPair does.
  TGadgetRef Choice(const char* text, int32_t style, TGadget* parent = nullptr, int32_t at = -1) {
    TGadgetRef made = CreateButton(text, ChoiceX, at < 0 ? y : at, ChoiceWidth, RowHeight,
                                   parent ? parent : group_.Group.get(), style);
    AnchorLeftRightTop(made.get());
    made->extra = group_.shared_from_this();
    if (at < 0) y += RowHeight;
    return made;
  }

  void Section(const char* text) {
    AnchorLeftRightTop(
        CreateLabel(text, SectionX, y, ChoiceWidth, RowHeight, group_.Group.get()).get());
    y += RowHeight;
  }

  // A borderless panel of its own holding two radios, so that the pair is a
  // radio group apart from the others of the panel.
  void RadioPair(const char* first, TGadgetRef& a, const char* second, TGadgetRef& b) {
    // The two radios are placed in the pair's own coordinates, at 0 and 20, and y then moves once
    // by the pair's 40.
    TGadgetRef pair =
        CreatePanel(0, y, ChoiceX + ChoiceWidth, 2 * RowHeight, group_.Group.get(), PANEL_PLAIN);
    AnchorLeftRightTop(pair.get());
    a = Choice(first, BUTTON_RADIO, pair.get(), 0);
    b = Choice(second, BUTTON_RADIO, pair.get(), RowHeight);
    y += 2 * RowHeight;
  }

  void Gap(int32_t pixels) { y += pixels; }

  // The panel ends under the last row.
  void Finish() { group_.FitGroupPanel(y, Margin); }

 private:
  TGadgetsGroup& group_;

 public:
  int32_t y;
};

// A control that was never made matches nothing, even when the event has no source. The event
// itself must not be null; each ManageEvent tests that first.
bool From(const TEventRef& event, const TObjectRef& control) {
  return control && event->source == control;
}

// The stored value the spinner shows for v, as SetValue_ makes it.
int32_t ShownBy(const TSpinner& spinner, double v) {
  // range[0] is the lowest value and range[1] the span above it, not the upper end. With a
  // multiplier of 1 and a range of 0 to 100, a setting of 120 is shown as 100.
  return std::clamp(TSpinner::Round(v * spinner.floatitemmultiplier), spinner.range[0],
                    spinner.range[0] + spinner.range[1]);
}

// A spinner report writes only when the spinner holds another value than the
// setting shows: an Enter without a change reports too, and must not turn a
// loaded 0.295 into the 0.3 on screen.
void WritePercent(const TSpinnerRef& spinner, double& field) {
  // The field is a fraction and the spinner counts percent: a change to 31 is stored as 0.31.
  if (spinner->value != ShownBy(*spinner, field * 100)) field = spinner->value / 100.0;
}

// A field of 8 behind a spinner that ends at 5 is shown as 5; a report with 5 leaves the 8, while
// a change to 4 replaces it.
void WriteWhole(const TSpinnerRef& spinner, int32_t& field) {
  if (spinner->value != ShownBy(*spinner, field)) field = spinner->value;
}

// Only the truth of the two is compared, so a field of 2 stays 2 while its box is checked and is
// overwritten once the box is cleared.
void WriteState(const TGadgetRef& box, int32_t& field) {
  const int32_t state = box->State();
  if ((field != 0) != (state != 0)) field = state;
}

// A radio and the number its setting stores while that radio is chosen.
struct TRadioValue {
  TGadgetRef radio;
  int32_t value;
};
using TRadios = std::vector<TRadioValue>;

// The radio of the value is checked and the others not; a value none of
// them stands for leaves them as they are.
void ShowRadios(const TRadios& radios, int32_t value) {
  // The whole list is searched before any radio is touched; clearing during the search would lose
  // the old choice when the value turns out to be unknown.
  const bool known = std::any_of(radios.begin(), radios.end(),
                                 [&](const TRadioValue& r) { return r.value == value; });
  if (!known) return;
  for (const TRadioValue& r : radios)
    if (r.radio) r.radio->SetState(r.value == value ? 1 : 0);
}

// A radio's press writes its fixed value.
bool WriteRadio(const TEventRef& event, const TRadios& radios, int32_t& field) {
  // The result tells whether the event came from one of these radios, not whether the field
  // changed. The gradient relies on it to skip its second pair.
  for (const TRadioValue& r : radios)
    if (From(event, r.radio)) {
      field = r.value;
      return true;
    }
  return false;
}

// The fill-area rows the bucket and the magic wand share: tolerance,
// expansion, contiguity, antialiasing and the detection source.
template <class Group>
void MakeAreaRows(Group& group, TRows& rows) {
  // The starting values given here only fill the spinners until UpdateGadgets shows the settings.
  // Both groups declare these members under the same names without a common base for them, hence
  // the template.
  group.ColorToleranceSpinner = rows.Spinner("Tolerance:", 0, 100, 0);
  group.ExpandAreaInPixelsSpinner = rows.Spinner("Expand:", 0, 5, 0);
  group.Bcontigous = rows.Choice("Contiguous", BUTTON_CHECKBOX);
  rows.Gap(GapBetweenChecks);
  group.Bantialiasing = rows.Choice("Anti-aliased", BUTTON_CHECKBOX);
  rows.Gap(GapBeforeSection);
  rows.Section("Detection source:");
  group.BdetectionSource_AllGroups = rows.Choice("Panel", BUTTON_RADIO);
  group.BdetectionSource_WorkingLayer = rows.Choice("Working layer", BUTTON_RADIO);
  group.BdetectionSource_SourceLayer = rows.Choice("Source layer", BUTTON_RADIO);
}

template <class Group>
TRadios AreaSources(const Group& group) {
  // The numbers are the stored ones and do not follow the order on screen: Panel is 3, Working
  // layer 0 and Source layer 1. A source of 4 is in no entry, so ShowRadios leaves the three
  // radios alone.
  return {{group.BdetectionSource_AllGroups, 3},
          {group.BdetectionSource_WorkingLayer, 0},
          {group.BdetectionSource_SourceLayer, 1}};
}

template <class Group, class Settings>
void ManageArea(const Group& group, Settings& settings, const TEventRef& event) {
  // The radios are tried last, and an event from a control outside these rows matches nothing and
  // changes no field.
  if (From(event, group.ColorToleranceSpinner))
    WritePercent(group.ColorToleranceSpinner, settings.colorTolerance);
  else if (From(event, group.ExpandAreaInPixelsSpinner))
    WriteWhole(group.ExpandAreaInPixelsSpinner, settings.expandAreaInPixels);
  else if (From(event, group.Bcontigous))
    WriteState(group.Bcontigous, settings.contigous);
  else if (From(event, group.Bantialiasing))
    WriteState(group.Bantialiasing, settings.antialiasing);
  else
    WriteRadio(event, AreaSources(group), settings.source);
}

template <class Group, class Settings>
void ShowArea(const Group& group, const Settings& settings) {
  // The tolerance is a fraction, so 0.25 is shown as 25, while the expansion is passed on as the
  // whole number it is.
  SetSpinnerValue(group.ColorToleranceSpinner, settings.colorTolerance * 100);
  SetSpinnerValue(group.ExpandAreaInPixelsSpinner, settings.expandAreaInPixels);
  group.Bantialiasing->SetState(settings.antialiasing ? 1 : 0);
  group.Bcontigous->SetState(settings.contigous ? 1 : 0);
  ShowRadios(AreaSources(group), settings.source);
}

template <class Group>
std::shared_ptr<Group> MakeGroup(int32_t x, int32_t y, TGadget* parent) {
  // The order matters: the group has to be shared before its controls can refer to it, and its
  // panel has to exist before TRows reads the width.
  auto group = std::make_shared<Group>();
  group->MakeGroupPanel(x, y, parent);
  return group;
}

}  // namespace

// ---- bucket ----

std::shared_ptr<TGGbucket> TGGbucket::Make(int32_t x, int32_t y, TGadget* parent) {
  auto group = MakeGroup<TGGbucket>(x, y, parent);
  // Opacity takes the first row at 0 and moves y by 20 + 7, so the shared area rows begin at 27.
  TRows rows(*group, 0);
  group->OpacitySpinner = rows.Spinner("Opacity:", 0, 100, 100);
  MakeAreaRows(*group, rows);
  rows.Finish();
  return group;
}

int32_t TGGbucket::ManageEvent(const TEventRef& event) {
  TBucketTool* settings = BucketToolSettings.get();
  if (!event || !settings) return 0;
  // Opacity is the one row the bucket has beyond the shared ones, so it is tested here and the
  // rest goes to ManageArea.
  if (From(event, OpacitySpinner))
    WritePercent(OpacitySpinner, settings->opacity);
  else
    ManageArea(*this, *settings, event);
  return 0;
}

int32_t TGGbucket::UpdateGadgets() {
  const TBucketTool* settings = BucketToolSettings.get();
  // Make creates the panel and all the controls together, so a set Group also vouches for the
  // controls used below.
  if (!settings || !Group) return 0;
  SetSpinnerValue(OpacitySpinner, settings->opacity * 100);
  ShowArea(*this, *settings);
  return 0;
}

// ---- magic wand ----

std::shared_ptr<TGGmagicWand> TGGmagicWand::Make(int32_t x, int32_t y, TGadget* parent) {
  auto group = MakeGroup<TGGmagicWand>(x, y, parent);
  TRows rows(*group, 15);
  MakeAreaRows(*group, rows);
  rows.Finish();
  return group;
}

int32_t TGGmagicWand::ManageEvent(const TEventRef& event) {
  TMagicWandTool* settings = MagicWandToolSettings.get();
  // The wand has its own settings object, so its tolerance and source are independent of the
  // bucket's although the rows are built by the same code.
  if (event && settings) ManageArea(*this, *settings, event);
  return 0;
}

int32_t TGGmagicWand::UpdateGadgets() {
  const TMagicWandTool* settings = MagicWandToolSettings.get();
  if (settings && Group) ShowArea(*this, *settings);
  return 0;
}

// ---- gradient ----

std::shared_ptr<TGGgradient> TGGgradient::Make(int32_t x, int32_t y, TGadget* parent) {
  auto group = MakeGroup<TGGgradient>(x, y, parent);
  // From 15 the rows fall at: opacity 15, "Type:" 42, its pair 62, "Second color:" 116, its pair
  // 136, ending at 176. Each pair has its own panel, so choosing a type leaves the color choice
  // alone.
  TRows rows(*group, 15);
  group->OpacitySpinner = rows.Spinner("Opacity:", 0, 100, 100);
  rows.Section("Type:");
  rows.RadioPair("Linear", group->Bmode_Linear, "Radial", group->Bmode_Radial);
  rows.Gap(GapBeforeSection);
  rows.Section("Second color:");
  rows.RadioPair("Transparent", group->Bcolor_PrimaryToTransparent, "Background",
                 group->Bcolor_PrimaryToSecondary);
  rows.Finish();
  return group;
}

int32_t TGGgradient::ManageEvent(const TEventRef& event) {
  TGradientTool* settings = GradientToolSettings.get();
  if (!event || !settings) return 0;
  if (From(event, OpacitySpinner)) {
    WritePercent(OpacitySpinner, settings->opacity);
    return 0;
  }
  // A press on a type radio ends here; otherwise the event is offered to the color pair, which
  // ignores it if it is not its own.
  if (WriteRadio(event,
                 {{Bmode_Linear, TGradientTool::LINEAR}, {Bmode_Radial, TGradientTool::RADIAL}},
                 settings->kind))
    return 0;
  WriteRadio(event,
             {{Bcolor_PrimaryToTransparent, TGradientTool::PRIMARY_TO_TRANSPARENT},
              {Bcolor_PrimaryToSecondary, TGradientTool::PRIMARY_TO_SECONDARY}},
             settings->colorsKind);
  return 0;
}

int32_t TGGgradient::UpdateGadgets() {
  const TGradientTool* settings = GradientToolSettings.get();
  if (!settings || !Group) return 0;
  SetSpinnerValue(OpacitySpinner, settings->opacity * 100);
  // These two lists repeat the ones in ManageEvent; a value changed in one place only would be
  // written by a press and then not shown by its radio.
  ShowRadios({{Bmode_Linear, TGradientTool::LINEAR}, {Bmode_Radial, TGradientTool::RADIAL}},
             settings->kind);
  ShowRadios({{Bcolor_PrimaryToTransparent, TGradientTool::PRIMARY_TO_TRANSPARENT},
              {Bcolor_PrimaryToSecondary, TGradientTool::PRIMARY_TO_SECONDARY}},
             settings->colorsKind);
  return 0;
}

// ---- eye dropper ----

std::shared_ptr<TGGeyeDropper> TGGeyeDropper::Make(int32_t x, int32_t y, TGadget* parent) {
  auto group = MakeGroup<TGGeyeDropper>(x, y, parent);
  TRows rows(*group, 15);
  rows.Section("Detection source:");
  // There is just one choice in this group, so the radios sit directly in its panel and need no
  // RadioPair.
  group->BdetectionSource_WholeBoard = rows.Choice("Board", BUTTON_RADIO);
  group->BdetectionSource_WorkingLayer = rows.Choice("Working layer", BUTTON_RADIO);
  rows.Finish();
  return group;
}

int32_t TGGeyeDropper::ManageEvent(const TEventRef& event) {
  TEyeDropperTool* settings = EyeDropperToolSettings.get();
  // Board is stored as 4 and Working layer as 0, the same 0 the fill-area rows use; any other
  // stored source leaves both radios as they were.
  if (event && settings)
    WriteRadio(event, {{BdetectionSource_WholeBoard, 4}, {BdetectionSource_WorkingLayer, 0}},
               settings->source);
  return 0;
}

int32_t TGGeyeDropper::UpdateGadgets() {
  const TEyeDropperTool* settings = EyeDropperToolSettings.get();
  if (settings && Group)
    ShowRadios({{BdetectionSource_WholeBoard, 4}, {BdetectionSource_WorkingLayer, 0}},
               settings->source);
  return 0;
}

// ---- lasso ----

std::shared_ptr<TGGlasso> TGGlasso::Make(int32_t x, int32_t y, TGadget* parent) {
  auto group = MakeGroup<TGGlasso>(x, y, parent);
  TRows rows(*group, 15);
  rows.Section("Method:");
  group->Bmode_FreeHand = rows.Choice("Free hand", BUTTON_RADIO);
  group->Bmode_PointToPoint = rows.Choice("Point to point", BUTTON_RADIO);
  group->Bmode_Rectangle = rows.Choice("Rectangle", BUTTON_RADIO);
  rows.Gap(GapBetweenChecks);
  group->Bantialiasing = rows.Choice("Anti-aliased", BUTTON_CHECKBOX);
  rows.Finish();
  return group;
}

int32_t TGGlasso::ManageEvent(const TEventRef& event) {
  TLassoTool* settings = LassoToolSettings.get();
  if (!event || !settings) return 0;
  // The checkbox is tested apart from the radios because its value comes from its state, while
  // each radio writes a fixed number.
  if (From(event, Bantialiasing))
    WriteState(Bantialiasing, settings->antialiasing);
  else
    WriteRadio(event, {{Bmode_FreeHand, 0}, {Bmode_PointToPoint, 1}, {Bmode_Rectangle, 2}},
               settings->mode);
  return 0;
}

int32_t TGGlasso::UpdateGadgets() {
  const TLassoTool* settings = LassoToolSettings.get();
  if (!settings || !Group) return 0;
  // The list has to match the one in ManageEvent: 0 free hand, 1 point to point, 2 rectangle.
  ShowRadios({{Bmode_FreeHand, 0}, {Bmode_PointToPoint, 1}, {Bmode_Rectangle, 2}}, settings->mode);
  Bantialiasing->SetState(settings->antialiasing ? 1 : 0);
  return 0;
}
