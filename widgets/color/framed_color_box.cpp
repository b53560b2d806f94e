/*
 * Nests a colour box two pixels inside a disabled frame panel and fills both from one gradient,
 * which has to be the box's size for the frame pixmap, 4 larger each way, to match its panel.
 */
#include "widgets/color/framed_color_box.h"

#include "widgets/color/color_gradients.h"

void MakeFramedColorBox(TGadget* area, int32_t x, int32_t y, int32_t w, int32_t h,
                        TGadgetRef& frame, TGadgetRef& box) {
  frame = CreatePanel(x, y, w, h, area);
  frame->Disable();
  box = CreatePanel(2, 2, w - 4, h - 4, frame.get());
}

void ShowFramedGradient(const TGadgetRef& frame, const TGadgetRef& box,
                        const TPixmapRef& gradient) {
  frame->SetPixmap(MakeFramePixmap(gradient));
  box->SetPixmap(gradient);
}
