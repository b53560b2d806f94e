// The "Grid" dialog: the cell size of the board's grid in the chosen unit,
// its colour and opacity. Every change applies at once; Ok closes it.
// Made by the application object as the content of its window; the
// window-state manager opens it (GRID_SETUP).
#pragma once

#include <cstdint>
#include <memory>

#include "widgets/base/gadgets_group.h"
#include "widgets/controls/image_button.h"

class TGGgridSetup : public TGadgetsGroup {
 public:
  TGadgetRef TFcellWidth, TFcellHeight;
  std::shared_ptr<TSimpleImageButton> Bcolor;
  TGadgetRef OpacitySlider;  // 5 .. 100: the grid colour's alpha in percent
  TGadgetRef CBunits;        // "pixel", "cm", "inch"
  TGadgetRef Bok;

  static std::shared_ptr<TGGgridSetup> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                            TGadget* parent);
  int32_t UpdateGadgets() override;
  int32_t ManageEvent(const TEventRef& event) override;

 private:
  // The opacity while the colour picker is open: the picker makes what it
  // edits opaque, and the grid keeps its own opacity.
  float alphaBeforePicker = -1;
  void ShowCellSize();
  void ShowColor();
};

extern std::shared_ptr<TGGgridSetup> GGgridSetup;
