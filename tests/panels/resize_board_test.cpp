// The Resize Board dialog driven through its real controls: the ratio kept
// from width, height or percentage, the clamps with their messages, units,
// and Ok recording a resize only when the size changed.
#include "panels/dialogs/resize_board.h"

#include <memory>
#include <string>
#include <vector>

#include "document/board_parameters.h"
#include "panels/dialogs_test_setup.h"
#include "raster/start_up_limits.h"

namespace {

// Holds the size limit and the pending flag, both global, at known values for each test and
// restores the limit afterwards.
class ResizeBoardTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    storedMaxSize = PanelMaxSize;
    // A fixed limit keeps the clamps and the message text independent of the limit found at start.
    PanelMaxSize = 6400;
    ResizeBoardPending = 0;
    dialog = TGGresizeBoard::Make(0, 0, 300, 150, MakeWindow("Resize Board", 300, 150));
  }
  void TearDown() override {
    ResizeBoardPending = 0;
    PanelMaxSize = storedMaxSize;
    DialogsTest::TearDown();
  }
  void Open(int32_t w, int32_t h) {
    board->PP->MakeForSize(w, h);
    WindowsManagerState.state = TWindowsManagerState::RESIZE_BOARD;
    dialog->UpdateGadgets();
    Pump();
    // Drops what was shown while opening, so a test sees only the messages its own input caused.
    responder->records.clear();
  }
  void Type(const TTextFieldBRef& field, const std::string& text) {
    field->textfield->SetText(text);
    // The value is taken over when the field loses focus; setting the text alone does not run the
    // clamps.
    SimulateFocusOut(field->textfield.get());
    Pump();
  }
  void Click(const TGadgetRef& button) {
    SimulateClick(button.get());
    Pump();
  }

  std::shared_ptr<TGGresizeBoard> dialog;
  int32_t storedMaxSize = 0;
};

TEST_F(ResizeBoardTest, TheRatioHoldsWithinTheLimits) {
  const std::string tooBig = "Maximum size is 6400 pixels!",
                    tooSmall = "Minimum size is 50 pixels!";
  struct TCase {
    int32_t w, h;
    int32_t field;  // 0 width, 1 height, 2 scale
    std::string text;
    int32_t widthNew, heightNew;
    std::string scale, message;
  };
  // The other side follows the ratio, then both are fitted. Height 4000 asks for 8000 in width,
  // which is held to 6400 with height 3200. Height 30 is raised to 50, so the width becomes 100.
  // Width 1001 gives 300.3 and 100.1 percent, both cut. Text that is no number ends at the
  // minimum.
  const std::vector<TCase> cases = {
      {1000, 500, 0, "3000", 3000, 1500, "300", ""},
      {1000, 500, 0, "20000", 6400, 3200, "640", tooBig},
      {1000, 500, 1, "4000", 6400, 3200, "640", tooBig},
      {1000, 500, 1, "30", 100, 50, "10", tooSmall},
      {1000, 1000, 2, "0", 50, 50, "5", tooSmall},
      {1000, 500, 2, "250", 2500, 1250, "250", ""},
      {1000, 500, 2, "99999999999", 6400, 3200, "640", tooBig},
      {1000, 300, 0, "1001", 1001, 300, "100", ""},
      {1000, 500, 0, "99999999999", 6400, 3200, "640", tooBig},
      {1000, 500, 0, "abc", 100, 50, "10", tooSmall},
      {1000, 500, 1, "nan", 100, 50, "10", tooSmall},
      // No board within the limits keeps this ratio: the sides stay in range.
      {6400, 50, 1, "6400", 6400, 50, "100", tooBig},
  };
  for (const TCase& c : cases) {
    Open(c.w, c.h);
    // The order has to match the field numbers of the table: width, height, scale.
    const TTextFieldBRef field[] = {dialog->TFwidth, dialog->TFheight, dialog->TFscale};
    Type(field[c.field], c.text);
    EXPECT_EQ(dialog->widthNew, c.widthNew) << c.text;
    EXPECT_EQ(dialog->heightNew, c.heightNew) << c.text;
    EXPECT_EQ(dialog->TFwidth->GetText(), std::to_string(c.widthNew)) << c.text;
    EXPECT_EQ(dialog->TFheight->GetText(), std::to_string(c.heightNew)) << c.text;
    EXPECT_EQ(dialog->TFscale->GetText(), c.scale) << c.text;
    // Compares the whole list, so a clamp that reported itself twice would fail as well.
    EXPECT_EQ(responder->Texts(),
              c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
        << c.text;
  }
}

TEST_F(ResizeBoardTest, UnitsShowTheSizeAndAreKeptBetweenOpenings) {
  Open(1000, 500);
  SimulateChooseItem(dialog->CBunits.get(), 2);
  Pump();
  EXPECT_EQ(dialog->unit, 2);
  // 1000 / 300 and 500 / 300 are cut after three decimals, hence 1.666 and not 1.667.
  EXPECT_EQ(dialog->TFwidth->GetText(), "3.333");
  EXPECT_EQ(dialog->TFheight->GetText(), "1.666");
  // Leaving the field as shown does not round 1000 pixels through inches.
  SimulateFocusOut(dialog->TFwidth->textfield.get());
  Pump();
  EXPECT_EQ(dialog->widthNew, 1000);
  // Two inches at 300 dpi are 600 pixels, and the ratio of 2 to 1 gives 300 for the height.
  Type(dialog->TFwidth, "2");
  EXPECT_EQ(dialog->widthNew, 600);
  EXPECT_EQ(dialog->heightNew, 300);
  Open(1000, 500);
  EXPECT_EQ(dialog->CBunits->SelectedItem(), 2);
  SimulateChooseItem(dialog->CBunits.get(), 1);
  Pump();
  // In centimetres 1000 pixels are 8.466..., cut to 8.46.
  EXPECT_EQ(dialog->TFwidth->GetText(), "8.46");
  // The unit survives reopening, so it is set back to pixels.
  dialog->unit = 0;
}

TEST_F(ResizeBoardTest, OkRecordsAResizeOnlyWhenTheSizeChanged) {
  Open(1000, 500);
  // Nothing was typed, so the sizes are equal: the dialog closes without asking for a resize.
  Click(dialog->Bok);
  EXPECT_EQ(ResizeBoardPending, 0);
  EXPECT_EQ(WindowsManagerState.state, TWindowsManagerState::NORMAL);

  Open(1000, 300);
  Type(dialog->TFwidth, "1001");
  // The width did change here, so the flag staying 0 is due to Cancel alone.
  Click(dialog->Bcancel);
  EXPECT_EQ(ResizeBoardPending, 0);
  EXPECT_EQ(WindowsManagerState.state, TWindowsManagerState::NORMAL);

  Open(1000, 300);
  Type(dialog->TFwidth, "1001");
  // The height comes out unchanged, so the resize must be recorded for a difference in width
  // alone.
  ASSERT_EQ(dialog->heightNew, 300);
  Click(dialog->Bok);
  EXPECT_EQ(ResizeBoardPending, 1);
  // The board is held weakly and has to be locked before comparing; it must be the very board that
  // was open.
  EXPECT_EQ(dialog->ResizedBoard.lock(), board);
  EXPECT_EQ(dialog->widthNew, 1001);
}

}  // namespace
