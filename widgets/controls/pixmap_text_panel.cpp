/*
 * Draws label text into a pixmap and shows it on a panel, alone or with a tinted icon at its left.
 * SetText cuts the text to the available width and renders it; SetTextColor renders that kept text
 * again in a new colour. MakePanel has to supply the panel and font before the first SetText.
 */
#include "widgets/controls/pixmap_text_panel.h"

#include <algorithm>

#include "foundation/gui_font.h"
#include "widgets/base/paste_pixmap.h"

void TPixmapTextPanel::MakePanel(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* group,
                                 int32_t style, const TImageFontRef& textFont) {
  Panel = CreatePanel(x, y, w, h, group, style);
  SetProxy(Panel);
  font = textFont;
}

std::shared_ptr<TPixmapTextPanel> TPixmapTextPanel::Make(const std::string& text, int32_t x,
                                                         int32_t y, int32_t w, int32_t h,
                                                         TGadget* group, int32_t style,
                                                         const TImageFontRef& font) {
  auto label = std::make_shared<TPixmapTextPanel>();
  label->MakePanel(x, y, w, h, group, style, font);
  label->SetText(text);
  label->RegisterHook();
  return label;
}

// SetText keeps only this result, so a label that gets wider needs the whole name again to show
// more of it.
std::string TPixmapTextPanel::CutText(const std::string& newText, int32_t width) const {
  if (ImageFontTextWidth(newText, font) <= width) return newText;
  return FitTextToWidth(newText, width, font) + "..";
}

void TPixmapTextPanel::SetText(const std::string& newText) {
  text = CutText(newText, Panel->Width());
  Panel->SetPixmap(RenderTextToPixmap(Panel->Width(), Panel->Height(), text, font, R, G, B));
}

void TPixmapTextPanel::SetTextColor(int32_t r, int32_t g, int32_t b) {
  R = r, G = g, B = b;
  Panel->SetPixmap(RenderTextToPixmap(Panel->Width(), Panel->Height(), text, font, R, G, B));
}

TEventRef TPixmapTextPanel::OnEvent(const TEventRef& event) {
  if (FromSelf(event) && event->id == EVENT_MOUSE_DOWN) Report(0, extra);
  return event;
}

std::shared_ptr<TPixmapTextPanelWithExtraPixmap> TPixmapTextPanelWithExtraPixmap::Make(
    const std::string& text, int32_t x, int32_t y, int32_t w, int32_t h, TGadget* group,
    int32_t style, const TImageFontRef& font, const TPixmapRef& extraPixmap, int32_t r, int32_t g,
    int32_t b) {
  auto label = std::make_shared<TPixmapTextPanelWithExtraPixmap>();
  label->MakePanel(x, y, w, h, group, style, font);
  label->ExtraPixmap = extraPixmap;
  // Colours go in before SetText, which renders at once; otherwise the first picture would be in
  // the default black.
  label->R = r, label->G = g, label->B = b;
  label->SetText(text);
  label->RegisterHook();
  return label;
}

void TPixmapTextPanelWithExtraPixmap::SetUseExtraPixmap(int32_t flag) {
  useExtraPixmap = flag;
}

// The icon's width comes off the panel's, but at least 20 pixels stay for the text: with a 16 wide
// icon a panel of 100 leaves 84, and one of 30 leaves 20 instead of 14. MakePixmap reads this
// width, so SetText must run before SetTextColor.
void TPixmapTextPanelWithExtraPixmap::SetText(const std::string& newText) {
  widthForText = Panel->Width();
  if (useExtraPixmap == 1 && ExtraPixmap)
    widthForText = std::max(20, widthForText - ExtraPixmap->width);
  text = CutText(newText, widthForText);
  Panel->SetPixmap(MakePixmap());
}

void TPixmapTextPanelWithExtraPixmap::SetTextColor(int32_t r, int32_t g, int32_t b) {
  R = r, G = g, B = b;
  Panel->SetPixmap(MakePixmap());
}

TPixmapRef TPixmapTextPanelWithExtraPixmap::MakePixmap() {
  const int32_t w = Panel->Width(), h = Panel->Height();
  TextPixmap = RenderTextToPixmap(widthForText, h, text, font, R, G, B);
  // The tinting writes the first three bytes of each pixel, so an icon in another format is left
  // out. It is repeated before every paste because another label sharing the icon may have left
  // its own colour there.
  if (useExtraPixmap != 1 || !ExtraPixmap || ExtraPixmap->format != PF_RGBA8888) return TextPixmap;
  // The shared icon takes the text colour in place; its alpha stays.
  for (int32_t y = 0; y < ExtraPixmap->height; y++)
    for (int32_t x = 0; x < ExtraPixmap->width; x++) {
      uint8_t* p = ExtraPixmap->PixelPtr(x, y);
      p[0] = static_cast<uint8_t>(R), p[1] = static_cast<uint8_t>(G),
      p[2] = static_cast<uint8_t>(B);
    }
  TPixmapRef pixmap = TPixmap::Create(std::max(w, 1), std::max(h, 1), PF_RGBA8888);
  if (!pixmap->pixels) return TextPixmap;
  pixmap->ClearPixels(0);
  // The icon sits one pixel above the bottom: height 20 and icon 16 give y 3. An icon taller than
  // the panel starts at 0.
  PastePixmap(pixmap, ExtraPixmap, 0, std::max(0, h - ExtraPixmap->height - 1));
  PastePixmap(pixmap, TextPixmap, ExtraPixmap->width, 0);
  return pixmap;
}
