// Labels whose text the program draws itself in an image font (the interface
// font GuiFont) into a pixmap shown on a panel, so that names in the Elements
// tree and the swatch lists look the same everywhere and take a colour per
// row. A text too wide for the panel is cut and ends in "..". A click reports
// a gadget action with the label's own extra (a tree row's TgtEvent).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/image_font.h"
#include "widgets/base/own_widget.h"

class TPixmapTextPanel : public TOwnWidget {
 public:
  TGadgetRef Panel;
  std::string text;  // as shown, after cutting
  TImageFontRef font;
  int32_t R = 0, G = 0, B = 0;

  static std::shared_ptr<TPixmapTextPanel> Make(const std::string& text, int32_t x, int32_t y,
                                                int32_t w, int32_t h, TGadget* group, int32_t style,
                                                const TImageFontRef& font);
  virtual void SetText(const std::string& newText);
  virtual void SetTextColor(int32_t r, int32_t g, int32_t b);

 protected:
  TEventRef OnEvent(const TEventRef& event) override;
  void MakePanel(int32_t x, int32_t y, int32_t w, int32_t h, TGadget* group, int32_t style,
                 const TImageFontRef& textFont);
  // The text, cut with ".." when it is wider than `width`.
  std::string CutText(const std::string& newText, int32_t width) const;
};

class TPixmapTextPanelWithExtraPixmap : public TPixmapTextPanel {
 public:
  TPixmapRef ExtraPixmap;  // RGBA icon, shared with the owner, tinted in the text colour
  int32_t useExtraPixmap = 0;
  int32_t widthForText = 0;
  TPixmapRef TextPixmap;

  static std::shared_ptr<TPixmapTextPanelWithExtraPixmap> Make(const std::string& text, int32_t x,
                                                               int32_t y, int32_t w, int32_t h,
                                                               TGadget* group, int32_t style,
                                                               const TImageFontRef& font,
                                                               const TPixmapRef& extraPixmap,
                                                               int32_t r, int32_t g, int32_t b);
  // Takes effect at the next SetText or SetTextColor.
  void SetUseExtraPixmap(int32_t flag);
  void SetText(const std::string& newText) override;
  void SetTextColor(int32_t r, int32_t g, int32_t b) override;
  // The text at the panel's height, with the recoloured icon at its left
  // when the icon is on.
  TPixmapRef MakePixmap();
};
