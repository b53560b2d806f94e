// The Export Image window: sizes follow the board's ratio inside
// 1..PanelMaxSize, the format's choices reach the export, and Save As asks
// for a file with the format's extension and proposes a safe name.
#include "panels/dialogs/export_dialog.h"

#include "document/board.h"
#include "panels/dialogs_test_setup.h"
#include "raster/start_up_limits.h"
#include "widgets/base/save_path.h"

namespace {

// The dialog works through globals (the size limit, the last folder and the two export paths), so
// the fixture stores the first two, sets known values and puts them back. Enter and Resize drive
// the dialog by direct calls, so their effect can be checked without pumping events.
class ExportDialog : public DialogsTest {
 protected:
  // The base set-up runs first because folder and the window come from it. The limit and the
  // folder are set before the dialog is made, and the paths are emptied so that a test can tell
  // whether an export was asked for.
  void SetUp() override {
    DialogsTest::SetUp();
    storedMax = PanelMaxSize;
    PanelMaxSize = 6400;
    storedFolder = lastAccessedDirectory;
    lastAccessedDirectory = folder;
    TGadget* w = MakeWindow("Export Image", 350, 510);
    dialog = TGGexportBoard::Make(0, 0, 350, 510, w);
    ExportPNGPath.clear();
    ExportJPEGPath.clear();
  }
  void TearDown() override {
    ExportPNGPath.clear();
    ExportJPEGPath.clear();
    PanelMaxSize = storedMax;
    lastAccessedDirectory = storedFolder;
    DialogsTest::TearDown();
  }
  // Setting the text alone isn't the user's entry; the action event is what makes the dialog read
  // the field and work out the other two.
  void Enter(const TGadgetRef& field, const std::string& text) {
    field->SetText(text);
    dialog->ManageEvent(TEvent::Make(EVENT_GADGET_ACTION, field));
  }
  // The board's size is changed behind the dialog's back, so UpdateGadgets has to follow before
  // anything is entered.
  void Resize(int32_t w, int32_t h) {
    board->PP->width = w;
    board->PP->height = h;
    dialog->UpdateGadgets();
  }
  std::shared_ptr<TGGexportBoard> dialog;
  int32_t storedMax = 0;
  std::string storedFolder;
};

TEST_F(ExportDialog, TheWindowShrinksAndTheSizesFollowTheRatio) {
  // The window was made 510 high, so 290 shows that the dialog shrank it, and the next line that
  // Save still fits.
  EXPECT_EQ(window->Height(), 290);
  EXPECT_LE(dialog->Bsave->Y() + dialog->Bsave->Height(), 290);
  struct TCase {
    int32_t boardW, boardH;
    const char* field;  // "w", "h" or "s"
    const char* typed;
    int32_t width, height, scale;
    bool tooBig;
  };
  // Sizes below 1 are raised and text that is no number counts as 0, both without a message. For
  // 500 x 1000 a width of 6000 would need a height of 12000, so the height stops at 6400, the
  // width becomes 3200 and the scale 640. A width of 1001 on 1000 x 300 stays 1001, though the
  // height and scale round to 300 and 100: the typed value isn't worked out again from them.
  const TCase cases[] = {
      {1000, 500, "s", "50", 500, 250, 50, false},
      {1000, 500, "w", "0", 1, 1, 0, false},
      {1000, 500, "w", "abc", 1, 1, 0, false},
      {1000, 500, "h", "300", 600, 300, 60, false},
      {1000, 500, "w", "99999999999", 6400, 3200, 640, true},
      {500, 1000, "w", "6000", 3200, 6400, 640, true},
      {1000, 500, "s", "99999999999", 6400, 3200, 640, true},
      {1000, 500, "s", "-5", 10, 5, 1, false},
      {1000, 300, "w", "1001", 1001, 300, 100, false},
      // The height from 2 % would be 0: it is 1, and the width follows it.
      {1000, 10, "s", "2", 100, 1, 10, false},
  };
  for (const TCase& c : cases) {
    Resize(c.boardW, c.boardH);
    // Emptied for each case, so Messages() holds what this entry caused and nothing older.
    responder->records.clear();
    const std::string f = c.field;
    Enter(f == "w" ? dialog->TFwidth : f == "h" ? dialog->TFheight : dialog->TFscale, c.typed);
    const std::string where = std::string(c.field) + "=" + c.typed;
    EXPECT_EQ(dialog->widthNew, c.width) << where;
    EXPECT_EQ(dialog->heightNew, c.height) << where;
    EXPECT_EQ(dialog->TFwidth->Text(), std::to_string(c.width)) << where;
    EXPECT_EQ(dialog->TFheight->Text(), std::to_string(c.height)) << where;
    EXPECT_EQ(dialog->TFscale->Text(), std::to_string(c.scale)) << where;
    const std::vector<std::string> said = Messages();
    if (c.tooBig)
      EXPECT_EQ(said, std::vector<std::string>{"Maximum size is 6400 pixels!"}) << where;
    else
      EXPECT_TRUE(said.empty()) << where;
  }
}

TEST_F(ExportDialog, TransparencyOnlyForPngAndTheQualityReachTheExport) {
  dialog->UpdateGadgets();
  EXPECT_EQ(dialog->Bpng->State(), 1);
  EXPECT_EQ(dialog->JpegQuality(), 80);
  SimulateClick(dialog->BpngTransparentBackground.get());
  Pump();
  EXPECT_EQ(dialog->Transparent(), 1);
  SimulateClick(dialog->Bjpg.get());
  Pump();
  EXPECT_EQ(dialog->Bpng->State(), 0);
  // Transparency was switched on under PNG; after the change to JPEG the answer is 0 without
  // another click on its box.
  EXPECT_EQ(dialog->Transparent(), 0);
  // The focus leaves the field as it would for a user, so the typed quality is taken over before
  // it is read.
  dialog->BjpgLevelSpinner->textfield->SetText("55");
  SimulateFocusOut(dialog->BjpgLevelSpinner->textfield.get());
  Pump();
  EXPECT_EQ(dialog->JpegQuality(), 55);
}

TEST_F(ExportDialog, SaveAsGivesTheFormatsExtensionAndCancelExportsNothing) {
  dialog->UpdateGadgets();
  // The dots, slashes and control characters go, which leaves "ab" and 300 x; the cut at 200 bytes
  // then keeps 198 of them.
  board->name = "../a/b\x01\x7f" + std::string(300, 'x');
  WindowsManagerState.state = TWindowsManagerState::EXPORT;
  // An empty path is the responder's way to cancel the file dialog. The state was set to EXPORT by
  // hand, so its return to NORMAL shows that cancelling ends the export.
  responder->paths = {""};
  SimulateClick(dialog->Bsave.get());
  Pump();
  EXPECT_EQ(WindowsManagerState.state, TWindowsManagerState::NORMAL);
  EXPECT_TRUE(ExportPNGPath.empty());
  ASSERT_EQ(responder->records.size(), 1u);
  const auto& asked = responder->records[0];
  EXPECT_EQ(asked.title, "Export image");
  EXPECT_EQ(asked.filter, "PNG Image File:png");
  EXPECT_EQ(asked.path, folder + "ab" + std::string(198, 'x'));

  struct TCase {
    bool png;
    std::string chosen, expected;
  };
  // An extension counts in either case of letters, and .jpeg is as good as .jpg. In "page.v2" the
  // ending isn't one of the format's, so .png is added after it.
  const TCase cases[] = {
      {true, folder + "page", folder + "page.png"},
      {true, folder + "page.PNG", folder + "page.PNG"},
      {true, folder + "page.v2", folder + "page.v2.png"},
      {false, folder + "photo", folder + "photo.jpg"},
      {false, folder + "photo.jpeg", folder + "photo.jpeg"},
  };
  for (const TCase& c : cases) {
    SimulateClick((c.png ? dialog->Bpng : dialog->Bjpg).get());
    responder->paths = {c.chosen};
    SimulateClick(dialog->Bsave.get());
    Pump();
    EXPECT_EQ(c.png ? ExportPNGPath : ExportJPEGPath, c.expected) << c.chosen;
    EXPECT_TRUE((c.png ? ExportJPEGPath : ExportPNGPath).empty()) << c.chosen;
    // A path left here would fail the next case of the other format, which expects it to be empty.
    ExportPNGPath.clear();
    ExportJPEGPath.clear();
  }
  // The dialog holds the board weakly, and lock() gives null once the board is gone, so this also
  // shows that it is still alive.
  EXPECT_EQ(dialog->Board.lock(), board);
}

TEST_F(ExportDialog, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
  dialog->UpdateGadgets();
  const std::string existing = folder + "old.png";
  ASSERT_TRUE(SaveFileAtomically(existing, [](TStream& s) { return s.WriteLine("old"); }));
  // NO comes first because nothing here empties ExportPNGPath between the rounds: after YES it
  // could still hold the path. The name is given without its extension, so the question about
  // old.png shows that the extension is added before the file is looked for.
  for (const int32_t answer : {ANSWER_NO, ANSWER_YES}) {
    responder->records.clear();
    responder->paths = {folder + "old"};
    responder->answers = {answer};
    SimulateClick(dialog->Bsave.get());
    Pump();
    EXPECT_EQ(Messages(), std::vector<std::string>{"The file " + existing +
                                                   " already exists! Do you want to replace it?"});
    EXPECT_EQ(ExportPNGPath, answer == ANSWER_YES ? existing : "");
  }
}

TEST(ProposedFileName, IsOnePlainEntryCutAtACharacter) {
  struct TCase {
    std::string name, proposed;
  };
  const std::string e = "\xC3\xA9";  // two bytes
  // The limit is 200 bytes, not characters. 199 x and the two-byte letter make 201, so the whole
  // letter goes and 199 bytes stay; with 198 x it ends exactly at 200 and is kept, while the y is
  // dropped. Names with nothing usable left become noName.
  const TCase cases[] = {
      {"page", "page"},
      {"", "noName"},
      {"..", "noName"},
      {"/", "noName"},
      {"\x7f", "noName"},
      {"../../etc/passwd", "etcpasswd"},
      {" .a", "a"},
      {std::string(199, 'x') + e, std::string(199, 'x')},
      {std::string(198, 'x') + e + "y", std::string(198, 'x') + e},
      {std::string(300, 'x'), std::string(200, 'x')},
  };
  for (const TCase& c : cases) EXPECT_EQ(ProposedFileName(c.name), c.proposed) << c.name;
}

}  // namespace
