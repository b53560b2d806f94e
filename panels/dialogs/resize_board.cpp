/*
 * Lets the user choose a new board size while keeping the proportions, and leaves the resizing
 * itself to whoever reads ResizeBoardPending. UpdateGadgets loads the board's sides and ratio, and
 * ManageEvent turns a typed width, height or scale into pixels. Fit then derives the other side,
 * applies the limits and shows the result. The pixel sides widthNew and heightNew are the values
 * that count; the texts are made from them.
 */
#include "panels/dialogs/resize_board.h"

#include <algorithm>
#include <cmath>

#include "document/board.h"
#include "document/board_parameters.h"
#include "foundation/text_format.h"
#include "platform/dialog_responder.h"
#include "raster/start_up_limits.h"
#include "widgets/base/interface_windows.h"

int32_t MinBoardSize = 50;
// Set by Ok when the size really changes; ResizedBoard names the board it is meant for.
int32_t ResizeBoardPending = 0;
std::shared_ptr<TGGresizeBoard> GGresizeBoard;

namespace {

constexpr const char* kUnitNames[] = {"pixel", "cm", "inch"};

// Nearest integer, halves away from zero, in single precision; the callers
// have clamped the operands, so the result fits.
int32_t RoundSingle(float x) {
  // For example, 2.5 gives 3 and -2.5 gives -3; the cast alone would cut both to 2 and -2.
  return static_cast<int32_t>(x + (x > 0 ? 0.5f : (x < 0 ? -0.5f : 0.0f)));
}

}  // namespace

int32_t BoardDialogDpi(int32_t dpi) {
  return dpi < 1 ? 300 : dpi;
}

int32_t BoardDialogUnit(int32_t unit) {
  return unit == 1 || unit == 2 ? unit : 0;
}

void FillUnitsCombo(TGadget& combo, int32_t unit) {
  // Cleared first, because the combo is filled again on each refresh.
  combo.ClearItems();
  for (const char* name : kUnitNames) combo.AddItem(name);
  combo.SelectItem(BoardDialogUnit(unit));
}

int32_t UnitOfText(const std::string& text) {
  for (int32_t i = 0; i < 3; ++i)
    if (text == kUnitNames[i]) return i;
  // Lets the caller keep its current unit when the text matches none.
  return -1;
}

std::shared_ptr<TGGresizeBoard> TGGresizeBoard::Make(int32_t x, int32_t y, int32_t width,
                                                     int32_t height, TGadget* parent) {
  auto d = MakeFillingGroup<TGGresizeBoard>(x, y, width, height, parent);
  TGadget* panel = d->Group.get();
  const int32_t cw = panel->ClientWidth();
  const int32_t gx = 15, gy = 10, gw = 145, gh = 85;
  TGadgetRef box = CreatePanel(gx, gy, gw, gh, panel, PANEL_GROUP, "Board size");
  CreateLabel("Width:", 10, 10, 50, 20, box.get(), LABEL_RIGHT);
  d->TFwidth = CreateTextFieldB(65, 10, 60, 22, box.get(), 0, d);
  CreateLabel("Height:", 10, 37, 50, 20, box.get(), LABEL_RIGHT);
  d->TFheight = CreateTextFieldB(65, 37, 60, 22, box.get(), 0, d);
  const int32_t right = gx + gw;
  CreateLabel("Unit:", right + 5, gy + 10, 45, 22, panel, LABEL_RIGHT);
  d->CBunits = CreateComboBox(right + 55, gy + 10, 70, 22, panel);
  CreateLabel("Scale:", right + 5, gy + 52, 45, 22, panel, LABEL_RIGHT);
  d->TFscale = CreateTextFieldB(right + 55, gy + 52, 50, 22, panel, 0, d);
  CreateLabel("%", right + 105, gy + 52, 15, 22, panel, LABEL_LEFT);
  const int32_t buttonsY = gy + gh + 15;
  d->Bok = CreateButton("Ok", cw / 3 - 37, buttonsY, 75, 22, panel, BUTTON_OK);
  d->Bcancel = CreateButton("Cancel", 2 * cw / 3 - 37, buttonsY, 75, 22, panel, BUTTON_CANCEL);
  for (const TGadgetRef& control : {d->CBunits, d->Bok, d->Bcancel}) control->extra = d;
  FillUnitsCombo(*d->CBunits, d->unit);
  return d;
}

int32_t TGGresizeBoard::UpdateGadgets() {
  if (!ActiveBoard || !ActiveBoard->PP) return 0;
  FillUnitsCombo(*CBunits, unit);
  widthNew = ActiveBoard->PP->width;
  heightNew = ActiveBoard->PP->height;
  // A board of hostile sides still gives a finite, positive ratio.
  ratio = static_cast<double>(std::max(widthNew, 1)) / std::max(heightNew, 1);
  ResizedBoard = ActiveBoard;
  ShowValues();
  return 0;
}

void TGGresizeBoard::ShowValues() {
  if (!ActiveBoard || !ActiveBoard->PP) return;
  const int32_t dpi = BoardDialogDpi(ActiveBoard->PP->dpi);
  TFwidth->SetText(PixelsToUnitString(widthNew, unit, dpi));
  TFheight->SetText(PixelsToUnitString(heightNew, unit, dpi));
  const double boardWidth = std::max(ActiveBoard->PP->width, 1);
  // The scale compares with the board's present width: 3000 on a board of 2000 shows 150.
  TFscale->SetText(std::to_string(std::lround(widthNew * 100.0 / boardWidth)));
  // Remembers what was written, so ManageEvent can tell a user's edit from an untouched text.
  for (const TTextFieldBRef& f : {TFwidth, TFheight, TFscale}) shownTexts_[f.get()] = f->GetText();
}

// Limits the leading side, derives the other, and if that one breaks a limit, fixes it there and
// derives the leading side back. With a ratio of 2 and a minimum of 50, a width of 60 gives a
// height of 30, which is raised to 50 and makes the width 100.
void TGGresizeBoard::Fit(bool widthLeads) {
  int32_t& lead = widthLeads ? widthNew : heightNew;
  int32_t& other = widthLeads ? heightNew : widthNew;
  // Leading side to the other: divide by the ratio when the width leads.
  const auto derive = [&](int32_t value, bool fromWidth) {
    const float r = static_cast<float>(ratio);
    const float v = static_cast<float>(value);
    const float d = fromWidth ? v / r : v * r;
    // The clamp below keeps what a far-off ratio gives from overflowing.
    return RoundSingle(std::clamp(d, -1e9f, 1e9f));
  };
  bool tooBig = false, tooSmall = false;
  if (lead > PanelMaxSize) {
    lead = PanelMaxSize;
    tooBig = true;
  } else if (lead < MinBoardSize) {
    lead = MinBoardSize;
    tooSmall = true;
  }
  other = derive(lead, widthLeads);
  if (other > PanelMaxSize) {
    other = PanelMaxSize;
    lead = derive(other, !widthLeads);
    tooBig = true;
  } else if (other < MinBoardSize) {
    other = MinBoardSize;
    lead = derive(other, !widthLeads);
    tooSmall = true;
  }
  // A ratio no board within the limits can keep: both sides stay in range
  // and the ratio gives way.
  lead = std::clamp(lead, MinBoardSize, PanelMaxSize);
  if (tooBig) Notify("Maximum size is " + std::to_string(PanelMaxSize) + " pixels!");
  if (tooSmall) Notify("Minimum size is " + std::to_string(MinBoardSize) + " pixels!");
  ShowValues();
}

int32_t TGGresizeBoard::ManageEvent(const TEventRef& event) {
  if (!event || !event->source || !ActiveBoard || !ActiveBoard->PP) return 0;
  const TBoardParameters& pp = *ActiveBoard->PP;
  const int32_t dpi = BoardDialogDpi(pp.dpi);
  if (auto f = std::dynamic_pointer_cast<TTextFieldB>(event->source)) {
    const auto shown = shownTexts_.find(f.get());
    // Shown texts can be rounded, so reading an unchanged one back could alter the exact pixel
    // size.
    if (shown != shownTexts_.end() && shown->second == f->GetText()) return 0;
  }
  if (event->source == TFwidth) {
    widthNew = UnitToPixels(TextToDouble(TFwidth->GetText()), unit, dpi);
    Fit(true);
  } else if (event->source == TFheight) {
    heightNew = UnitToPixels(TextToDouble(TFheight->GetText()), unit, dpi);
    Fit(false);
  } else if (event->source == TFscale) {
    // Applied to the board's own width, not to the last entered one, so typing 150 twice doesn't
    // compound.
    const int32_t scale = std::clamp(TextToInt(TFscale->GetText()), 1, MaxScale);
    const float scaled =
        static_cast<float>(std::max(pp.width, 1)) * static_cast<float>(scale) / 100.0f;
    // Capped before the cast, as a float too large for the integer type can't be converted; Fit
    // applies the real limit.
    widthNew = static_cast<int32_t>(std::min(scaled, 1e9f));
    Fit(true);
  } else if (event->source == CBunits) {
    const int32_t chosen = UnitOfText(CBunits->ItemText(CBunits->SelectedItem()));
    if (chosen >= 0) unit = chosen;
    // A new unit only rewrites the texts; the pixel sides stay as they are.
    ShowValues();
  } else if (event->source == Bok) {
    // An unchanged size requests no resize, and the dialog just closes.
    if (widthNew != pp.width || heightNew != pp.height) {
      ResizeBoardPending = 1;
      ResizedBoard = ActiveBoard;
    }
    WindowsManagerState.SetState(TWindowsManagerState::NORMAL);
  } else if (event->source == Bcancel) {
    WindowsManagerState.SetState(TWindowsManagerState::NORMAL);
  }
  return 0;
}
