// TGGcolors: the content of the Colors window, made by the application
// object. The painting colour comes from the hue/saturation/brightness
// strips, the "Black" and "Transparent" buttons, the colour marker (which
// opens the colour picker) or the swatch grid. The grid keeps two swatch
// sets: the first block those of the "dynamic" set (recently kept colours,
// saved back at quit), the second those of the set chosen in the combo box.
// The lower half, from the fold button down, can be folded away; the
// window's height follows.
#pragma once

#include <cstdint>
#include <memory>

#include "widgets/base/gadgets_group.h"
#include "widgets/color/hsb_color_picker.h"
#include "widgets/color/selected_color_marker.h"
#include "widgets/color/swatches_group.h"
#include "widgets/controls/image_button.h"

// Whether the Colors window shows its swatches (1) or is folded (0); kept
// in "current.txt" as "show colors swatches".
extern int32_t ShowColorsSwatches;

class TGGcolors : public TGadgetsGroup {
 public:
  // Content heights with the swatches folded and shown.
  static constexpr int32_t hNoSwatches = 149;
  static constexpr int32_t hWithSwatches = 775;

  THSBColorPickerRef HSBColorPicker;
  std::shared_ptr<TSimpleImageButton> PcolorBlack, PcolorTransparent, PshowSwatches;
  TSelectedColorMarkerRef SelectedColorMarker;
  TSwatchesGroupRef SwatchesGroup;
  std::shared_ptr<TImageButton> IBsaveColor, IBswapColor;
  std::shared_ptr<TImageButton> IBactive;  // the pressed mode button, or null
  TGadgetRef CBswatchesSets;
  TSwatchRef SelectedSwatch;  // marked as selected
  TSwatchRef StoredSwatch;    // in Swap mode, the first swatch clicked

  // Fills the window's client area from (x, y) and fixes the window's
  // height range to the two content heights, its width to the one it has.
  static std::shared_ptr<TGGcolors> Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                         TGadget* window);
  int32_t ManageEvent(const TEventRef& event) override;
  int32_t UpdateGadgets() override;
  // Leaves both modes and clears the selection marks.
  int32_t Reset();

  // The grid's first block from the "dynamic" set, the second from the
  // current set (start-up).
  void FillSwatches();
  // The first block back into the "dynamic" set, which is saved (quit).
  void SaveDynamicSwatches();

 private:
  TGadget* window = nullptr;

  void ShowFoldState();
  void ClickSwatch(const TSwatchRef& swatch);
  void SetMode(const std::shared_ptr<TImageButton>& button);
};

extern std::shared_ptr<TGGcolors> GGcolors;
