#include "tools/panel_composite.h"

#include "document/picture_panel.h"
#include "document/saved_bitmap.h"

TPixmapRef PanelCompositePixmap(TSuperPanel* panel, TPixmapBuffer* buffer, int32_t& x, int32_t& y,
                                int32_t flags) {
  auto* picture = dynamic_cast<TPicturePanel*>(panel);
  if (!picture) return nullptr;
  return picture->MakePixmapFromCompositeTiles(TBitmapTarget{buffer, nullptr}, x, y, flags);
}

int32_t PanelCompositePixel(TSuperPanel* panel, int32_t x, int32_t y, bool activePanel) {
  auto* picture = dynamic_cast<TPicturePanel*>(panel);
  return picture ? picture->GetPixelRGBA(x, y, activePanel ? 1 : 0) : -1;
}
