/*
 * Runs the Colors window: a picker, two fixed colours, the current colour marker and a grid of
 * swatches with recent colours above a chosen set. Make builds the controls, and their events
 * arrive in ManageEvent, which replaces PrimaryColor and then brings the marker, the picker and
 * the toolbar into line with it. Clicks in the grid go on to ClickSwatch, whose effect depends on
 * IBactive: pick, save or swap. UpdateGadgets refreshes the controls and ends a started mode,
 * while FillSwatches loads the grid from the sets.
 */
#include "widgets/toolbar/colors_window.h"

#include <utility>

#include "brushes/painting_colors.h"
#include "brushes/swatches_set.h"
#include "platform/gui_windows.h"
#include "widgets/base/interface_images.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/widgets_hooks.h"
#include "widgets/color/main_color_picker.h"
#include "widgets/toolbar/toolbar.h"

std::shared_ptr<TGGcolors> GGcolors;
int32_t ShowColorsSwatches = 1;

namespace {

// The toolbar's colour section redraws its marker from the painting colours
// in its UpdateGadgets (the Colors window is shown on colour layers only, so
// that puts no colours aside).
void RedrawToolbarMarker() {
  if (GGToolbar && GGToolbar->GGcolor) GGToolbar->GGcolor->UpdateGadgets();
}

bool Opaque(const TColorRef& color) {
  // A colour that is not set counts as not opaque, so callers need no null test of their own.
  return color && color->alpha >= 1.0f;
}

// A combo box item's extra: the swatch set it stands for.
class TSetItem : public TObject {
 public:
  explicit TSetItem(TSwatchesSetRef s) : set(std::move(s)) {}
  TSwatchesSetRef set;
};

// A shorter set than the block leaves no colours of the set shown before.
void ShowSecondBlock(TSwatchesGroup& grid, const TSwatchesSet& set) {
  // Clears only the rows from nYseparator down; the recent colours above them stay.
  for (auto& column : grid.Swatch)
    for (int32_t i = grid.nYseparator; i < grid.nY; i++)
      if (auto cell = std::dynamic_pointer_cast<TColorSwatch>(column[static_cast<size_t>(i)]))
        cell->ClearColor();
  grid.InitColors_SecondPart(set.colors);
}

}  // namespace

std::shared_ptr<TGGcolors> TGGcolors::Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                           TGadget* window) {
  auto g = MakeFillingGroup<TGGcolors>(x, y, width, height, window);
  g->window = window;
  TGadget* panel = g->Group.get();
  g->HSBColorPicker = THSBColorPicker::Make(5, 10, width - 10, 20, panel, g,
                                            LoadInterfacePixmap("i_color_marker.png"), 1);
  g->PcolorBlack = TSimpleImageButton::Make(PixmapColorBlack, 10, 85, 17, 17, panel, 0, g, "Black");
  g->PcolorTransparent =
      TSimpleImageButton::Make(PixmapColorTransparent, 10, 107, 17, 17, panel, 0, g, "Transparent");
  g->SelectedColorMarker = TSelectedColorMarker::Make(
      47, 90, 29, 29, panel, LoadInterfacePixmap("i_color_marker_swap.png"), g);
  // A report with no colour activated is the swap button's: until a square
  // is clicked, none is.
  g->SelectedColorMarker->ActivatedColor = nullptr;
  CreateLabel("", 5, 131, width - 10, 5, panel, LABEL_SEPARATOR);
  g->PshowSwatches = TSimpleImageButton::Make(PixmapClose, width - 17, 136, 12, 11, panel, 0, g,
                                              "Show/Hide Swatches");
  g->CBswatchesSets = CreateComboBox(10, 159, width - 20, 22, panel);
  // A plain toolkit gadget, so its owner is attached by hand, where the other controls get theirs
  // through Make.
  g->CBswatchesSets->extra = g;
  g->IBsaveColor = TImageButton::Make(IconsSwatches[0], 10, 191, 18, 18, panel, 0, g, "Save");
  g->IBswapColor = TImageButton::Make(IconsSwatches[1], 28, 191, 18, 18, panel, 0, g, "Swap");
  // Six columns of 19-pixel cells, five rows of recent colours, the gap,
  // then the chosen set.
  g->SwatchesGroup = TSwatchesGroup::MakeColorSwatches(10, 214, 19, 19, 6, 30, 5, panel, g);
  if (window) {
    // Both limits use the present width, so only the height can vary, between the folded and the
    // unfolded window.
    SetMinWindowSize(window, window->Width(), hNoSwatches);
    SetMaxWindowSize(window, window->Width(), hWithSwatches);
    window->SetShape(window->X(), window->Y(), window->Width(), hWithSwatches);
  }
  return g;
}

// Ends a save or swap and forgets both remembered squares; no colour changes. It sets the button
// states itself, with null tests, where SetMode expects both buttons to exist.
int32_t TGGcolors::Reset() {
  if (IBsaveColor) IBsaveColor->SetState(TImageButton::NORMAL);
  if (IBswapColor) IBswapColor->SetState(TImageButton::NORMAL);
  IBactive = nullptr;
  if (SelectedSwatch) SelectedSwatch->UnMarkAsSelected();
  if (StoredSwatch) StoredSwatch->UnMarkAsSelected();
  SelectedSwatch = nullptr;
  StoredSwatch = nullptr;
  return 0;
}

// Brings the button picture and the window height into line with ShowColorsSwatches; position and
// width stay as they are.
void TGGcolors::ShowFoldState() {
  const bool shown = ShowColorsSwatches == 1;
  PshowSwatches->SetButtonPixmap(shown ? PixmapClose : PixmapArrowDownA);
  if (window)
    window->SetShape(window->X(), window->Y(), window->Width(),
                     shown ? hWithSwatches : hNoSwatches);
}

// Refreshes the marker, the picker, the list of sets and the fold state. The squares are not
// refilled here; that is left to FillSwatches.
int32_t TGGcolors::UpdateGadgets() {
  Reset();
  SelectedColorMarker->Update();
  // A fully transparent colour leaves the picker at its last position.
  if (PrimaryColor && PrimaryColor->A > 0)
    HSBColorPicker->SetRGB(PrimaryColor->R, PrimaryColor->G, PrimaryColor->B);
  CBswatchesSets->ClearItems();
  // The list is rebuilt from the start. Each item carries its set, so a choice leads straight to
  // the set, even if two share a name.
  for (const TSwatchesSetRef& set : SwatchesSets)
    CBswatchesSets->AddItem(set->name,
                            set == CurrentSwatchesSet ? GADGETITEM_SELECTED : GADGETITEM_NORMAL, -1,
                            {}, std::make_shared<TSetItem>(set));
  ShowFoldState();
  return 0;
}

// A set that does not exist leaves its block of the grid as it is.
void TGGcolors::FillSwatches() {
  if (DynamicSwatchesSet) SwatchesGroup->InitColors_FirstPart(DynamicSwatchesSet->colors);
  if (CurrentSwatchesSet) ShowSecondBlock(*SwatchesGroup, *CurrentSwatchesSet);
}

void TGGcolors::SaveDynamicSwatches() {
  if (!DynamicSwatchesSet) return;
  // Takes the upper block only, so colours saved into the chosen set's block are not stored by
  // this call.
  DynamicSwatchesSet->colors = SwatchesGroup->GetColorsArray_FirstPart();
  DynamicSwatchesSet->SaveParameters(nullptr);
}

// Null matches neither button: both return to normal and no mode is active. At most one mode can
// be on.
void TGGcolors::SetMode(const std::shared_ptr<TImageButton>& button) {
  IBsaveColor->SetState(button == IBsaveColor ? TImageButton::ACTIVE : TImageButton::NORMAL);
  IBswapColor->SetState(button == IBswapColor ? TImageButton::ACTIVE : TImageButton::NORMAL);
  IBactive = button;
}

void TGGcolors::ClickSwatch(const TSwatchRef& swatch) {
  if (!IBactive) {
    if (SelectedSwatch) SelectedSwatch->UnMarkAsSelected();
    SelectedSwatch = swatch;
    // A copy, so the painting colour and the square do not share one object.
    PrimaryColor = std::make_shared<TColor>(swatch->Color->Copy());
    SelectedColorMarker->Update();
    RedrawToolbarMarker();
    if (Opaque(PrimaryColor))
      HSBColorPicker->SetRGB(PrimaryColor->R, PrimaryColor->G, PrimaryColor->B);
    swatch->MarkAsSelected();
  } else if (IBactive == IBsaveColor) {
    if (SelectedSwatch) SelectedSwatch->UnMarkAsSelected();
    // Without a painting colour the square keeps its own, but it is still selected and the mode
    // still ends.
    if (PrimaryColor) swatch->SetColor(std::make_shared<TColor>(PrimaryColor->Copy()));
    SelectedSwatch = swatch;
    swatch->MarkAsSelected();
    // Saving works for one square; the next click picks a colour again.
    SetMode(nullptr);
  } else if (!StoredSwatch) {
    // The first click of a swap only remembers the square; the second, below, does the exchange.
    StoredSwatch = swatch;
  } else {
    // Both colours are fetched before either square is changed. With red stored and blue clicked,
    // first is red and second is blue; a colour read after the first SetColor would be blue twice.
    TColorRef first = StoredSwatch->Color, second = swatch->Color;
    StoredSwatch->SetColor(second);
    swatch->SetColor(first);
    // The mark follows the colour.
    if (SelectedSwatch == StoredSwatch)
      SelectedSwatch = swatch;
    else if (SelectedSwatch == swatch)
      SelectedSwatch = StoredSwatch;
    if (SelectedSwatch) SelectedSwatch->MarkAsSelected();
    StoredSwatch = nullptr;
    SetMode(nullptr);
  }
}

int32_t TGGcolors::ManageEvent(const TEventRef& event) {
  // An event that is missing or has no source is ignored.
  const TObjectRef source = event ? event->source : nullptr;
  if (!source) return 0;
  if (source == HSBColorPicker) {
    // The picker yields opaque colours only. A new object replaces PrimaryColor, so whoever still
    // holds the old one sees no change.
    PrimaryColor = std::make_shared<TColor>(
        TColor::Create(HSBColorPicker->red, HSBColorPicker->green, HSBColorPicker->blue, 1.0f));
    SelectedColorMarker->Update();
    RedrawToolbarMarker();
  } else if (source == PcolorBlack) {
    PrimaryColor = std::make_shared<TColor>(TColor::Create(0, 0, 0, 1.0f));
    HSBColorPicker->SetRGB(0, 0, 0);
    SelectedColorMarker->Update();
    RedrawToolbarMarker();
  } else if (source == PcolorTransparent) {
    // Only alpha goes to 0: red, green and blue stay in the colour, and the picker does not move.
    // With no colour set, black is the base.
    const TColor kept = PrimaryColor ? *PrimaryColor : TColor::Create(0, 0, 0, 1.0f);
    PrimaryColor = std::make_shared<TColor>(TColor::Create(kept.R, kept.G, kept.B, 0.0f));
    SelectedColorMarker->Update();
    RedrawToolbarMarker();
  } else if (source == SelectedColorMarker) {
    // Takes the activated colour and clears the field in one step. Otherwise the next report from
    // the swap button would look like another click on a square and open the picker.
    if (TColorRef activated = std::exchange(SelectedColorMarker->ActivatedColor, nullptr)) {
      if (MainColorPicker) MainColorPicker->InitByColorObject(activated);
      SetWindowStateHook(TWindowsManagerState::COLOR_PICKER);
    } else {
      if (Opaque(PrimaryColor))
        HSBColorPicker->SetRGB(PrimaryColor->R, PrimaryColor->G, PrimaryColor->B);
      RedrawToolbarMarker();
    }
  } else if (source == PshowSwatches) {
    // The state is global, so it outlasts this panel object.
    ShowColorsSwatches = ShowColorsSwatches == 1 ? 0 : 1;
    ShowFoldState();
  } else if (source == CBswatchesSets) {
    // The marked squares are about to get other colours, so marks and a half-done swap are dropped
    // first.
    Reset();
    const int32_t index = CBswatchesSets->SelectedItem();
    auto item = std::dynamic_pointer_cast<TSetItem>(index >= 0 ? CBswatchesSets->ItemExtra(index)
                                                               : nullptr);
    // With no item selected the index is negative and item is null, and the current set stays.
    if (item && item->set) {
      CurrentSwatchesSet = item->set;
      ShowSecondBlock(*SwatchesGroup, *item->set);
    }
  } else if (source == IBsaveColor) {
    // A second press on the active button ends its mode.
    if (IBactive == IBsaveColor) {
      SetMode(nullptr);
    } else {
      SetMode(IBsaveColor);
      // Leaving a swap half-way for saving must forget its first square, or the next swap would
      // exchange at its first click.
      StoredSwatch = nullptr;
    }
  } else if (source == IBswapColor) {
    if (IBactive == IBswapColor) {
      SetMode(nullptr);
      // Dropped here for the same reason: a stored square has meaning only while the swap is on.
      StoredSwatch = nullptr;
    } else {
      SetMode(IBswapColor);
    }
  } else if (source == SwatchesGroup) {
    // Data 1 is a hover preview; a press between the cells hit nothing.
    if (event->data == 0 && SwatchesGroup->HitSwatch) ClickSwatch(SwatchesGroup->ClickedSwatch);
  }
  return 0;
}
