#include "tools/panel_composite.h"

TPixmapRef PanelCompositePixmap(TSuperPanel*, TPixmapBuffer*, int32_t&, int32_t&, int32_t) {
  return nullptr;
}

int32_t PanelCompositePixel(TSuperPanel*, int32_t, int32_t, bool) {
  return -1;
}
