// TGGbrush: the options of the brush or the eraser, shown under the bitmap
// toolbox's buttons while that tool is chosen. It edits the settings object
// its slot names (CurrentBrushTool or CurrentEraserTool) in place, not
// ActiveTool: the eye dropper borrows ActiveTool while left Alt is held,
// and a click on these controls must still reach the brush.
#pragma once

#include <cstdint>
#include <memory>

#include "brushes/tool_settings.h"
#include "widgets/base/gadgets_group.h"
#include "widgets/color/brush_size_selector.h"
#include "widgets/controls/spinner.h"

class TGGbrush : public TGadgetsGroup {
 public:
  TGadgetRef BbrushEditor;
  std::shared_ptr<TBrushSizeSelector> BrushSizeSelector;
  TSpinnerRef OpacitySpinner;
  TGadgetRef OpacityLabel, SeparatorLabel;
  TGadgetRef BmodeCover, BmodeBlend;
  TGadgetRef BtransparencyAdd, BoneTone;
  TGadgetRef PressureLabel, BpressureSize, BpressureOpacity;
  TSpinnerRef BliftColorSpinner;
  TGadgetRef LiftColorLabel;
  // The global holding the settings edited here; read at each use, since a
  // preset choice or a reset puts another object there.
  const TSuperBrushToolRef* toolSlot = nullptr;
  // The eraser never blends by colour: it has no cover/blend row.
  bool eraser = false;

  // Builds the group into parent (the toolbox's client) for the tool in
  // slot; an eraser when the slot is CurrentEraserTool.
  static std::shared_ptr<TGGbrush> Make(int32_t x, int32_t y, TGadget* parent,
                                        const TSuperBrushToolRef* slot);
  // The settings edited, or null while none are made.
  TSuperBrushTool* Tool() const;
  // Shows, hides and places the rows for the tool's kind.
  void PrepareGadgets();
  int32_t UpdateGadgets() override;
  // Writes only the value of the control that reported into the tool.
  int32_t ManageEvent(const TEventRef& event) override;
};
