#include "panels/dialogs/about_dialog.h"

std::shared_ptr<TGGabout> GGabout;

std::shared_ptr<TGGabout> TGGabout::Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                         TGadget* parent) {
  return MakeFillingGroup<TGGabout>(x, y, width, height, parent);
}
