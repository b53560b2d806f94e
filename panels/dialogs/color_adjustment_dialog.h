// What the "Hue and Saturation" and "Brightness and Contrast" dialogs share:
// rows of a trackbar and a whole-number spinner, "Ok", "Cancel" and the
// "Preview" box, and the run of one colour adjustment of the selected colour
// layer. Opening takes the layer's copies; a preview is computed 350 ms after
// the last change, at reduced resolution; "Ok" applies the full result with
// one undo step; "Cancel" (and the close box) puts the layer back.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "widgets/base/gadgets_group.h"
#include "widgets/controls/spinner.h"

class TBitmapLayer;

class TGGcolorAdjustment : public TGadgetsGroup {
 public:
  // The preview waits this long after the last change.
  static constexpr int64_t PreviewDelayMs = 350;

  TGadgetRef Bpreview, Bok, Bcancel;
  // Kept from one opening to the next.
  int32_t preview = 1;
  // The layer being adjusted, from opening to Ok or Cancel; null when the
  // dialog opened without a selected colour layer.
  std::shared_ptr<TBitmapLayer> AdjustedLayer;

  // Values to 0, the preview box as it was left, and (once per opening) the
  // selected colour layer's copies taken.
  int32_t UpdateGadgets() override;
  int32_t ManageEvent(const TEventRef& event) override;
  // The due preview, once the user paused.
  virtual int32_t Logic();
  // The layer's unadjusted pixels back, the window state NORMAL.
  virtual int32_t Cancel();
  // The adjustment at full quality with its undo record, the state NORMAL.
  int32_t Ok();

 protected:
  struct TValueRow {
    TGadgetRef slider;
    TSpinnerRef spinner;
  };
  struct TRowText {
    const char* label;
    int32_t low, high;
  };
  std::vector<TValueRow> rows_;

  // The rows top-down from y 15, 37 apart, then the three buttons.
  void MakeRows(const std::vector<TRowText>& rows, int32_t width);
  // The preview-due flag of the dialog (its own name in each dialog).
  virtual int32_t& PreviewDue() = 0;
  // Row `row` changed to `value` (the dialog keeps its own fields).
  virtual void StoreValue(size_t row, double value) = 0;
  virtual void ResetValues() = 0;
  // The layer's adjustment with the current values: mode 1 the preview,
  // mode 2 the full result.
  virtual void Adjust(TBitmapLayer& layer, int32_t mode) = 0;

 private:
  void ValueChanged();
  void RunAdjustment(int32_t mode);
  void Close();
};
