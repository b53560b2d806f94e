#include "panels/dialogs/grid_setup.h"

std::shared_ptr<TGGgridSetup> GGgridSetup;

std::shared_ptr<TGGgridSetup> TGGgridSetup::Make(int32_t x, int32_t y, int32_t width,
                                                 int32_t height, TGadget* parent) {
  return MakeFillingGroup<TGGgridSetup>(x, y, width, height, parent);
}
