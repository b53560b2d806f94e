// The colour marker (which colour a click activates, the swap, the squares
// it draws) and the brush-size selector's steps, typed sizes and clamp.
#include "brushes/painting_colors.h"
#include "widgets/base/interface_images.h"
#include "widgets/color/brush_size_selector.h"
#include "widgets/color/selected_color_marker.h"
#include "widgets_test_setup.h"

namespace {

// Simulated presses, typed text and slider moves drive the colour marker and the brush-size
// selector, and the checks read back their fields, drawn pixels and reports. The marker test
// replaces the global colour pointers, which TearDown puts back before the base fixture ends. The
// size tests give the selector an owner that notes the size while it handles a report, so a value
// clamped only after the report would show in its list.
class ColorMarker : public WidgetTest {
 protected:
  void TearDown() override {
    PrimaryColor = savedPrimary;
    SecondaryColor = savedSecondary;
    WidgetTest::TearDown();
  }
  TColorRef savedPrimary = PrimaryColor, savedSecondary = SecondaryColor;
};

TEST_F(ColorMarker, ClicksActivateAColourAndTheSwapExchangesThem) {
  PrimaryColor = std::make_shared<TColor>(TColor::Create(200, 0, 0, 1));
  SecondaryColor = std::make_shared<TColor>(TColor::Create(0, 0, 200, 0));
  TColorRef red = PrimaryColor, clear = SecondaryColor;
  auto marker = TSelectedColorMarker::Make(0, 0, 30, 30, window.get(),
                                           LoadInterfacePixmap("i_color_marker_swap.png"), owner);
  // The two 30-pixel squares overlap: the primary starts at 0,2 and the secondary at 15,0, so the
  // area is 15 + 30 = 45 wide and 2 + 30 = 32 high. The swap button follows a gap of 2, at x 47,
  // and adds 11.
  EXPECT_EQ(marker->Panel->Width(), 45 + 2 + 11);
  EXPECT_EQ(marker->Panel->Height(), 32);
  EXPECT_EQ(marker->MainArea->Width(), 45);
  EXPECT_EQ(marker->Bswap->X(), 47);
  marker->Update();
  TPixmapRef shown = marker->MainArea->Pixmap();
  ASSERT_EQ(shown->width, 45);
  EXPECT_EQ(shown->ReadPixel(0, 0), 0u);             // above the primary square
  EXPECT_EQ(shown->ReadPixel(0, 2), 0xFF000000u);    // its black frame
  EXPECT_EQ(shown->ReadPixel(1, 3), 0xFFFFFFFFu);    // its white ring
  EXPECT_EQ(shown->ReadPixel(10, 10), 0xFF0000C8u);  // primary red
  EXPECT_EQ(shown->ReadPixel(15, 0), 0xFF000000u);   // the secondary's frame
  // A transparent secondary shows the chess pattern behind the primary.
  // (5-pixel cells from the square's corner at x 15).
  EXPECT_EQ(shown->ReadPixel(35, 5), 0xFFCCCCCCu);
  // Column 35 is in cell (35 - 15) / 5 = 4 and row 5 in cell 1, an odd sum and grey; column 41 is
  // in cell 5, an even sum and white.
  EXPECT_EQ(shown->ReadPixel(41, 5), 0xFFFFFFFFu);

  // x 35 lies past the primary's last column, 29, so it hits the secondary alone. x 29 lies in
  // both squares, and there the primary in front wins.
  SimulateMousePress(marker->MainArea.get(), 1, 35, 10);
  Pump();
  EXPECT_EQ(marker->ActivatedColor, clear);
  SimulateMousePress(marker->MainArea.get(), 1, 29, 10);
  Pump();
  EXPECT_EQ(marker->ActivatedColor, red);
  SimulateMousePress(marker->Bswap.get(), 1, 5, 5);
  Pump();
  EXPECT_EQ(PrimaryColor, clear);  // the objects changed places
  EXPECT_EQ(SecondaryColor, red);
  EXPECT_EQ(marker->MainArea->Pixmap()->ReadPixel(12, 14), 0xFFFFFFFFu);  // chess now in front
  EXPECT_EQ(marker->MainArea->Pixmap()->ReadPixel(35, 10), 0xFF0000C8u);  // red behind
  ASSERT_EQ(OwnerReports().size(), 3u);
  for (const TEventRef& e : OwnerReports()) {
    EXPECT_EQ(e->source, marker);
    EXPECT_EQ(e->extra, nullptr);
  }
  EXPECT_TRUE(DrainIds({EVENT_MOUSE_DOWN}).empty());
}

// Reads the selector's size when its report is handled, as an option panel does.
class TSizeReader : public TGadgetsGroup {
 public:
  std::weak_ptr<TBrushSizeSelector> selector;
  std::vector<int32_t> sizes;
  int32_t ManageEvent(const TEventRef& event) override {
    // The lock yields null until SetUp has stored the selector, and the weak pointer keeps the
    // reader from holding the selector alive.
    if (auto s = selector.lock(); s && event->source == s) sizes.push_back(s->size);
    return 0;
  }
};

class SizeSelector : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    reader = std::make_shared<TSizeReader>();
    selector = TBrushSizeSelector::Make(0, 0, window.get(), IconsArrows[1], IconsArrows[0],
                                        IconsArrows[2], IconsArrows[3], 500, reader);
    reader->selector = selector;
  }
  void TearDown() override {
    selector.reset();
    WidgetTest::TearDown();
  }
  void Press(const std::shared_ptr<TImageButton>& button) {
    SimulateMousePress(button.get(), 1, 5, 5);
    SimulateMouseRelease(button.get(), 1, 5, 5);
    Pump();
  }
  void Type(const std::string& text) {
    selector->TFdabSize->SetText(text);
    SimulateFocusOut(selector->TFdabSize->textfield.get());
    Pump();
  }
  std::shared_ptr<TSizeReader> reader;
  TBrushSizeSelectorRef selector;
};

TEST_F(SizeSelector, StepButtonsGoToMultiplesOfFive) {
  EXPECT_EQ(selector->Panel->Height(), 90);
  EXPECT_EQ(selector->Slider->Width(), 126);
  selector->SetSize(12);
  // From 12 the first step only reaches the nearest multiple, 10 downwards or 15 upwards; from a
  // multiple it is a full 5.
  Press(selector->IBleftB);
  EXPECT_EQ(selector->size, 10);
  Press(selector->IBleftB);
  EXPECT_EQ(selector->size, 5);
  selector->SetSize(12);
  Press(selector->IBrightB);
  EXPECT_EQ(selector->size, 15);
  Press(selector->IBrightB);
  EXPECT_EQ(selector->size, 20);
  Press(selector->IBrightA);
  EXPECT_EQ(selector->size, 21);
  Press(selector->IBleftA);
  EXPECT_EQ(selector->size, 20);
  EXPECT_EQ(selector->TFdabSize->GetText(), "20");
  EXPECT_EQ(selector->Slider->Value(), 20);
  // Six presses give six reports, each read after its step; the two SetSize calls add none.
  EXPECT_EQ(reader->sizes, (std::vector<int32_t>{10, 5, 15, 20, 21, 20}));
}

TEST_F(SizeSelector, TheOwnerReadsTheClampedSize) {
  selector->SetSize(1);
  Press(selector->IBleftA);
  EXPECT_EQ(selector->size, 1);
  Type("0");
  Type("abc");
  Type("  +7px");
  Type("12345");
  SimulateSliderMove(selector->Slider.get(), 250);
  Pump();
  // In order: 1 - 1 is held at 1 but still reported, "0" is raised to 1, "abc" has no number and
  // gives 1, "  +7px" gives 7 despite the blanks, sign and tail, 12345 is cut to the maximum of
  // 500, and the slider gives 250.
  EXPECT_EQ(reader->sizes, (std::vector<int32_t>{1, 1, 1, 7, 500, 250}));
  EXPECT_EQ(selector->TFdabSize->GetText(), "250");
  // A size set from code is shown as it is until the next user action.
  selector->SetSize(900);
  EXPECT_EQ(selector->TFdabSize->GetText(), "900");
  auto unrelated = CreateButton("Other", 200, 0, 60, 20, window.get());
  SimulateClick(unrelated.get());
  EXPECT_EQ(selector->size, 500);
  EXPECT_EQ(selector->TFdabSize->GetText(), "500");
  // Clamping 900 to 500 on another gadget's action corrects the size without a report, so the
  // count stays at 6.
  EXPECT_EQ(reader->sizes.size(), 6u);
}

TEST_F(SizeSelector, AnUnrelatedActionLeavesAnUnchangedFieldAsItIs) {
  selector->SetSize(120);
  TGadget* field = selector->TFdabSize->textfield.get();
  // Selects the "2" of "120". Writing the text again could lose this selection, so the selector
  // must leave a field alone that already shows its size.
  field->SetSelection(1, 1);
  auto unrelated = CreateButton("Other", 200, 0, 60, 20, window.get());
  SimulateClick(unrelated.get());
  EXPECT_EQ(field->CursorPosition(), 1);
  EXPECT_EQ(field->SelectionLength(), 1);
  // A text that differs shows the size again.
  field->SetText("7");
  SimulateClick(unrelated.get());
  EXPECT_EQ(selector->TFdabSize->GetText(), "120");
}

}  // namespace
