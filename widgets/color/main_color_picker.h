// TMainColorPicker: the content of the shared modal "Color Picker" window that
// every colour button opens. It edits a colour object in place while the user
// works (the opener shows the new colour live) and restores it on "CANCEL" or
// when the window is closed. It is no group: the main loop recognises its
// reports ("OK", "CANCEL") by their source and returns the window state to
// the dialog that opened it.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/color.h"
#include "widgets/base/own_widget.h"
#include "widgets/color/hsb_color_picker.h"
#include "widgets/color/two_color_components_picker.h"
#include "widgets/controls/image_button.h"
#include "widgets/controls/spinner.h"

class TMainColorPicker : public TOwnWidget {
 public:
  TGadgetRef Panel;
  TTwoColorComponentsPickerRef SaturationBrightnessPicker, HueSaturationPicker,
      HueBrightnessPicker;                                   // one shown at a time
  TGadgetRef HueButton, SaturationButton, BrightnessButton;  // "H", "S", "B"
  THSBColorPickerRef HSBpicker;
  TSpinnerRef RedSpinner, GreenSpinner, BlueSpinner;
  TGadgetRef PanelColor;         // the new colour
  TGadgetRef PanelCurrentColor;  // the colour when the picker was opened
  std::shared_ptr<TSimpleImageButton> BcolorBlack, BcolorTransparent;
  TGadgetRef OkButton, CancelButton;
  // The colour when opened.
  int32_t redCurrent = 0, greenCurrent = 0, blueCurrent = 0;
  float hueCurrent = 0, saturationCurrent = 0, brightnessCurrent = 0, alphaCurrent = 1;
  // The colour being edited.
  int32_t red = 0, green = 0, blue = 0;
  float hue = 0, saturation = 0, brightness = 0, alpha = 1;
  // Edited in place; may be null (then never written).
  TColorRef Color;
  // 0 saturation x brightness ("H" chosen), 1 hue x saturation ("S"), 2 hue
  // x brightness ("B").
  int32_t twoColorPickerMode = 0;

  static std::shared_ptr<TMainColorPicker> Make(TGadget* window, const TObjectRef& owner,
                                                const TPixmapRef& markerStrip,
                                                const TPixmapRef& markerArea);
  // Starts editing the colour object (the opener then records itself as
  // ColorPickerOwner and switches to the COLOR_PICKER state).
  void InitByColorObject(const TColorRef& color);
  void Init(int32_t r, int32_t g, int32_t b);
  void UpdateHSBpicker();
  void UpdateTwoColorComponenets();
  void UpdateRGBspinners();
  // The new colour's preview; with both = 1 also the opening colour's.
  void UpdateColorPanels(int32_t both);

 protected:
  TEventRef OnEvent(const TEventRef& event) override;

 private:
  TTwoColorComponentsPickerRef ShownSquare() const;
  // Every edit but "Transparent" makes the colour opaque and writes it.
  void EditDone();
  void WriteColor();
  void RestoreCurrent();
  void SetMode(int32_t mode);
};
using TMainColorPickerRef = std::shared_ptr<TMainColorPicker>;

// The picker of the "Color Picker" window; made by the shell.
extern TMainColorPickerRef MainColorPicker;
