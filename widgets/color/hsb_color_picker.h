// THSBColorPicker: three component strips stacked (hue, saturation,
// brightness) editing one colour; the saturation and brightness strips are
// refilled to follow the others. Reports every change the user makes.
#pragma once

#include <cstdint>
#include <memory>

#include "widgets/color/color_component_picker.h"

class THSBColorPicker : public TOwnWidget {
 public:
  TGadgetRef Panel;
  TColorComponentPickerRef HuePicker, SaturationPicker, BrightnessPicker;
  float hue = 0;         // 0..360
  float saturation = 0;  // 0..1
  float brightness = 0;  // 0..1
  int32_t red = 0, green = 0, blue = 0;

  // Strips of w x h, 5 apart; starts on red.
  static std::shared_ptr<THSBColorPicker> Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                               TGadget* group, const TObjectRef& owner,
                                               const TPixmapRef& markerPixmap, int32_t noSpinner);
  // Emit nothing. A grey keeps the hue it had.
  void SetRGB(int32_t r, int32_t g, int32_t b);
  void SetHSB(float h, float s, float v);
  void UpdateDisplay();

 protected:
  TEventRef OnEvent(const TEventRef& event) override;

 private:
  void RefillSaturation();
  void RefillBrightness();
};
using THSBColorPickerRef = std::shared_ptr<THSBColorPicker>;
