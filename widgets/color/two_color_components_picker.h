// TTwoColorComponentsPicker: a square gradient over two colour components
// (saturation x brightness, hue x saturation or hue x brightness) with a ring
// marker; clicking or dragging sets both and reports.
#pragma once

#include <cstdint>
#include <memory>

#include "widgets/base/own_widget.h"

class TTwoColorComponentsPicker : public TOwnWidget {
 public:
  // The components across and down.
  enum : int32_t { SATURATION_BRIGHTNESS = 0, HUE_SATURATION = 1, HUE_BRIGHTNESS = 2 };

  TGadgetRef Panel;
  TGadgetRef ActiveArea;
  TGadgetRef ColorBox;
  TGadgetRef ColorBoxFrame;
  int32_t xActiveStart = 0, xActiveEnd = 0;
  int32_t yActiveStart = 0, yActiveEnd = 0;
  TGadgetRef MarkerButton;  // over the frame, centred on the values' point
  int32_t mousePressed = 0;
  TPixmapRef Pixmap;
  int32_t valueX = 0, valueY = 0;
  float fValueX = 100, fValueY = 100;
  int32_t kind = SATURATION_BRIGHTNESS;
  // The axis grows right to left / bottom to top.
  int32_t reverseX = 0, reverseY = 1;

  static std::shared_ptr<TTwoColorComponentsPicker> Make(int32_t x, int32_t y, int32_t w, int32_t h,
                                                         TGadget* group, int32_t kind,
                                                         const TObjectRef& owner,
                                                         const TPixmapRef& markerPixmap);
  // Emits nothing.
  void SetComponentsValues(int32_t x, int32_t y);
  void SetMarkerPosition();
  void UpdateColorBox();

 protected:
  TEventRef OnEvent(const TEventRef& event) override;

 private:
  void PickAt(int32_t x, int32_t y);
};
using TTwoColorComponentsPickerRef = std::shared_ptr<TTwoColorComponentsPicker>;

TTwoColorComponentsPickerRef CreateTwoColorComponentsPicker(int32_t x, int32_t y, int32_t w,
                                                            int32_t h, TGadget* group, int32_t kind,
                                                            const TObjectRef& owner,
                                                            const TPixmapRef& markerPixmap);
