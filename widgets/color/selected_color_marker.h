// TSelectedColorMarker: the two overlapping squares of the primary and the
// secondary painting colour with a swap button (the toolbar's colour section
// and the Colors window). A click on a square activates that colour (the
// owner then opens the colour editing for it); the swap button exchanges the
// two colour objects.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/color.h"
#include "widgets/base/own_widget.h"

class TSelectedColorMarker : public TOwnWidget {
 public:
  TGadgetRef Panel;
  TGadgetRef MainArea;  // the two squares
  TGadgetRef Bswap;
  TColorRef ActivatedColor;  // PrimaryColor or SecondaryColor, as last clicked
  int32_t wColorRectangle = 0, hColorRectangle = 0;

  static std::shared_ptr<TSelectedColorMarker> Make(int32_t x, int32_t y, int32_t wColorRectangle,
                                                    int32_t hColorRectangle, TGadget* group,
                                                    const TPixmapRef& swapPixmap,
                                                    const TObjectRef& owner);
  // Draws both squares from the painting colours.
  void Update();
  TPixmapRef MakeMainAreaPixmap() const;

 protected:
  TEventRef OnEvent(const TEventRef& event) override;
};
using TSelectedColorMarkerRef = std::shared_ptr<TSelectedColorMarker>;
