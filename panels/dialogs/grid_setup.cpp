/*
 * Builds the grid dialog and keeps its controls in step with GridCellWidth, GridCellHeight,
 * GridUnit and GridColor. Cell sides are held in pixels, and the unit only decides how they are
 * typed and shown. UpdateGadgets loads the controls from these shared values, and ManageEvent
 * writes a changed control back to them. The colour button lends GridColor to the main colour
 * picker, and the next UpdateGadgets puts back the opacity saved before that.
 */
#include "panels/dialogs/grid_setup.h"

#include <algorithm>
#include <cmath>

#include "document/board.h"
#include "document/board_parameters.h"
#include "document/view_state.h"
#include "foundation/text_format.h"
#include "raster/pixmap_utilities.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/widgets_hooks.h"
#include "widgets/color/main_color_picker.h"

std::shared_ptr<TGGgridSetup> GGgridSetup;

namespace {

constexpr int32_t kSwatchSize = 20;
// Typed cell sides are held to this many pixels; a board is never wider.
constexpr int32_t kLargestCell = BoardSideHardCap;

// Falls back to 300 when there is no board or its resolution is below 1, so unit conversions get a
// positive value.
int32_t BoardDpi() {
  if (ActiveBoard && ActiveBoard->PP && ActiveBoard->PP->dpi >= 1) return ActiveBoard->PP->dpi;
  return 300;
}

// The typed number in pixels, clamped before it is converted so no unit
// and resolution can overflow it.
int32_t TypedCellSide(const std::string& text) {
  double value = TextToDouble(text);
  // Negative, infinite and not-a-number input all become 0, because std::min and std::clamp can't
  // be relied on to catch a NaN.
  if (!std::isfinite(value) || value < 0) value = 0;
  value = std::min(value, static_cast<double>(kLargestCell));
  // The second clamp is needed because the first one limits the number in its own unit: a value
  // within the limit in inches can still be far above it once turned into pixels.
  return std::clamp(UnitToPixels(value, GridUnit, BoardDpi()), 0, kLargestCell);
}

}  // namespace

std::shared_ptr<TGGgridSetup> TGGgridSetup::Make(int32_t x, int32_t y, int32_t width,
                                                 int32_t height, TGadget* parent) {
  auto dialog = MakeFillingGroup<TGGgridSetup>(x, y, width, height, parent);
  TGadget* panel = dialog->Group.get();
  const TObjectRef self = dialog;
  constexpr int32_t gx = 15, gy = 10, gw = 145, gh = 85;
  TGadgetRef cell = CreatePanel(gx, gy, gw, gh, panel, PANEL_GROUP, "Cell Size");
  CreateLabel("Width:", 10, 10, 50, 20, cell.get());
  dialog->TFcellWidth = CreateTextField(65, 10, 50, 22, cell.get());
  CreateLabel("Height:", 10, 37, 50, 20, cell.get());
  dialog->TFcellHeight = CreateTextField(65, 37, 50, 22, cell.get());
  const int32_t right = gx + gw;
  // A black placeholder; ShowColor swaps in the grid's real colour.
  TPixmapRef swatch = MakeColorPixmap(kSwatchSize, kSwatchSize, 0, 0, 0, 1.0, nullptr);
  dialog->Bcolor = TSimpleImageButton::Make(swatch, right + 20, gy + 10, kSwatchSize, kSwatchSize,
                                            panel, 0, self, "");
  CreateLabel("Opacity:", right + 15, gy + 35, 60, 20, panel);
  dialog->OpacitySlider = CreateSlider(right + 75, gy + 35, 60, 22, panel);
  dialog->OpacitySlider->SetRange(5, 100);
  CreateLabel("Unit:", right + 15, gy + 67, 40, 22, panel);
  dialog->CBunits = CreateComboBox(right + 60, gy + 67, 70, 22, panel);
  // The order must match GridUnit (0 pixel, 1 cm, 2 inch), since UpdateGadgets selects the item by
  // that number.
  for (const char* unit : {"pixel", "cm", "inch"}) dialog->CBunits->AddItem(unit);
  dialog->Bok = CreateButton("Ok", (width - 75) / 2, gy + gh + 15, 75, 22, panel, BUTTON_OK);
  for (const TGadgetRef& control : {dialog->TFcellWidth, dialog->TFcellHeight,
                                    dialog->OpacitySlider, dialog->CBunits, dialog->Bok})
    control->extra = self;
  return dialog;
}

// Formats the stored pixel sides in the current unit, so changing the unit rewrites the texts
// without changing the cell.
void TGGgridSetup::ShowCellSize() {
  TFcellWidth->SetText(PixelsToUnitString(GridCellWidth, GridUnit, BoardDpi()));
  TFcellHeight->SetText(PixelsToUnitString(GridCellHeight, GridUnit, BoardDpi()));
}

void TGGgridSetup::ShowColor() {
  int32_t r = 0, g = 0, b = 0;
  // Without a grid colour the swatch stays black.
  if (GridColor) GridColor->Get(r, g, b);
  TPixmapRef swatch = MakeColorPixmap(kSwatchSize, kSwatchSize, r, g, b, 1.0, nullptr);
  DrawPixmapFrame(swatch, 2);
  Bcolor->SetButtonPixmap(swatch);
}

int32_t TGGgridSetup::UpdateGadgets() {
  // A saved opacity of 0 or more means the colour went to the picker. The colour parts are read
  // first because Set takes them together with the alpha, and the -1 afterwards keeps a later
  // refresh from restoring it again.
  if (GridColor && alphaBeforePicker >= 0) {
    int32_t r = 0, g = 0, b = 0;
    GridColor->Get(r, g, b);
    GridColor->Set(r, g, b, alphaBeforePicker);
  }
  alphaBeforePicker = -1;
  GridUnit = std::clamp(GridUnit, 0, 2);
  CBunits->SelectItem(GridUnit);
  ShowCellSize();
  ShowColor();
  // The percentage is cut, not rounded: an alpha of 0.505 shows as 50.
  OpacitySlider->SetValue(GridColor ? static_cast<int32_t>(GridColor->alpha * 100) : 100);
  return 0;
}

int32_t TGGgridSetup::ManageEvent(const TEventRef& event) {
  const TObjectRef source = event ? event->source : nullptr;
  if (!source) return 0;
  if (source == TFcellWidth) {
    GridCellWidth = TypedCellSide(TFcellWidth->Text());
  } else if (source == TFcellHeight) {
    GridCellHeight = TypedCellSide(TFcellHeight->Text());
  } else if (source == CBunits) {
    const std::string unit = CBunits->ItemText(CBunits->SelectedItem());
    GridUnit = unit == "cm" ? 1 : unit == "inch" ? 2 : 0;
    ShowCellSize();
  } else if (source == Bcolor) {
    if (!MainColorPicker || !GridColor) return 0;
    // Saved before the picker receives the colour, since afterwards the grid's own opacity could
    // no longer be read from it.
    alphaBeforePicker = GridColor->alpha;
    MainColorPicker->InitByColorObject(GridColor);
    WindowsManagerState.ColorPickerOwner = shared_from_this();
    WindowsManagerState.SetState(TWindowsManagerState::COLOR_PICKER);
  } else if (source == OpacitySlider) {
    if (!GridColor) return 0;
    int32_t r = 0, g = 0, b = 0;
    GridColor->Get(r, g, b);
    // Keeps the colour parts and replaces only the alpha; a slider at 45 gives 0.45.
    GridColor->Set(r, g, b, OpacitySlider->Value() / 100.0f);
  } else if (source == Bok) {
    WindowsManagerState.SetState(TWindowsManagerState::NORMAL);
  }
  return 0;
}
