// Labels drawn in the interface font: where a too long text is cut, the icon
// beside the text, and the click report.
#include "widgets/controls/pixmap_text_panel.h"

#include "foundation/gui_font.h"
#include "foundation/text_format.h"
#include "widgets_test_setup.h"

namespace {

class PixmapTextPanel : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    font = TImageFont::Load("incbin::data/fonts/verdana.ttf", 13, IMAGEFONT_SMOOTH);
    ASSERT_TRUE(font);
  }
  // The cut spelled out from the glyph advances.
  std::string TwinFit(const std::string& text, int32_t width) {
    int32_t sum = 0;
    std::vector<uint32_t> cps = Utf8ToCodePoints(text);
    for (size_t i = 0; i < cps.size(); i++) {
      int index = font->CharToGlyph(cps[i]);
      if (index < 0) continue;
      sum = static_cast<int32_t>(sum + font->Glyph(index)->advance);
      if (sum > width) {
        std::string cut;
        for (size_t j = 0; j + 2 <= i; j++) AppendUtf8(cut, cps[j]);
        return cut;
      }
    }
    return text;
  }
  TImageFontRef font;
};

TEST_F(PixmapTextPanel, FitTextToWidthCutsBeforeThePrecedingCharacter) {
  const std::string text = "Background layer";
  const int32_t full = ImageFontTextWidth(text, font);
  ASSERT_GT(full, 50);
  for (int32_t width = -3; width <= full + 2; width++)
    EXPECT_EQ(FitTextToWidth(text, width, font), TwinFit(text, width)) << width;
  EXPECT_EQ(FitTextToWidth(text, full, font), text);
  EXPECT_EQ(FitTextToWidth(text, full - 1, font), text.substr(0, text.size() - 2));
  EXPECT_EQ(FitTextToWidth(text, 0, font), "");  // never before the start
  EXPECT_EQ(FitTextToWidth("", 10, font), "");
  // A character without a glyph takes no space.
  EXPECT_EQ(ImageFontTextWidth("ab\xEE\x80\x80", font), ImageFontTextWidth("ab", font));
  EXPECT_GT(ImageFontHeight(font), 10);
}

TEST_F(PixmapTextPanel, LabelsShowWhatFitsAndEndCutTextsInTwoDots) {
  const std::string text = "Layer 12";
  const int32_t full = ImageFontTextWidth(text, font);
  auto fits = TPixmapTextPanel::Make(text, 0, 0, full, 18, window.get(), PANEL_ACTIVE, font);
  EXPECT_EQ(fits->text, text);
  auto tight = TPixmapTextPanel::Make(text, 0, 20, full - 1, 18, window.get(), PANEL_ACTIVE, font);
  EXPECT_EQ(tight->text, "Layer ..");
  auto none = TPixmapTextPanel::Make(text, 0, 40, 2, 18, window.get(), PANEL_ACTIVE, font);
  EXPECT_EQ(none->text, "..");
  // What is shown is the kept text rendered at the panel's size.
  tight->SetTextColor(200, 10, 20);
  TPixmapRef shown = tight->Pixmap();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->width, full - 1);
  EXPECT_EQ(shown->height, 18);
  TPixmapRef twin = RenderTextToPixmap(full - 1, 18, "Layer ..", font, 200, 10, 20);
  for (int32_t y = 0; y < 18; y++)
    for (int32_t x = 0; x < full - 1; x++) ASSERT_EQ(shown->ReadPixel(x, y), twin->ReadPixel(x, y));

  // A click reports with the label's own extra and the press goes on.
  auto marker = std::make_shared<TObject>();
  fits->extra = marker;
  SimulateMousePress(fits.get(), 1, 2, 2);
  auto events = DrainIds({EVENT_GADGET_ACTION, EVENT_MOUSE_DOWN});
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]->id, EVENT_GADGET_ACTION);
  EXPECT_EQ(events[0]->source, fits);
  EXPECT_EQ(events[0]->extra, marker);
  EXPECT_EQ(events[1]->id, EVENT_MOUSE_DOWN);
}

TEST_F(PixmapTextPanel, TheIconTakesItsWidthAndTheTextColour) {
  TPixmapRef icon = TPixmap::Create(12, 12, PF_RGBA8888);
  icon->ClearPixels(0x80FFFFFFu);
  const std::string text = "Clipped layer name";
  auto label = TPixmapTextPanelWithExtraPixmap::Make(text, 0, 0, 60, 18, window.get(), PANEL_PLAIN,
                                                     font, icon, 0, 0, 0);
  EXPECT_EQ(label->widthForText, 60);
  EXPECT_EQ(label->text, FitTextToWidth(text, 60, font) + "..");
  label->SetUseExtraPixmap(1);
  EXPECT_EQ(label->widthForText, 60);  // only at the next text or colour
  label->SetText(text);
  EXPECT_EQ(label->widthForText, 48);
  EXPECT_EQ(label->text, FitTextToWidth(text, 48, font) + "..");
  label->SetTextColor(10, 20, 30);
  EXPECT_EQ(icon->ReadPixel(3, 3), 0x801E140Au);  // recoloured in place, alpha kept
  TPixmapRef shown = label->Pixmap();
  ASSERT_EQ(shown->width, 60);
  EXPECT_EQ(shown->ReadPixel(0, 0), 0u);                     // above the icon
  EXPECT_EQ(shown->ReadPixel(0, 18 - 12 - 1), 0x801E140Au);  // the icon's top-left
  EXPECT_EQ(shown->ReadPixel(11, 16), 0x801E140Au);
  EXPECT_EQ(shown->ReadPixel(5, 17), 0u);  // one row left free under it
  // The text pasted right of the icon: where it has ink, its own pixels.
  for (int32_t y = 0; y < 18; y++)
    for (int32_t x = 12; x < 60; x++) {
      const uint32_t ink = label->TextPixmap->ReadPixel(x - 12, y);
      ASSERT_EQ(shown->ReadPixel(x, y), ink >> 24 ? ink : 0u) << x << "," << y;
    }

  auto narrow = TPixmapTextPanelWithExtraPixmap::Make("", 0, 20, 25, 18, window.get(), PANEL_PLAIN,
                                                      font, icon, 0, 0, 0);
  narrow->SetUseExtraPixmap(1);
  narrow->SetText(text);
  EXPECT_EQ(narrow->widthForText, 20);  // never below 20
}

}  // namespace
