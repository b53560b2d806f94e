#include "widgets/toolbar/toolbar.h"

std::shared_ptr<TGGToolbar> GGToolbar;

std::shared_ptr<TGGToolbar> TGGToolbar::Make(int32_t x, int32_t y, int32_t width, int32_t height,
                                             TGadget* parent) {
  auto toolbar = std::make_shared<TGGToolbar>();
  toolbar->Group = CreatePanel(x, y, width, height, parent, PANEL_ACTIVE);
  AnchorLeftRightTop(toolbar->Group.get());
  toolbar->Group->Hide();
  toolbar->h = height;
  return toolbar;
}
