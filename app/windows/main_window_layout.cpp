#include "app/windows/main_window_layout.h"

TWindowPlace MainWindowPlace(int32_t desktopWidth, int32_t desktopHeight) {
  const int32_t w = static_cast<int32_t>(desktopWidth * 0.8f);
  const int32_t h = static_cast<int32_t>(desktopHeight * 0.8f);
  return {(desktopWidth - w) / 2, (desktopHeight - h) / 2, w, h};
}

TWindowPlace ColorsWindowDefault(int32_t x, int32_t y) {
  return {x, y + 2 * ToolbarHeight, 130, 600};
}

TWindowPlace PresetsWindowDefault(int32_t x, int32_t y, int32_t clientWidth, int32_t canvasHeight) {
  return {x + clientWidth - SideWindowWidth - 160, y + ToolbarHeight, 160,
          static_cast<int32_t>(canvasHeight * 0.4)};
}

TWindowPlace ElementsWindowDefault(int32_t x, int32_t y, int32_t clientWidth,
                                   int32_t canvasHeight) {
  return {x + clientWidth - SideWindowWidth, y + ToolbarHeight, SideWindowWidth,
          static_cast<int32_t>(canvasHeight * 0.6)};
}

TWindowPlace ToolsWindowDefault(const TWindowPlace& elements, int32_t canvasHeight) {
  return {elements.x, elements.y + elements.h, elements.w, canvasHeight - elements.h};
}
