#include "widgets/gui_font.h"

std::shared_ptr<TGuiFont> GuiFont = std::make_shared<TGuiFont>();
int32_t GuiFontHeight = 11;

TPixmapRef RenderTextToPixmap(const std::string& text, const std::shared_ptr<TGuiFont>& font, uint32_t) {
  TGuiFont fallback;
  const TGuiFont& f = font ? *font : fallback;
  int32_t width = std::max<int32_t>(1, f.advance * static_cast<int32_t>(text.size()));
  TPixmapRef pixmap = TPixmap::Create(width, f.height, PF_RGBA8888);
  if (pixmap->pixels) pixmap->ClearPixels(0);
  return pixmap;
}
