// TColorComponentPicker: one horizontal gradient strip (hue, saturation or
// brightness) with a triangle marker under it and, unless told otherwise, a
// 50-pixel spinner at its right. Clicking or dragging along the strip, or
// committing a number in the spinner, sets the component and reports.
#pragma once

#include <cstdint>
#include <memory>

#include "widgets/base/own_widget.h"
#include "widgets/controls/spinner.h"

class TColorComponentPicker : public TOwnWidget {
 public:
  enum : int32_t { HUE = 0, SATURATION = 1, BRIGHTNESS = 2 };

  TGadgetRef Panel;
  TGadgetRef ActiveArea;     // receives the mouse
  TGadgetRef ColorBoxFrame;  // disabled: clicks reach the active area
  TGadgetRef ColorBox;       // the gradient
  int32_t xActiveStart = 0;  // half the marker width
  int32_t xActiveEnd = 0;    // the area's width minus half the marker width
  TGadgetRef MarkerButton;   // disabled, under the strip
  int32_t mousePressed = 0;
  TPixmapRef Pixmap;    // the gradient, the colour box's size
  TSpinnerRef Spinner;  // or null
  int32_t value = 0;    // in picker units
  float fValue = 0;     // 360 for hue, 100 otherwise
  int32_t kind = HUE;

  static std::shared_ptr<TColorComponentPicker> Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                                     TGadget* group, int32_t kind,
                                                     const TObjectRef& owner,
                                                     const TPixmapRef& markerPixmap,
                                                     int32_t noSpinner);
  // Emits nothing.
  void SetComponentValue(int32_t v);
  void SetMarkerPosition();
  // Shows Pixmap again after the owner refilled it.
  void UpdateColorBox();

 protected:
  TEventRef OnEvent(const TEventRef& event) override;

 private:
  void PickAt(int32_t x);
  int32_t BoxWidth() const { return xActiveEnd - xActiveStart; }
};
using TColorComponentPickerRef = std::shared_ptr<TColorComponentPicker>;

TColorComponentPickerRef CreateColorComponentPicker(int32_t x, int32_t y, int32_t w, int32_t h,
                                                    TGadget* group, int32_t kind,
                                                    const TObjectRef& owner,
                                                    const TPixmapRef& markerPixmap,
                                                    int32_t noSpinner);
