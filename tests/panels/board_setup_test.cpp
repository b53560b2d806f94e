// The Board Setup dialog driven through its real controls: resolution and
// units, the clamps on typed lengths, "center", Cancel of an edit (the same
// "papa" bytes as before) and of a new board, Ok of a new board, and boards
// from hostile files shown with finite texts.
#include "panels/dialogs/board_setup.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <list>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "document/board_parameters.h"
#include "panels/dialogs/resize_board.h"
#include "panels/dialogs_test_setup.h"
#include "panels/panels_hooks.h"
#include "platform/stream.h"
#include "raster/start_up_limits.h"
#include "widgets/base/interface_images.h"
#include "widgets/color/main_color_picker.h"

namespace {

// The resolution is stored as given, without a check, so a test can pass 0 to imitate a damaged
// file.
TBoardParametersRef Template(const std::string& name, int32_t w, int32_t h, int32_t dpi) {
  auto t = std::make_shared<TBoardParameters>();
  t->MakeForSize(w, h);
  t->name = name;
  t->dpi = dpi;
  return t;
}

// The "papa" payload of the parameters.
std::string PapaBytes(TBoardParameters& pp) {
  TMemoryStream stream;
  EXPECT_EQ(pp.Save(stream), 0);
  // Saving leaves the position at the end, so it goes back to the start before the bytes are read.
  // Comparing two such strings covers the saved parameters in one step.
  stream.Seek(0);
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.ReadRaw(bytes.data(), stream.Size());
  return bytes;
}

// Runs the dialog on known globals: two templates, a fixed size limit and hooks that record calls.
// SetUp keeps the previous values and TearDown puts them back, so tests may change them freely.
class BoardSetupTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    storedTemplates = BoardTemplates;
    storedTemplate = CurrentBoardTemplate;
    storedMaxSize = PanelMaxSize;
    // The expected sizes rest on this limit: a 3000 pixel height doubled to 6000 fits, while 3300
    // doubled to 6600 does not.
    PanelMaxSize = 6400;
    storedFrames = ShowBoardAreasFrames;
    storedGuides = ShowBoardGuidesForPanels;
    storedModified = BoardModified;
    BoardTemplates = std::make_shared<std::list<TBoardParametersRef>>();
    BoardTemplates->push_back(Template("A", 2000, 3000, 300));
    BoardTemplates->push_back(Template("B", 1000, 1000, 150));
    CurrentBoardTemplate = BoardTemplates->front();
    // Records the board that is active at the moment of the call, so a test can tell which one was
    // closed and not just that a close happened.
    CloseActiveBoardHook = [this] { closed.push_back(ActiveBoard); };
    OpenActiveBoardHook = [this] { ++opened; };
    dialog = TGGBoardSetup::Make(0, 0, 480, 590, MakeWindow("Board Setup", 480, 590));
  }
  void TearDown() override {
    // Cancel writes to globals such as the current template and the frames switch, so it must run
    // before they are restored. Run later, it could overwrite the values just put back.
    if (dialog->canceled == 0) dialog->Cancel();
    ResetPanelsHooks();
    BoardTemplates = storedTemplates;
    CurrentBoardTemplate = storedTemplate;
    PanelMaxSize = storedMaxSize;
    ShowBoardAreasFrames = storedFrames;
    ShowBoardGuidesForPanels = storedGuides;
    BoardModified = storedModified;
    DialogsTest::TearDown();
  }
  // With 1 the dialog makes a new board from the current template and puts it in ActiveBoard; with
  // 0 it edits the board that is already active.
  void Open(int32_t forNewBoard) {
    WindowsManagerState.state = TWindowsManagerState::BOARD_SETUP;
    dialog->Init(forNewBoard);
    Pump();
  }
  // The dialog takes a typed value when the field loses focus, so setting the text is followed by
  // a simulated focus out and a run of the pending events.
  void Type(const TTextFieldBRef& field, const std::string& text) {
    field->textfield->SetText(text);
    SimulateFocusOut(field->textfield.get());
    Pump();
  }
  // Finds the item by its text, so tests do not depend on positions, which shift as resolutions
  // are dropped from the list. A missing text is recorded as a failure but the test goes on with
  // the old choice.
  void Choose(const TGadgetRef& combo, const std::string& text) {
    for (int32_t i = 0; i < combo->CountItems(); ++i)
      if (combo->ItemText(i) == text) {
        SimulateChooseItem(combo.get(), i);
        Pump();
        return;
      }
    ADD_FAILURE() << "no item " << text;
  }
  static std::vector<std::string> Items(const TGadgetRef& combo) {
    std::vector<std::string> items;
    for (int32_t i = 0; i < combo->CountItems(); ++i) items.push_back(combo->ItemText(i));
    return items;
  }
  // Looks the parameters up through ActiveBoard on each call, because opening for a new board or
  // cancelling changes which board that is. There must be an active board.
  TBoardParameters& PP() { return *ActiveBoard->PP; }

  std::shared_ptr<TGGBoardSetup> dialog;
  std::shared_ptr<std::list<TBoardParametersRef>> storedTemplates;
  TBoardParametersRef storedTemplate;
  int32_t storedMaxSize = 0, storedFrames = 0, storedGuides = 0, storedModified = 0;
  std::vector<TBoardRef> closed;
  int32_t opened = 0;
};

TEST_F(BoardSetupTest, HigherResolutionScalesTheBoardAndIsOfferedOnlyWhenItFits) {
  Open(1);
  EXPECT_EQ(Items(dialog->CBdpi), (std::vector<std::string>{"150", "200", "250", "300", "350",
                                                            "400", "450", "500", "550", "600"}));
  EXPECT_EQ(dialog->CBdpi->ItemText(dialog->CBdpi->SelectedItem()), "300");
  // Going from 300 to 600 doubles 2000 x 3000 to 4000 x 6000. The hi-res label shows twice those
  // sizes and twice the resolution.
  Choose(dialog->CBdpi, "600");
  EXPECT_EQ(PP().width, 4000);
  EXPECT_EQ(PP().height, 6000);
  EXPECT_EQ(PP().dpi, 600);
  EXPECT_EQ(dialog->SizeInPixelsLabel->Text(), "4000 x 6000 pix");
  EXPECT_EQ(dialog->SizeInPixelsHiresLabel->Text(), "8000 x 12000 pix (1200 ppi)");
  // 2000 x 3300 would be 6600 high at 600 ppi.
  Choose(dialog->CBdpi, "300");
  Type(dialog->TFBoardHeight, "3300");
  // At 550 the height would be 3300 * 550 / 300 = 6050, which is within 6400, so this is the
  // highest resolution left.
  EXPECT_EQ(Items(dialog->CBdpi).back(), "550");
  EXPECT_TRUE(responder->Texts().empty());
}

TEST_F(BoardSetupTest, LengthsAreTypedAndShownInTheBoardsUnit) {
  Open(1);
  Choose(dialog->CBunits, "cm");
  EXPECT_EQ(PP().unit, 1);
  Type(dialog->TFBoardWidth, "30");
  // 30 cm at 300 dpi is 30 / 2.54 * 300 = 3543.3, kept as 3543 whole pixels.
  EXPECT_EQ(PP().width, 3543);
  Choose(dialog->CBunits, "pixel");
  Type(dialog->TFBoardWidth, "1000");
  EXPECT_EQ(PP().width, 1000);
  Choose(dialog->CBunits, "inch");
  EXPECT_EQ(dialog->TFBoardWidth->GetText(), "3.333");
  Choose(dialog->CBunits, "cm");
  // 1000 / 300 * 2.54 is 8.4667, so the text is cut after two decimals and not rounded to 8.47.
  EXPECT_EQ(dialog->TFBoardWidth->GetText(), "8.46");
  // Leaving a field as it was shown keeps the pixels: 8.46 cm would be 999.
  SimulateFocusOut(dialog->TFBoardWidth->textfield.get());
  Pump();
  EXPECT_EQ(PP().width, 1000);
}

TEST_F(BoardSetupTest, TypedLengthsStayOnTheBoard) {
  Open(1);
  struct TCase {
    TTextFieldBRef field;
    std::string text;
    // A pointer to member lets one loop check a different field of the parameters in each case.
    int32_t TBoardParameters::*value;
    int32_t expected;
    std::string message;
  };
  const std::string tooBig = "Maximum size is 6400 pixels!",
                    tooSmall = "Minimum size is 50 pixels!";
  // The cases run in order on one board, so the order matters. The width is set back to 2000
  // before the area cases, which expect 2000 as their upper bound. Board sizes out of range bring
  // a message, while areas and spacings are brought into range silently; an area keeps at least 1
  // pixel, but a spacing may be 0.
  const std::vector<TCase> cases = {
      {dialog->TFBoardWidth, "99999999999", &TBoardParameters::width, 6400, tooBig},
      {dialog->TFBoardWidth, "abc", &TBoardParameters::width, 50, tooSmall},
      {dialog->TFBoardWidth, "nan", &TBoardParameters::width, 50, tooSmall},
      {dialog->TFBoardHeight, "-7", &TBoardParameters::height, 50, tooSmall},
      {dialog->TFBoardHeight, "6401", &TBoardParameters::height, 6400, tooBig},
      {dialog->TFBoardWidth, "2000", &TBoardParameters::width, 2000, ""},
      {dialog->TFtrimWidth, "0", &TBoardParameters::wTrimArea, 1, ""},
      {dialog->TFtrimWidth, "1e30", &TBoardParameters::wTrimArea, 2000, ""},
      {dialog->TFsafeHeight, "-1", &TBoardParameters::hSafeArea, 1, ""},
      {dialog->TFborderHorizontal, "99999", &TBoardParameters::panelsSpacingHorizontal, 2000, ""},
      {dialog->TFborderVertical, "-3", &TBoardParameters::panelsSpacingVertical, 0, ""},
  };
  for (const TCase& c : cases) {
    // Cleared per case, so the comparison below sees the messages of this case alone.
    responder->records.clear();
    Type(c.field, c.text);
    EXPECT_EQ(PP().*c.value, c.expected) << c.text;
    EXPECT_EQ(responder->Texts(),
              c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
        << c.text;
  }
}

TEST_F(BoardSetupTest, CenterDisablesThatAreasPlace) {
  // The flags are set on the template before opening, because the new board takes its values from
  // there. Starting with one area centred and the other not tests both directions of the switch.
  CurrentBoardTemplate->trimAreaCenter = 0;
  CurrentBoardTemplate->safeAreaCenter = 1;
  Open(1);
  EXPECT_FALSE(dialog->TFtrimX->Disabled());
  EXPECT_TRUE(dialog->TFsafeX->Disabled());
  EXPECT_TRUE(dialog->TFsafeY->Disabled());
  SimulateClick(dialog->BtrimCenter.get());
  Pump();
  EXPECT_EQ(PP().trimAreaCenter, 1);
  EXPECT_EQ(dialog->BtrimCenter->State(), 1);
  EXPECT_TRUE(dialog->TFtrimX->Disabled());
  EXPECT_TRUE(dialog->TFtrimY->Disabled());
  SimulateClick(dialog->BsafeCenter.get());
  Pump();
  EXPECT_EQ(PP().safeAreaCenter, 0);
  EXPECT_FALSE(dialog->TFsafeX->Disabled());
}

TEST_F(BoardSetupTest, CancelOfAnEditPutsEverythingBack) {
  board->name = "page";
  const std::string before = PapaBytes(*board->PP);
  // Starts at 0 so that the dialog turning the frames on can be seen.
  ShowBoardAreasFrames = 0;
  Open(0);
  EXPECT_EQ(ShowBoardAreasFrames, 1);
  Type(dialog->TFname, "renamed");
  // Choosing a template changes both the global current template and the board's own parameters,
  // so Cancel has two things to undo here.
  Choose(dialog->CBtemplates, "B");
  EXPECT_EQ(CurrentBoardTemplate->name, "B");
  EXPECT_EQ(PP().width, 1000);
  Choose(dialog->CBunits, "inch");
  Type(dialog->TFBoardHeight, "4");
  Choose(dialog->CBdpi, "600");
  SimulateClick(dialog->BCancel.get());
  Pump();
  EXPECT_EQ(ActiveBoard, board);
  EXPECT_EQ(PapaBytes(*board->PP), before);
  // The name typed above belongs to the board object, so it is checked apart from the parameter
  // bytes.
  EXPECT_EQ(board->name, "page");
  EXPECT_EQ(CurrentBoardTemplate->name, "A");
  EXPECT_EQ(WindowsManagerState.state, TWindowsManagerState::NORMAL);
  EXPECT_EQ(BoardModified, 0);
  // Late reports of the hidden window change nothing.
  Type(dialog->TFBoardWidth, "123");
  EXPECT_EQ(PapaBytes(*board->PP), before);
}

TEST_F(BoardSetupTest, AColourButtonEditsThatColourOfTheBoardInPlace) {
  TGadgetRef pickerWindow =
      CreateWindow("Color Picker", 0, 0, 415, 200, nullptr, WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS);
  MainColorPicker =
      TMainColorPicker::Make(pickerWindow.get(), nullptr, LoadInterfacePixmap("i_color_marker.png"),
                             LoadInterfacePixmap("i_color_markerB.png"));
  const std::string before = PapaBytes(*board->PP);
  Open(0);
  SimulateMousePress(dialog->BcolorPaper->Panel.get(), 1, 5, 5);
  SimulateMouseRelease(dialog->BcolorPaper->Panel.get(), 1, 5, 5);
  Pump();
  EXPECT_EQ(WindowsManagerState.state, TWindowsManagerState::COLOR_PICKER);
  EXPECT_EQ(WindowsManagerState.ColorPickerOwner, dialog);
  // The picker holds the address of the board's own colour, not a copy. Setting 10, 20, 30 through
  // it therefore shows in the board at once, and Cancel has to bring the old colour back.
  EXPECT_EQ(MainColorPicker->Color.get(), &PP().ColorPaper);
  MainColorPicker->Color->Set(10, 20, 30, 1.0f);
  EXPECT_EQ(PP().ColorPaper.R, 10);
  // The picker is not closed through its own controls here, so the state is returned to the dialog
  // by hand before Cancel.
  WindowsManagerState.state = TWindowsManagerState::BOARD_SETUP;
  dialog->Cancel();
  EXPECT_EQ(PapaBytes(*board->PP), before);
  // The globals let go of the dialog and the picker before the picker's window is freed, so later
  // tests do not meet them.
  WindowsManagerState.ColorPickerOwner = nullptr;
  MainColorPicker = nullptr;
  pickerWindow->Free();
}

TEST_F(BoardSetupTest, OkAfterAnEditMarksTheBoardChanged) {
  // The first round presses Ok without an edit and must leave the flag at 0. That shows the 1 in
  // the second round comes from the typed trim width and not from Ok itself.
  BoardModified = 0;
  Open(0);
  SimulateClick(dialog->BOk.get());
  Pump();
  EXPECT_EQ(BoardModified, 0);
  Open(0);
  Type(dialog->TFtrimWidth, "500");
  SimulateClick(dialog->BOk.get());
  Pump();
  EXPECT_EQ(BoardModified, 1);
  EXPECT_EQ(board->PP->wTrimArea, 500);
  EXPECT_EQ(WindowsManagerState.state, TWindowsManagerState::NORMAL);
}

TEST_F(BoardSetupTest, CancelOfANewBoard) {
  const int32_t frames = ShowBoardAreasFrames;
  // The first round has no board open beforehand, so Cancel must bring back a null active board;
  // the second must bring back the previous board.
  for (const bool previous : {false, true}) {
    if (!previous) ActiveBoard = nullptr;
    Open(1);
    ASSERT_NE(ActiveBoard, nullptr);
    EXPECT_NE(ActiveBoard, board);
    EXPECT_EQ(PP().width, 2000);
    Choose(dialog->CBtemplates, "B");
    SimulateClick(dialog->BCancel.get());
    Pump();
    EXPECT_EQ(ActiveBoard, previous ? board : nullptr) << previous;
    EXPECT_EQ(CurrentBoardTemplate->name, "A");
    EXPECT_EQ(ShowBoardAreasFrames, frames);
    // The previous board stays open while the new one is being set up, so a cancelled new board
    // must not have called the close hook.
    EXPECT_TRUE(closed.empty());
    // Undoes the null of the first round, so the second one starts with a board.
    ActiveBoard = board;
  }
}

TEST_F(BoardSetupTest, OkOfANewBoardClosesThePreviousOneAndMakesTheBackgroundPanel) {
  Open(1);
  const TBoardRef made = ActiveBoard;
  SimulateClick(dialog->BOk.get());
  Pump();
  EXPECT_EQ(ActiveBoard, made);
  // The new board is active both before and after the click, yet the hook recorded the old one.
  // The dialog thus makes the previous board active while it is being closed.
  EXPECT_EQ(closed, std::vector<TBoardRef>{board});
  EXPECT_EQ(opened, 1);
  ASSERT_EQ(made->Panels->size(), 1u);
  const auto panel = std::dynamic_pointer_cast<TPicturePanel>(made->Panels->front());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->name, "Background Panel");
  EXPECT_EQ(panel->locked, 1);
  ASSERT_EQ(panel->LayersGroups->size(), 1u);
  const auto group = Group(*panel);
  ASSERT_EQ(group->Layers->size(), 1u);
  // The new background layer is also the selected element.
  EXPECT_EQ(SelectedElement, group->Layers->front());
  EXPECT_EQ(made->idNamePanel, 1);
  EXPECT_EQ(WindowsManagerState.state, TWindowsManagerState::NORMAL);
}

TEST_F(BoardSetupTest, BoardsFromHostileFilesShowFiniteTexts) {
  // A resolution of 0 would divide by zero in unit conversions, and unit 9 lies outside the
  // choices of the list.
  auto hostile = Template("hostile", 30, 30, 0);
  hostile->unit = 9;
  board->PP = hostile;
  Open(0);
  for (const TTextFieldBRef& f : {dialog->TFBoardWidth, dialog->TFBoardHeight, dialog->TFtrimX,
                                  dialog->TFsafeWidth, dialog->TFborderVertical}) {
    const std::string text = f->GetText();
    // Digits alone are accepted, so a sign, a decimal point, "inf" or "nan" would fail.
    EXPECT_EQ(text.find_first_not_of("0123456789"), std::string::npos) << text;
  }
  EXPECT_EQ(dialog->CBunits->ItemText(dialog->CBunits->SelectedItem()), "pixel");
  // A resolution of 0 counts as 300, so the hi-res text shows 600 beside the doubled 30 x 30.
  EXPECT_EQ(dialog->SizeInPixelsHiresLabel->Text(), "60 x 60 pix (600 ppi)");
  Type(dialog->TFBoardWidth, "31");
  // Opening left the undersized board as it was, but a typed 31 is raised to the minimum of 50.
  EXPECT_EQ(PP().width, 50);
  Choose(dialog->CBunits, "cm");
  // 50 / 300 * 2.54 is 0.423, cut to two decimals. Going to 600 dpi below then doubles the 50
  // pixels to 100.
  EXPECT_EQ(dialog->TFBoardWidth->GetText(), "0.42");
  Choose(dialog->CBdpi, "600");
  EXPECT_EQ(PP().dpi, 600);
  EXPECT_EQ(PP().width, 100);
  Type(dialog->TFBoardHeight, "1e9");
  EXPECT_EQ(PP().height, 6400);
}

TEST_F(BoardSetupTest, HostileParameterFilesGiveFiniteTextsAndTypingStaysInRange) {
  struct TCase {
    std::string fixture;
    std::string shownWidth;
  };
  // Widths shown: dpi 0 counts as 300, unit 9 as pixel.
  const TCase cases[] = {
      {"template_unit_9.txt", "2551"},
      {"board_dpi_0.txt", "21.59"},
      {"board_30x30.txt", "0.25"},
  };
  // The whole text has to match, so an empty text, "inf", "nan" and exponent forms are refused.
  const std::regex finite("-?[0-9]+(\\.[0-9]+)?");
  for (const TCase& c : cases) {
    std::ifstream in(std::string(QUILLORA_FIXTURES_DIR) + "/panels/bad/" + c.fixture,
                     std::ios::binary);
    // The braces keep this from being parsed as a function declaration. A file that cannot be
    // opened gives an empty text, which the next check reports.
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(text.empty()) << c.fixture;
    auto pp = std::make_shared<TBoardParameters>();
    TMemoryStream stream(reinterpret_cast<const uint8_t*>(text.data()),
                         static_cast<int64_t>(text.size()));
    pp->LoadParameters(&stream);
    board->PP = pp;
    // What Cancel gives back: the file's values as any board brings them in
    // line.
    const TBoardParametersRef expected = pp->Copy();
    // The copy is made and updated before the dialog opens, since the dialog edits the board's
    // parameters while it is open.
    expected->Update_();
    Open(0);
    EXPECT_EQ(dialog->TFBoardWidth->GetText(), c.shownWidth) << c.fixture;
    for (const TTextFieldBRef& f :
         {dialog->TFBoardWidth, dialog->TFBoardHeight, dialog->TFtrimX, dialog->TFtrimY,
          dialog->TFtrimWidth, dialog->TFtrimHeight, dialog->TFsafeX, dialog->TFsafeY,
          dialog->TFsafeWidth, dialog->TFsafeHeight, dialog->TFborderHorizontal,
          dialog->TFborderVertical})
      EXPECT_TRUE(std::regex_match(f->GetText(), finite)) << c.fixture << ": " << f->GetText();
    EXPECT_NE(dialog->SizeInPixelsHiresLabel->Text().find("pix (600 ppi)"), std::string::npos)
        << c.fixture;
    // The first two numbers do not fit in 32 bits, so they test the clamp before the conversion to
    // whole pixels. Infinity ends at the maximum, while "nan", which compares false with both
    // limits, must still end at the minimum.
    const struct {
      std::string typed;
      int32_t width;
      std::string message;
    } typing[] = {{"99999999999", 6400, "Maximum size is 6400 pixels!"},
                  {"-99999999999", 50, "Minimum size is 50 pixels!"},
                  {"inf", 6400, "Maximum size is 6400 pixels!"},
                  {"nan", 50, "Minimum size is 50 pixels!"}};
    for (const auto& t : typing) {
      responder->records.clear();
      Type(dialog->TFBoardWidth, t.typed);
      EXPECT_EQ(PP().width, t.width) << c.fixture << " " << t.typed;
      EXPECT_EQ(responder->Texts(), std::vector<std::string>{t.message}) << t.typed;
    }
    // Cancelling in each round also closes the dialog before the next file's parameters replace
    // these.
    SimulateClick(dialog->BCancel.get());
    Pump();
    EXPECT_EQ(PapaBytes(*board->PP), PapaBytes(*expected)) << c.fixture;
  }
}

}  // namespace
