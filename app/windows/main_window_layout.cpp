/*
 * Works out start rectangles by arithmetic alone, touching no window and keeping no state. Colors
 * goes to the client area's left edge, Elements and Tools share a column at its right edge, and
 * Presets stands just left of Elements. SideWindowDefaultsOnScreen reckons all four, Elements
 * first because Tools derives from it, then shifts them onto the screen areas.
 */
#include "app/windows/main_window_layout.h"

#include <algorithm>

// A 1920 x 1080 desktop gives 1536 x 864 at (192, 108).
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

// Subtracting, not taking 40 %, leaves no gap after truncation: a canvas 1001 high gives Elements
// 600 and Tools 401.
TWindowPlace ToolsWindowDefault(const TWindowPlace& elements, int32_t canvasHeight) {
  return {elements.x, elements.y + elements.h, elements.w, canvasHeight - elements.h};
}

TSideWindowDefaults SideWindowDefaultsOnScreen(const TScreenRect& client, int32_t canvasHeight,
                                               const std::vector<TScreenRect>& areas) {
  const TWindowPlace elements = ElementsWindowDefault(client.x, client.y, client.w, canvasHeight);
  TSideWindowDefaults places{ColorsWindowDefault(client.x, client.y),
                             PresetsWindowDefault(client.x, client.y, client.w, canvasHeight),
                             elements, ToolsWindowDefault(elements, canvasHeight)};
  const TScreenRect colors = FitShapeOnScreens(
      {places.colors.x, places.colors.y, places.colors.w, places.colors.h}, areas);
  places.colors = {colors.x, colors.y, colors.w, colors.h};
  const TWindowPlace& presets = places.presets;
  const TWindowPlace& tools = places.tools;
  // The box around all three windows; tools.x and tools.w stand for Elements too, which has the
  // same column.
  const int32_t left = std::min(presets.x, tools.x);
  const int32_t top = std::min(presets.y, elements.y);
  const int32_t right = std::max(presets.x + presets.w, tools.x + tools.w);
  const int32_t bottom = std::max(presets.y + presets.h, tools.y + tools.h);
  const TScreenRect all{left, top, right - left, bottom - top};
  const TScreenRect fitted = FitShapeOnScreens(all, areas);
  // Only the shift is applied, so the three keep their sizes and still adjoin.
  for (TWindowPlace* place : {&places.presets, &places.elements, &places.tools}) {
    place->x += fitted.x - all.x;
    place->y += fitted.y - all.y;
  }
  return places;
}
