// The colour picker window: live edits of the colour object, CANCEL and the
// close box putting back exactly what was there, "Black" keeping the hue, the
// H/S/B switch changing nothing, and its reports.
#include "widgets/color/main_color_picker.h"

#include "raster/color_conversions.h"
#include "widgets/base/interface_images.h"
#include "widgets_test_setup.h"

namespace {

class MainPicker : public WidgetTest {
 protected:
  void SetUp() override {
    // The base comes first, because it provides the window and the owner used below.
    WidgetTest::SetUp();
    pickerWindow = CreateWindow("Color Picker", 0, 0, 415, 200, window.get(),
                                WINDOW_TITLEBAR | WINDOW_TOOL | WINDOW_CLIENTCOORDS);
    picker = TMainColorPicker::Make(pickerWindow.get(), nullptr,
                                    LoadInterfacePixmap("i_color_marker.png"),
                                    LoadInterfacePixmap("i_color_markerB.png"));
    picker->extra = owner;  // so its reports are seen
    ProcessToolkitEvents();
    // Events from building the window and the picker are thrown away, so each test starts with an
    // empty queue.
    FlushEvents();
  }
  void TearDown() override {
    // The picker is let go while the base fixture is still set up.
    picker.reset();
    WidgetTest::TearDown();
  }
  // Setting the text stands for typing, and the simulated loss of focus makes the spinner take the
  // value. Pump then lets the picker react to it.
  void Type(const TSpinnerRef& spinner, const std::string& text) {
    spinner->textfield->SetText(text);
    SimulateFocusOut(spinner->textfield.get());
    Pump();
  }
  // Reads the spinners and not the colour object, so a test can check that both agree.
  std::array<int32_t, 3> Shown() const {
    return {int32_t(SpinnerValue(picker->RedSpinner)), int32_t(SpinnerValue(picker->GreenSpinner)),
            int32_t(SpinnerValue(picker->BlueSpinner))};
  }
  TGadgetRef pickerWindow;
  TMainColorPickerRef picker;
};

TEST_F(MainPicker, LaidOutAsTheWindowWants) {
  EXPECT_EQ(picker->Panel->X(), 10);
  // The window is 415 wide, with a margin of 10 on both sides: 415 - 20 = 395.
  EXPECT_EQ(picker->Panel->Width(), 395);
  EXPECT_EQ(picker->Panel->Height(), 190);
  EXPECT_FALSE(picker->SaturationBrightnessPicker->Hidden());
  EXPECT_TRUE(picker->HueSaturationPicker->Hidden());
  EXPECT_TRUE(picker->HueBrightnessPicker->Hidden());
  // The picker starts in hue mode, so the square shows the other two values, saturation and
  // brightness.
  EXPECT_EQ(picker->HueButton->State(), 1);
  EXPECT_EQ(picker->HSBpicker->X(), 190);
  EXPECT_EQ(picker->HSBpicker->HuePicker->Width(), 200);
  EXPECT_EQ(picker->RedSpinner->X(), 208);
  EXPECT_EQ(picker->BlueSpinner->X(), 346);
  EXPECT_EQ(picker->CancelButton->Text(), "CANCEL");
  EXPECT_EQ(picker->CancelButton->style, BUTTON_CANCEL);
  EXPECT_EQ(picker->OkButton->X(), 220);
  EXPECT_EQ(picker->BcolorBlack->Pixmap(), PixmapColorBlack);
}

TEST_F(MainPicker, EditsAreLiveAndCancelRestoresExactly) {
  auto color = std::make_shared<TColor>(TColor::Create(255, 0, 0, 1));
  // The picker edits this very object and remembers its value at this moment for CANCEL.
  picker->InitByColorObject(color);
  EXPECT_EQ(Shown(), (std::array{255, 0, 0}));
  Type(picker->GreenSpinner, "128");
  EXPECT_EQ(color->R, 255);
  EXPECT_EQ(color->G, 128);
  EXPECT_EQ(color->B, 0);
  // The HSB strips and the square followed.
  float h = 0, s = 0, v = 0;
  // The expected values come from the same conversion the colours use, so the hue can be compared
  // exactly.
  RGBtoHSB(255, 128, 0, h, s, v);
  EXPECT_EQ(picker->HSBpicker->hue, h);
  // The square counts saturation in whole percent. For 255, 128, 0 it is 1, so the marker is at
  // 100.
  EXPECT_EQ(picker->SaturationBrightnessPicker->valueX, int32_t(s * 100));
  EXPECT_TRUE(OwnerReports().empty());  // edits report nothing
  // Dragging the hue strip.
  TGadget* hueArea = picker->HSBpicker->HuePicker->ActiveArea.get();
  // The press at x 75 selects hue 180.
  SimulateMousePress(hueArea, 1, 75, 5);
  SimulateMouseRelease(hueArea, 1, 75, 5);
  Pump();
  EXPECT_EQ(picker->hue, 180);
  EXPECT_EQ(color->R, picker->red);
  EXPECT_EQ(color->B, picker->blue);
  // Blue was 0 before the drag, and cyan needs it, so a value other than 0 shows that the drag
  // reached the colour object.
  EXPECT_NE(color->B, 0);
  SimulateClick(picker->CancelButton.get());
  Pump();
  // CANCEL goes back to the colour given to InitByColorObject, past both edits, and not just to
  // the one before the last.
  EXPECT_EQ(color->RGBA, TColor::Create(255, 0, 0, 1).RGBA);
  EXPECT_EQ(color->alpha, 1.0f);
  ASSERT_EQ(OwnerReports().size(), 1u);
  EXPECT_EQ(OwnerReports()[0]->source, picker);

  // OK writes the colour and reports.
  picker->InitByColorObject(color);
  Type(picker->BlueSpinner, "40");
  SimulateClick(picker->OkButton.get());
  Pump();
  EXPECT_EQ(color->B, 40);
  // The total includes the report from CANCEL above, so OK has added one.
  EXPECT_EQ(OwnerReports().size(), 2u);
}

TEST_F(MainPicker, TransparentColoursShowTheChessPatternAndComeBackTransparent) {
  auto color = std::make_shared<TColor>(TColor::Create(10, 20, 30, 0));
  picker->InitByColorObject(color);
  for (const TGadgetRef& preview : {picker->PanelColor, picker->PanelCurrentColor}) {
    EXPECT_EQ(preview->Pixmap()->ReadPixel(0, 0), 0xFFFFFFFFu);
    // The pattern has changed from white to light grey by column 5, so these two pixels tell it
    // from a plain fill.
    EXPECT_EQ(preview->Pixmap()->ReadPixel(5, 0), 0xFFCCCCCCu);
  }
  TGadget* square = picker->SaturationBrightnessPicker->ActiveArea.get();
  SimulateMousePress(square, 1, 100, 30);
  SimulateMouseRelease(square, 1, 100, 30);
  Pump();
  EXPECT_EQ(picker->alpha, 1);  // any control makes it opaque
  EXPECT_EQ(color->alpha, 1);
  EXPECT_EQ(color->RGBA, TColor::Create(picker->red, picker->green, picker->blue, 1).RGBA);
  // This button writes alpha 0 to the colour at once, without waiting for OK.
  SimulateMousePress(picker->BcolorTransparent.get(), 1, 5, 5);
  Pump();
  EXPECT_EQ(color->alpha, 0);
  EXPECT_EQ(picker->PanelColor->Pixmap()->ReadPixel(5, 0), 0xFFCCCCCCu);
  Type(picker->RedSpinner, "200");
  EXPECT_EQ(color->alpha, 1);
  // The close box puts the colour back without a report.
  SimulateWindowClose(pickerWindow.get());
  Pump();
  // The red, green and blue values come back together with alpha 0; a transparent colour is not
  // reduced to zeros.
  EXPECT_EQ(color->RGBA, TColor::Create(10, 20, 30, 0).RGBA);
  EXPECT_EQ(color->alpha, 0.0f);
  EXPECT_EQ(color->R, 10);
  EXPECT_TRUE(OwnerReports().empty());
}

TEST_F(MainPicker, BlackKeepsTheHueAndTheModeSwitchChangesNothing) {
  auto color = std::make_shared<TColor>(TColor::Create(0, 170, 255, 1));
  picker->InitByColorObject(color);
  const float hue = picker->hue;
  // With blue highest and red at 0, the hue is 60 * (4 - 170 / 255) = 200.
  EXPECT_NEAR(hue, 200, 0.01);
  SimulateMousePress(picker->BcolorBlack.get(), 1, 5, 5);
  Pump();
  EXPECT_EQ(Shown(), (std::array{0, 0, 0}));
  EXPECT_EQ(color->RGBA, TColor::Create(0, 0, 0, 1).RGBA);
  // Black has no hue of its own. Working it out again from 0, 0, 0 would lose the 200, so the
  // picker has to keep its old value.
  EXPECT_EQ(picker->hue, hue);
  EXPECT_EQ(picker->HSBpicker->hue, hue);
  int32_t r, g, b;
  HSBtoRGB(hue, 1, 1, r, g, b);  // the square still shows that hue at its top right
  const TPixmapRef& area = picker->SaturationBrightnessPicker->Pixmap;
  // The top right pixel stands for full saturation and brightness. It is built with red in the
  // lowest byte, to match ReadPixel.
  EXPECT_EQ(area->ReadPixel(area->width - 1, 0),
            uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | 0xFF000000u);

  // The local variable is replaced in the same statement, so the checks below look at the new
  // object.
  picker->InitByColorObject(color = std::make_shared<TColor>(TColor::Create(30, 140, 90, 1)));
  const int32_t rgba = color->RGBA;
  const std::array<int32_t, 3> shown = Shown();
  // Brightness is pressed twice, once after saturation and once after hue, and as the last press
  // it decides the mode checked below. No switch may write back a converted colour, since rounding
  // could shift it.
  for (const TGadgetRef& button : {picker->SaturationButton, picker->BrightnessButton,
                                   picker->HueButton, picker->BrightnessButton}) {
    SimulateClick(button.get());
    Pump();
    EXPECT_EQ(color->RGBA, rgba);
    EXPECT_EQ(Shown(), shown);
  }
  EXPECT_EQ(picker->twoColorPickerMode, 2);
  EXPECT_FALSE(picker->HueBrightnessPicker->Hidden());
  EXPECT_TRUE(picker->SaturationBrightnessPicker->Hidden());
  // The marker takes the hue without its fraction: 30, 140, 90 has a hue of about 152.7, so it is
  // at 152.
  EXPECT_EQ(picker->HueBrightnessPicker->valueX, int32_t(picker->hue));
  EXPECT_TRUE(OwnerReports().empty());
}

TEST_F(MainPicker, EscapeAndEnterInAFieldAndANullColour) {
  auto color = std::make_shared<TColor>(TColor::Create(1, 2, 3, 1));
  picker->InitByColorObject(color);
  // The key press below is meant for a focused field, so the window and then the field are
  // activated, and the toolkit processes that before the focus is checked.
  pickerWindow->Activate();
  picker->RedSpinner->textfield->Activate();
  ProcessToolkitEvents();
  ASSERT_TRUE(picker->RedSpinner->textfield->HasFocus());
  picker->RedSpinner->textfield->SetText("77");
  // Return makes the field take its value without losing the focus, unlike the Type helper.
  SimulateKeyPress(picker->RedSpinner->textfield.get(), {SIM_KEY_RETURN, "\r"});
  Pump();
  EXPECT_EQ(color->R, 77);
  EXPECT_EQ(picker->HSBpicker->red, 77);
  // Escape on the picker presses CANCEL.
  SimulateKeyPress(picker.get(), {SIM_KEY_ESCAPE, "\x1b"});
  Pump();
  EXPECT_EQ(color->R, 1);
  EXPECT_EQ(OwnerReports().size(), 1u);
  // Without a colour object nothing is written, and nothing breaks.
  picker->InitByColorObject(nullptr);
  Type(picker->RedSpinner, "9");
  SimulateClick(picker->OkButton.get());
  Pump();
  // The picker goes on updating its own values when there is no colour object to write to.
  EXPECT_EQ(picker->red, 9);
  EXPECT_EQ(color->R, 1);
}

}  // namespace
