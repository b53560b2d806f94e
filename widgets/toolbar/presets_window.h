// TBrushPresetsList: the content of the Presets window, made by the
// application object. One row per brush preset and one per eraser preset,
// in two scroll panels at the same place: a picture of the preset's dab and
// a push-like radio with its name. Only the list of the active tool shows;
// clicking a row makes that very preset object the current brush (or
// eraser) and the active tool, as the toolbox's presets combo does.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brushes/tool_settings.h"
#include "widgets/base/gadgets_group.h"

class TBrushPresetsList : public TGadgetsGroup {
 public:
  TGadgetRef BrushToolsScrollPanel, EraserToolsScrollPanel;
  int32_t wSlot = 0;
  int32_t hSlot = 24;
  // Row i: its button and its picture panel, whose extra holds the preset.
  std::vector<TGadgetRef> BrushToolsButtons, BrushToolsPixmapPanels;
  std::vector<TGadgetRef> EraserToolsButtons, EraserToolsPixmapPanels;

  static std::shared_ptr<TBrushPresetsList> Make(int32_t x, int32_t y, int32_t width,
                                                 int32_t height, TGadget* parent);
  // Rebuilds both lists from BrushPresets and EraserPresets: run once every
  // panel exists and after presets were added, renamed, reordered or deleted.
  int32_t Init();
  // A row for a brush or an eraser preset; other tools add nothing.
  int32_t AddBrushTool(const TSuperBrushToolRef& tool);
  // Shows the list of the active tool (when it is the current brush or
  // eraser) with the current preset's row pressed; any other tool leaves
  // the window as it is.
  int32_t UpdateGadgets() override;
  int32_t ManageEvent(const TEventRef& event) override;

 private:
  void ClearRows(std::vector<TGadgetRef>& buttons, std::vector<TGadgetRef>& pictures);
};

extern std::shared_ptr<TBrushPresetsList> GGbrushPresetsList;
