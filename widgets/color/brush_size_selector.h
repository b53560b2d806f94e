// TBrushSizeSelector: the brush-size control of the brush and spline option
// panels: four step buttons (-5, -1, +1, +5), a dab preview, a text field
// and a trackbar. A user change sets `size`, reports, and only then clamps
// the size to sizeMin..sizeMax and shows it; the owner reads `size` when it
// handles the (queued) report, so it sees the clamped value.
#pragma once

#include <cstdint>
#include <memory>

#include "brushes/tool_settings.h"
#include "widgets/base/own_widget.h"
#include "widgets/controls/image_button.h"
#include "widgets/controls/text_field_b.h"

class TBrushSizeSelector : public TOwnWidget {
 public:
  TGadgetRef Panel;                        // 136 x 90
  std::shared_ptr<TImageButton> IBleftB;   // "Decrease 5 Pixels."
  std::shared_ptr<TImageButton> IBleftA;   // "Decrease 1 Pixel."
  TGadgetRef DabPixmapPanel;               // 40 x 40 dab preview
  std::shared_ptr<TImageButton> IBrightA;  // "Increase 1 Pixel."
  std::shared_ptr<TImageButton> IBrightB;  // "Increase 5 Pixels."
  TTextFieldBRef TFdabSize;
  TGadgetRef Slider;  // trackbar sizeMin..sizeMax
  int32_t pixmapMaxSize = 36;
  int32_t size = 10;
  int32_t sizeMin = 1, sizeMax = 500;

  static std::shared_ptr<TBrushSizeSelector> Make(int32_t x, int32_t y, TGadget* group,
                                                  const TIconPixmapsRef& iconsDecrease1,
                                                  const TIconPixmapsRef& iconsDecrease5,
                                                  const TIconPixmapsRef& iconsIncrease1,
                                                  const TIconPixmapsRef& iconsIncrease5,
                                                  int32_t sizeMax, const TObjectRef& owner);
  // Shows s as it is (no clamp). Emits nothing.
  void SetSize(int32_t s);
  // The tool's dab preview at the thumbnail size.
  void SetDabPixmap(TSuperBrushTool& tool);

 protected:
  TEventRef OnEvent(const TEventRef& event) override;

 private:
  void ClampAndShow();
};
using TBrushSizeSelectorRef = std::shared_ptr<TBrushSizeSelector>;
