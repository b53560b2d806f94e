#include "widgets/toolboxes/bitmap_layer_toolbox.h"

std::shared_ptr<TGGbitmapLayer> GGbitmapLayer;

std::shared_ptr<TGGbitmapLayer> TGGbitmapLayer::Make(int32_t x, int32_t y, int32_t width,
                                                     int32_t height, TGadget* parent) {
  auto toolbox = MakeFillingGroup<TGGbitmapLayer>(x, y, width, height, parent);
  toolbox->Group->Hide();
  return toolbox;
}
