// Grabs of the Board Setup dialog (in pixels and in cm) and of the Resize
// Board dialog (written to QUILLORA_GALLERY_DIR when set), each checked
// against what its controls were given and for controls cut off by their
// group.
#include <list>
#include <memory>
#include <string>

#include "document/board_parameters.h"
#include "panels/dialogs/board_setup.h"
#include "panels/dialogs/resize_board.h"
#include "panels/dialogs_test_setup.h"
#include "widgets/gallery_support.h"

namespace {

// Gives the board and the template list known default parameters, so the tests can expect exact
// sizes, and restores the four globals that the dialogs may change.
class GalleryDialogsBoard : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    PrepareGallery();
    storedTemplates = BoardTemplates;
    storedTemplate = CurrentBoardTemplate;
    storedFrames = ShowBoardAreasFrames;
    storedGuides = ShowBoardGuidesForPanels;
    auto templ = std::make_shared<TBoardParameters>();
    templ->MakeDefault();
    // A new list is put in place of the old one and not edited into it, so restoring the pointer
    // in TearDown brings back the former templates untouched.
    BoardTemplates = std::make_shared<std::list<TBoardParametersRef>>();
    BoardTemplates->push_back(templ);
    CurrentBoardTemplate = templ;
    // The board gets its own copy, so a change to its parameters doesn't reach the template.
    board->PP = templ->Copy();
  }
  void TearDown() override {
    BoardTemplates = storedTemplates;
    CurrentBoardTemplate = storedTemplate;
    ShowBoardAreasFrames = storedFrames;
    ShowBoardGuidesForPanels = storedGuides;
    DialogsTest::TearDown();
  }
  // Every shown control lies wholly inside its parent's client area.
  static void ExpectNothingClipped(TGadget* parent) {
    // Positions are relative to the parent, so each level is measured against its own client area,
    // and panels are entered by recursion. A hidden control is skipped together with all it
    // contains, since its place doesn't matter until it is shown.
    for (const TGadgetRef& kid : parent->kids) {
      if (kid->Hidden()) continue;
      EXPECT_GE(kid->X(), 0) << kid->Text();
      EXPECT_GE(kid->Y(), 0) << kid->Text();
      EXPECT_LE(kid->X() + kid->Width(), parent->ClientWidth()) << kid->Text();
      EXPECT_LE(kid->Y() + kid->Height(), parent->ClientHeight()) << kid->Text();
      if (kid->kind == GADGET_PANEL) ExpectNothingClipped(kid.get());
    }
  }
  std::shared_ptr<std::list<TBoardParametersRef>> storedTemplates;
  TBoardParametersRef storedTemplate;
  int32_t storedFrames = 0, storedGuides = 0;
};

TEST_F(GalleryDialogsBoard, BoardSetupInPixelsAndCm) {
  auto dialog = TGGBoardSetup::Make(0, 0, 480, 590, MakeWindow("Board Setup", 480, 590));
  dialog->Init(0);
  Pump();
  ExpectNothingClipped(dialog->Group.get());
  EXPECT_EQ(dialog->TFBoardWidth->GetText(), "1000");
  // Both figures come from the default parameters the fixture gave the board.
  EXPECT_EQ(dialog->SizeInPixelsLabel->Text(), "1000 x 1500 pix");
  window->Show();
  ShowInGallery(window, "board_setup_dialog_pixel", 0);
  // The board isn't touched between the grabs: the width field alone goes from 1000 to 8.46 when
  // the unit changes, once the events are pumped.
  SimulateChooseItem(dialog->CBunits.get(), 1);
  Pump();
  EXPECT_EQ(dialog->TFBoardWidth->GetText(), "8.46");
  ShowInGallery(window, "board_setup_dialog_cm", 0);
  dialog->Cancel();
}

TEST_F(GalleryDialogsBoard, ResizeBoard) {
  auto dialog = TGGresizeBoard::Make(0, 0, 300, 150, MakeWindow("Resize Board", 300, 150));
  dialog->UpdateGadgets();
  Pump();
  ExpectNothingClipped(dialog->Group.get());
  // The fields start from the board's present size, which is therefore a scale of 100.
  EXPECT_EQ(dialog->TFwidth->GetText(), "1000");
  EXPECT_EQ(dialog->TFheight->GetText(), "1500");
  EXPECT_EQ(dialog->TFscale->GetText(), "100");
  window->Show();
  ShowInGallery(window, "resize_board_dialog", 0);
}

}  // namespace
