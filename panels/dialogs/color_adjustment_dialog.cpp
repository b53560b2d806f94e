/*
 * Carries one colour adjustment from opening to closing. UpdateGadgets zeroes the values and takes
 * the layer's copies, control events store values and mark a preview as due, and Logic computes it
 * after a pause. Ok or Cancel then ends the adjustment on the layer and goes through Close, which
 * clears AdjustedLayer so that the next opening can start a new one. The derived dialog provides
 * the values and the call on the layer.
 */
#include "panels/dialogs/color_adjustment_dialog.h"

#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "foundation/foundation_hooks.h"
#include "foundation/input_state.h"
#include "platform/pixmap.h"
#include "platform/system.h"
#include "widgets/base/interface_globals.h"
#include "widgets/base/interface_windows.h"

namespace {

constexpr int32_t kFirstRowY = 15, kRowSpacing = 37, kButtonsBelowRow = 49;

// The layer an adjustment may run on: the selected layer of a colour group.
std::shared_ptr<TBitmapLayer> SelectedColorLayer() {
  // The active bitmap layer must also be the selected element; being active is not enough.
  if (!ActiveBitmapLayer || SelectedElement != ActiveBitmapLayer) return nullptr;
  if (ActiveBitmapLayer->format != PF_RGBA8888) return nullptr;
  return ActiveBitmapLayer;
}

void SetBusyPointer(bool busy) {
  if (PointerShapeCallback) PointerShapeCallback(busy ? 3 : 0);
}

}  // namespace

void TGGcolorAdjustment::MakeRows(const std::vector<TRowText>& rows, int32_t width) {
  TGadget* panel = Group.get();
  // shared_from_this needs an owning shared_ptr, so MakeRows is called on the finished object and
  // not from a constructor.
  const TObjectRef self = shared_from_this();
  int32_t y = kFirstRowY;
  for (const TRowText& row : rows) {
    CreateLabel(row.label, 10, y, 100, 20, panel, LABEL_RIGHT);
    TValueRow made;
    made.slider = CreateSlider(115, y, 201, 22, panel, SLIDER_HORIZONTAL | SLIDER_TRACKBAR);
    made.slider->SetRange(row.low, row.high);
    made.slider->SetValue(0);
    made.slider->extra = self;
    made.spinner = CreateSpinner(321, y, 50, 22, panel, 0, self);
    SetSpinnerRange(made.spinner, row.low, row.high, 0);
    SetSpinnerValue(made.spinner, 0);
    rows_.push_back(made);
    y += kRowSpacing;
  }
  // The loop leaves y one row too far, hence the step back: two rows end at y 89, and 89 - 37 + 49
  // puts the buttons at 101.
  const int32_t buttonsY = y - kRowSpacing + kButtonsBelowRow;
  Bok = CreateButton("Ok", width / 4 - 37, buttonsY, 75, 22, panel, BUTTON_OK);
  Bcancel = CreateButton("Cancel", 2 * width / 4 - 37, buttonsY, 75, 22, panel, BUTTON_CANCEL);
  Bpreview = CreateButton("Preview", 3 * width / 4 - 22, buttonsY, 75, 22, panel, BUTTON_CHECKBOX);
  for (const TGadgetRef& button : {Bok, Bcancel, Bpreview}) button->extra = self;
  Bpreview->SetState(preview);
}

int32_t TGGcolorAdjustment::UpdateGadgets() {
  Bpreview->SetState(preview);
  for (const TValueRow& row : rows_) {
    row.slider->SetValue(0);
    SetSpinnerValue(row.spinner, 0);
  }
  ResetValues();
  PreviewDue() = 0;
  // A second refresh of the same opening must not take the copies again:
  // they would hold the previewed pixels.
  if (AdjustedLayer) return 0;
  AdjustedLayer = SelectedColorLayer();
  if (AdjustedLayer) AdjustedLayer->InitColorAdjustment();
  return 0;
}

int32_t TGGcolorAdjustment::ManageEvent(const TEventRef& event) {
  if (!event || !event->source) return 0;
  for (size_t i = 0; i < rows_.size(); ++i) {
    const TValueRow& row = rows_[i];
    if (event->source == row.slider) {
      const int32_t value = row.slider->Value();
      SetSpinnerValue(row.spinner, value);
      StoreValue(i, value);
      ValueChanged();
      return 0;
    }
    if (event->source == row.spinner) {
      const double value = SpinnerValue(row.spinner);
      row.slider->SetValue(static_cast<int32_t>(value));
      StoreValue(i, value);
      ValueChanged();
      return 0;
    }
  }
  if (event->source == Bpreview) {
    preview = preview == 1 ? 0 : 1;
    Bpreview->SetState(preview);
    if (preview == 0) {
      // AdjustedLayer stays set after the revert, so ticking the box again or pressing Ok still
      // adjusts the same layer.
      if (AdjustedLayer) AdjustedLayer->RevertColorAdjustement();
    } else {
      ValueChanged();
    }
  } else if (event->source == Bok) {
    Ok();
  } else if (event->source == Bcancel) {
    Cancel();
  }
  return 0;
}

void TGGcolorAdjustment::ValueChanged() {
  // The new value is already stored at this point, so Ok applies it even with the preview off.
  if (preview != 1) return;
  PreviewDue() = 1;
  LastParameterChangeTime = Millisecs();
}

int32_t TGGcolorAdjustment::Logic() {
  // Unticking the box does not clear a due preview, so the box is checked here too. Ticking it
  // again restarts the wait through ValueChanged.
  if (PreviewDue() != 1 || preview != 1) return 0;
  if (Millisecs() - LastParameterChangeTime <= PreviewDelayMs) return 0;
  RunAdjustment(1);
  PreviewDue() = 0;
  return 0;
}

void TGGcolorAdjustment::RunAdjustment(int32_t mode) {
  if (!AdjustedLayer) return;
  SetBusyPointer(true);
  Adjust(*AdjustedLayer, mode);
  SetBusyPointer(false);
}

// Runs the full adjustment from the current values whether or not a preview was computed, then
// finishes it on the layer. Without a layer it only closes the window.
int32_t TGGcolorAdjustment::Ok() {
  if (AdjustedLayer) {
    SetBusyPointer(true);
    Adjust(*AdjustedLayer, 2);
    AdjustedLayer->FinishColorAdjustment(1);
    SetBusyPointer(false);
  }
  Close();
  return 0;
}

int32_t TGGcolorAdjustment::Cancel() {
  if (AdjustedLayer) AdjustedLayer->CancelColorAdjustment();
  Close();
  return 0;
}

void TGGcolorAdjustment::Close() {
  AdjustedLayer = nullptr;
  // Cleared so that Logic does not act on a preview still due from this opening.
  PreviewDue() = 0;
  FlushKeysBuffered();
  WindowsManagerState.SetState(TWindowsManagerState::NORMAL);
}
