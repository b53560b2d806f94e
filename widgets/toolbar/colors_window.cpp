#include "widgets/toolbar/colors_window.h"

std::shared_ptr<TGGcolors> GGcolors;

std::shared_ptr<TGGcolors> TGGcolors::Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                           TGadget* parent) {
  return MakeFillingGroup<TGGcolors>(x, y, width, height, parent);
}
