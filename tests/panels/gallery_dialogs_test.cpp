// Grabs of the colour dialogs and of the pose constructor with a pose over a
// picture (written to QUILLORA_GALLERY_DIR when set), each checked against
// what its controls were given.
#include "panels/dialogs/brightness_dialog.h"
#include "panels/dialogs/hsl_dialog.h"
#include "panels/dialogs/pose_constructor.h"
#include "panels/dialogs_test_setup.h"
#include "platform/canvas_painter.h"
#include "platform/image_codecs.h"
#include "widgets/gallery_support.h"

namespace {

class GalleryDialogs : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    PrepareGallery();
  }
  // The grab shows the values the controls hold.
  template <class Dialog>
  static void ExpectRowShows(const Dialog&, const TGadgetRef& slider, const TSpinnerRef& spinner,
                             int32_t value) {
    EXPECT_EQ(slider->Value(), value);
    EXPECT_EQ(spinner->textfield->Text(), std::to_string(value));
  }
};

TEST_F(GalleryDialogs, HueSaturation) {
  TGadget* w = MakeWindow("Hue and Saturation", 400, 180);
  auto dialog = TGGchangeHSL::Make(0, 0, 400, 180, w);
  dialog->UpdateGadgets();
  SimulateSliderMove(dialog->HueSlider.get(), -45);
  SimulateSliderMove(dialog->SaturationSlider.get(), 30);
  Pump();
  ExpectRowShows(*dialog, dialog->HueSlider, dialog->HueSpinner, -45);
  ExpectRowShows(*dialog, dialog->SaturationSlider, dialog->SaturationSpinner, 30);
  EXPECT_EQ(dialog->Bpreview->State(), 1);
  window->Show();
  ShowInGallery(window, "hue_saturation_dialog", 0);
}

TEST_F(GalleryDialogs, BrightnessContrast) {
  TGadget* w = MakeWindow("Brightness and Contrast", 400, 150);
  auto dialog = TGGchangeBrightness::Make(0, 0, 400, 150, w);
  dialog->UpdateGadgets();
  SimulateSliderMove(dialog->ContrastSlider.get(), 100);
  Pump();
  ExpectRowShows(*dialog, dialog->ContrastSlider, dialog->ContrastSpinner, 100);
  // The buttons lie inside the window, under the last row.
  EXPECT_LE(dialog->Bok->Y() + dialog->Bok->Height(), dialog->Group->ClientHeight());
  EXPECT_GT(dialog->Bok->Y(), dialog->ContrastSlider->Y() + dialog->ContrastSlider->Height());
  window->Show();
  ShowInGallery(window, "brightness_contrast_dialog", 0);
}

TEST_F(GalleryDialogs, PoseConstructorWithAPoseOverAPicture) {
  const std::string png = folder + "figure.png";
  auto picture = TPixmap::Create(240, 320, PF_RGBA8888);
  picture->ClearPixels(0xFFB0D8F0u);  // light orange
  ASSERT_TRUE(SavePixmapPNG(*picture, png, 6));
  TGadget* w = MakeWindow("Pose Constructor", 940, 825);
  auto dialog = TGGPoseConstructor::Make(0, 0, 940, 825, w);
  dialog->Init();
  SimulateClick(dialog->Bnew.get());
  Pump();
  // A spine of three joints and two arms.
  for (int k = 0; k < 2; ++k) {
    SimulateClick(dialog->BAddChildJoint.get());
    Pump();
  }
  TJoint* chest = dialog->SelectedJoint;
  SimulateClick(dialog->BAddChildJoint.get());
  Pump();
  dialog->SelectedJoint->x += 60;
  dialog->SelectedJoint->y += 40;
  dialog->JointSetDefaultValues(dialog->SelectedJoint);
  dialog->AddMirrorJoints(chest, dialog->SelectedJoint, nullptr);
  responder->paths = {png};
  SimulateClick(dialog->BloadBG.get());
  Pump();
  ASSERT_TRUE(dialog->Pose->Image);
  window->Show();
  ProcessToolkitEvents(20);

  // As the shell paints the dialog's canvas.
  SetGraphics(dialog->PECanvas.get());
  SetDrawBlend(BLEND_ALPHA);
  SetClearColor(255, 255, 255);
  ClearGraphics();
  SetDrawOrigin(0, 0);
  dialog->Draw();
  FlipGraphics();
  ProcessToolkitEvents(20);
  const TPixmapRef shown = GrabGadgetPixmap(dialog->PECanvas.get());
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->ReadPixel(10, 10), 0xFFFFFFFFu);    // paper beyond the picture
  EXPECT_EQ(shown->ReadPixel(290, 240), 0xFFB0D8F0u);  // the picture, centred
  EXPECT_NE(shown->ReadPixel(400, 390), 0xFFB0D8F0u);  // the centre joint over it
  ShowInGallery(window, "pose_constructor", 0);
}

}  // namespace
