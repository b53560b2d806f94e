// The component strips, the two-component squares and the three-strip HSB
// picker: where clicks and drags put the values, when they report, and how
// the strips follow the colour.
#include "raster/color_conversions.h"
#include "widgets/base/interface_images.h"
#include "widgets/color/color_component_picker.h"
#include "widgets/color/hsb_color_picker.h"
#include "widgets/color/two_color_components_picker.h"
#include "widgets_test_setup.h"

namespace {

// Presses, moves and releases are simulated on the pickers' active areas, and Pump lets the queued
// events take effect before values, marker positions and the owner's reports are read. The
// expected numbers rest on one mapping: in a 150-pixel area the coloured box starts 5 pixels in
// and is 140 wide, points outside it are pinned to its ends, and the marker is centred on the
// chosen point. User input reports to the owner, while values set from code do not. The marker
// pixmaps are loaded in SetUp because the pickers are made with one.
class ColorPickers : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    marker = LoadInterfacePixmap("i_color_marker.png");
    markerB = LoadInterfacePixmap("i_color_markerB.png");
  }
  TPixmapRef marker, markerB;
};

TEST_F(ColorPickers, StripGeometry) {
  // With 0 as the last argument the strip has a spinner, which takes 50 of the 200 pixels. The box
  // then loses 5 pixels at either side of the remaining 150, leaving 140.
  auto hue = CreateColorComponentPicker(0, 0, 200, 22, window.get(), TColorComponentPicker::HUE,
                                        owner, marker, 0);
  EXPECT_EQ(hue->ActiveArea->Width(), 150);
  EXPECT_EQ(hue->xActiveStart, 5);
  EXPECT_EQ(hue->xActiveEnd, 145);
  EXPECT_EQ(hue->ColorBox->Width(), 140);
  EXPECT_EQ(hue->ColorBox->Height(), 22 - 7 - 4);
  EXPECT_EQ(hue->Pixmap->width, 140);
  EXPECT_EQ(hue->MarkerButton->Y(), 15);
  EXPECT_EQ(hue->Spinner->X(), 150);
  EXPECT_EQ(hue->fValue, 360);
  // With 1 as the last argument there is no spinner and the active area keeps the full 200.
  auto bare = CreateColorComponentPicker(0, 30, 200, 22, window.get(),
                                         TColorComponentPicker::BRIGHTNESS, owner, marker, 1);
  EXPECT_EQ(bare->Spinner, nullptr);
  EXPECT_EQ(bare->ActiveArea->Width(), 200);
  EXPECT_EQ(bare->fValue, 100);
}

TEST_F(ColorPickers, DraggingPastTheEndsPinsTheValueAndTheReleaseIsSilent) {
  auto hue = CreateColorComponentPicker(0, 0, 200, 22, window.get(), TColorComponentPicker::HUE,
                                        owner, marker, 0);
  TGadget* area = hue->ActiveArea.get();
  // The box covers x 5 to 145, so 75 gives (75 - 5) / 140 = half, and half of 360 is 180. The
  // marker's left edge is at 70 because its centre sits on 75.
  SimulateMousePress(area, 1, 75, 5);  // the middle of the strip
  Pump();
  EXPECT_EQ(hue->value, 180);
  EXPECT_EQ(hue->MarkerButton->X(), 70);
  EXPECT_EQ(hue->Spinner->textfield->Text(), "180");
  SimulateMouseMove(area, -30, 5);  // past the left end, still held
  Pump();
  EXPECT_EQ(hue->value, 0);
  EXPECT_EQ(hue->MarkerButton->X(), 0);
  SimulateMouseMove(area, 400, 5);  // past the right end
  Pump();
  EXPECT_EQ(hue->value, 360);
  EXPECT_EQ(hue->MarkerButton->X(), 140);
  // One report for the press and one for each move; the pinned moves count as well.
  EXPECT_EQ(OwnerReports().size(), 3u);
  SimulateMouseRelease(area, 1, 400, 5);
  SimulateMouseMove(area, 20, 5);  // no longer dragging
  Pump();
  EXPECT_EQ(OwnerReports().size(), 3u);
  EXPECT_EQ(hue->value, 360);
  // A drag whose release went elsewhere ends at the next move without a button.
  SimulateMousePress(area, 1, 145, 5);
  // The window gets this release, so the strip learns of it only from the next move. Position 40
  // would give (40 - 5) / 140 * 360 = 90; a value still at 360 shows that the move was ignored.
  SimulateMouseRelease(window.get(), 1, 0, 0);
  SimulateMouseMove(area, 40, 5);
  Pump();
  EXPECT_EQ(hue->value, 360);
  // The fourth report is the press at 145, made although the value was 360 already.
  EXPECT_EQ(OwnerReports().size(), 4u);
  for (const TEventRef& e : OwnerReports()) {
    EXPECT_EQ(e->source, hue);
    EXPECT_EQ(e->data, 0);
    EXPECT_EQ(e->extra, nullptr);
  }
}

TEST_F(ColorPickers, TheStripSpinnerMovesTheMarkerAndReportsOnce) {
  auto hue = CreateColorComponentPicker(0, 0, 200, 22, window.get(), TColorComponentPicker::HUE,
                                        owner, marker, 0);
  hue->Spinner->textfield->SetText("180");
  // Taking the focus from the text field stands for the user finishing the entry.
  SimulateFocusOut(hue->Spinner->textfield.get());
  Pump();
  EXPECT_EQ(hue->value, 180);
  EXPECT_EQ(hue->MarkerButton->X() + hue->MarkerButton->Width() / 2, 75);  // the strip's centre
  EXPECT_EQ(OwnerReports().size(), 1u);
  hue->SetComponentValue(90);  // from code: silent
  Pump();
  // 90 is a quarter of 360, so the marker's centre lies 35 pixels into the box, less 5 for half
  // its width.
  EXPECT_EQ(hue->MarkerButton->X(), 5 + 35 - 5);
  EXPECT_EQ(OwnerReports().size(), 1u);
}

TEST_F(ColorPickers, SquaresPutFullBrightnessAtTheTop) {
  auto sb = CreateTwoColorComponentsPicker(0, 0, 150, 150, window.get(),
                                           TTwoColorComponentsPicker::SATURATION_BRIGHTNESS, owner,
                                           markerB);
  EXPECT_EQ(sb->ColorBox->Width(), 140);
  TGadget* area = sb->ActiveArea.get();
  // This point lies outside the box, so both values are pinned. The vertical value grows upwards,
  // hence 100 at the top.
  SimulateMousePress(area, 1, 0, 0);
  Pump();
  EXPECT_EQ(sb->valueX, 0);
  EXPECT_EQ(sb->valueY, 100);
  EXPECT_EQ(sb->MarkerButton->X(), 0);  // centred on the box's corner (at 5, 5)
  EXPECT_EQ(sb->MarkerButton->Y(), 0);
  SimulateMouseMove(area, 150, 150);
  Pump();
  EXPECT_EQ(sb->valueX, 100);
  EXPECT_EQ(sb->valueY, 0);
  // Across, (75 - 5) / 140 gives 50. Down, (40 - 5) / 140 is a quarter, which counted from the
  // bottom makes 75.
  SimulateMouseMove(area, 75, 40);
  SimulateMouseRelease(area, 1, 75, 40);
  Pump();
  EXPECT_EQ(sb->valueX, 50);
  EXPECT_EQ(sb->valueY, 75);
  EXPECT_EQ(OwnerReports().size(), 3u);
  sb->SetComponentsValues(25, 50);
  EXPECT_EQ(sb->MarkerButton->X(), 5 + 35 - 5);
  EXPECT_EQ(sb->MarkerButton->Y(), 5 + 70 - 5);

  auto hs = CreateTwoColorComponentsPicker(
      0, 0, 150, 150, window.get(), TTwoColorComponentsPicker::HUE_SATURATION, owner, markerB);
  EXPECT_EQ(hs->fValueX, 360);
  SimulateMousePress(hs->ActiveArea.get(), 1, 145, 145);
  Pump();
  EXPECT_EQ(hs->valueX, 360);
  EXPECT_EQ(hs->valueY, 0);
}

TEST_F(ColorPickers, HsbPickerFollowsTheColourAndKeepsTheHueOfGreys) {
  auto hsb = THSBColorPicker::Make(0, 0, 200, 22, window.get(), owner, marker, 0);
  // The third strip starts at 54 and is 22 high, which gives 76.
  EXPECT_EQ(hsb->Panel->Height(), 76);
  EXPECT_EQ(hsb->BrightnessPicker->Y(), 54);
  EXPECT_EQ(hsb->hue, 0);
  EXPECT_EQ(hsb->SaturationPicker->value, 100);
  // With brightness 0 the whole saturation strip is black. With saturation 0 the brightness strip
  // runs from black to white through greys, whose red and green bytes are equal.
  hsb->SetRGB(0, 0, 0);
  EXPECT_EQ(hsb->hue, 0);
  EXPECT_EQ(hsb->saturation, 0);
  const TPixmapRef& sat = hsb->SaturationPicker->Pixmap;
  for (int32_t x = 0; x < sat->width; x++) ASSERT_EQ(sat->ReadPixel(x, 2), 0xFF000000u);
  const TPixmapRef& bri = hsb->BrightnessPicker->Pixmap;
  EXPECT_EQ(bri->ReadPixel(0, 2), 0xFF000000u);
  EXPECT_EQ(bri->ReadPixel(bri->width - 1, 2), 0xFFFFFFFFu);
  EXPECT_EQ(bri->ReadPixel(bri->width / 2, 2) & 0xFFu,
            (bri->ReadPixel(bri->width / 2, 2) >> 8) & 0xFFu);

  // A colour with a hue other than 0 comes first, so that a grey resetting the hue to 0 would be
  // noticed.
  hsb->SetRGB(0, 170, 255);
  const float hue = hsb->hue;
  hsb->SetRGB(128, 128, 128);
  EXPECT_EQ(hsb->hue, hue);
  Pump();
  EXPECT_TRUE(OwnerReports().empty());

  // The user drags the brightness strip to its top: the colour follows.
  SimulateMousePress(hsb->BrightnessPicker->ActiveArea.get(), 1, 200, 5);
  SimulateMouseRelease(hsb->BrightnessPicker->ActiveArea.get(), 1, 200, 5);
  Pump();
  ASSERT_EQ(OwnerReports().size(), 1u);
  EXPECT_EQ(OwnerReports()[0]->source, hsb);
  EXPECT_EQ(hsb->brightness, 1);
  int32_t r, g, b;
  // The expected colour goes through the same conversion from the kept hue and saturation, so both
  // sides round alike.
  HSBtoRGB(hsb->hue, hsb->saturation, 1, r, g, b);
  EXPECT_EQ((std::array{hsb->red, hsb->green, hsb->blue}), (std::array{r, g, b}));
  EXPECT_EQ(hsb->BrightnessPicker->value, 100);
}

}  // namespace
