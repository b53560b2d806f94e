// The Settings window: numbers clamp as they are typed, Ok says what takes
// effect later, and a chosen temporary folder is used only through a folder
// of the program's own that could be made and written.
#include "panels/dialogs/settings_dialog.h"

#include <sys/stat.h>

#include "document/view_state.h"
#include "foundation/program_identity.h"
#include "foundation/user_folders.h"
#include "panels/dialogs_test_setup.h"
#include "raster/start_up_limits.h"
#include "tools/direction_constraints.h"
#include "widgets/color/main_color_picker.h"

namespace {

// Each test gets a freshly built dialog over process-wide settings. SetUp copies those settings
// before anything changes them and TearDown writes the copies back, so no test sees values left by
// another. A setting that a new test changes has to be added to both.
class SettingsDialog : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    // The order matters: TearDown restores by index, 0 for the angle step, 1 for the brush size, 2
    // for the spacing switch.
    stored = {AngleConstraintStep, QuickStraightLineBrushSize, UseBrushSpacingMinFactor};
    storedDriver = GfxDriverSetting;
    storedTmp = GameCustom->pathTemporaryFiles;
    storedTmpNew = GameCustom->pathTemporaryFilesNew;
    storedFolder = lastAccessedDirectory;
    // Starts the switch as on, so that the first click in a test turns it off, the one direction
    // that warns.
    UseBrushSpacingMinFactor = 1;
    TGadget* w = MakeWindow("Settings", 400, 370);
    dialog = TGGsettings::Make(0, 0, 400, 370, w);
    dialog->UpdateGadgets();
    WindowsManagerState.state = TWindowsManagerState::SETTINGS;
  }
  void TearDown() override {
    AngleConstraintStep = stored[0];
    QuickStraightLineBrushSize = stored[1];
    UseBrushSpacingMinFactor = stored[2];
    GfxDriverSetting = storedDriver;
    GameCustom->pathTemporaryFiles = storedTmp;
    GameCustom->pathTemporaryFilesNew = storedTmpNew;
    lastAccessedDirectory = storedFolder;
    DialogsTest::TearDown();
  }
  // Hands the event straight to the dialog instead of the queue, so its reaction is complete on
  // return and no Pump is needed.
  void Enter(const TTextFieldBRef& field, const std::string& text) {
    field->SetText(text);
    dialog->ManageEvent(TEvent::Make(EVENT_GADGET_ACTION, field));
  }
  // A simulated click only takes effect once the queue is drained, hence the Pump before the
  // caller checks anything.
  void Click(const TGadgetRef& button) {
    SimulateClick(button.get());
    Pump();
  }
  std::shared_ptr<TGGsettings> dialog;
  std::vector<int32_t> stored;
  std::string storedDriver, storedTmp, storedTmpNew, storedFolder;
};

TEST_F(SettingsDialog, NumbersClampAsTheyAreTyped) {
  struct TCase {
    bool angle;
    const char* typed;
    int32_t value;
  };
  // The angle stays within 5 to 90, so 3 becomes 5 and 200 becomes 90. The brush size has a lower
  // bound of 1, so -7 becomes 1, and a number too big for 32 bits ends at 2147483647 instead of
  // wrapping. Text without a number falls to the lower bound, as "abc" gives 5.
  const TCase cases[] = {
      {true, "3", 5},  {true, "200", 90}, {true, "30", 30},  {true, "abc", 5},
      {false, "0", 1}, {false, "-7", 1},  {false, "12", 12}, {false, "99999999999", 2147483647}};
  for (const TCase& c : cases) {
    const TTextFieldBRef& field =
        c.angle ? dialog->TFangleStep : dialog->TFquickStraightLineBrushSize;
    Enter(field, c.typed);
    EXPECT_EQ(c.angle ? AngleConstraintStep : QuickStraightLineBrushSize, c.value) << c.typed;
    // The field is rewritten too, so what the user sees equals what is stored.
    EXPECT_EQ(field->GetText(), std::to_string(c.value)) << c.typed;
  }
}

TEST_F(SettingsDialog, OkSaysWhatTakesEffectLater) {
  // One painter: the driver cannot be changed, and is written back as read.
  EXPECT_TRUE(dialog->CBgfxDrivers->Disabled());
  EXPECT_EQ(dialog->CBgfxDrivers->CountItems(), 1);
  GfxDriverSetting = "OPENGL";
  dialog->UpdateGadgets();
  // Sent by hand because the box is disabled. Even when its event arrives, the driver name read
  // from the settings must survive Ok.
  dialog->ManageEvent(TEvent::Make(EVENT_GADGET_ACTION, dialog->CBgfxDrivers));
  Click(dialog->Bok);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(GfxDriverSetting, "OPENGL");
  EXPECT_EQ(WindowsManagerState.state, TWindowsManagerState::NORMAL);

  // Unchecking the spacing switch warns once; checking it again does not.
  dialog->UpdateGadgets();
  Click(dialog->BuseBrushSpacingMinFactor);
  EXPECT_EQ(UseBrushSpacingMinFactor, 0);
  Click(dialog->Bok);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0],
            "Minimum brush spacing has been disabled! The application can slow down "
            "considerably when using big brushes with low spacing!");
  // Recorded messages pile up across clicks, so the earlier warning has to go before an empty list
  // can prove anything.
  responder->records.clear();
  dialog->UpdateGadgets();
  Click(dialog->BuseBrushSpacingMinFactor);
  EXPECT_EQ(UseBrushSpacingMinFactor, 1);
  Click(dialog->Bok);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(SettingsDialog, AChosenFolderIsUsedThroughTheProgramsOwnFolder) {
  const std::string chosen = folder + "chosen";
  ASSERT_TRUE(CreateFolder(chosen));
  const std::string file = folder + "a-file";
  ASSERT_TRUE(SaveFileAtomically(file, [](TStream& s) { return s.WriteLine("x"); }));
  const std::string dedicated = chosen + "/quillora-tmp/";
  const std::string inUse = GameCustom->pathTemporaryFiles;

  // Refused: nothing changes and the message names the folder it tried.
  struct TRefused {
    std::string chosen, tried;
  };
  // A folder cannot be made below a regular file, which covers the first row. The second shows
  // that backslashes are turned before the program's own folder name is added, so the message
  // reads C:/Temp/x/quillora-tmp/.
  const TRefused refused[] = {
      {file, file + "/quillora-tmp/"},
      {"C:\\Temp\\x", "C:/Temp/x/quillora-tmp/"},
      {"/proc", "/proc/quillora-tmp/"},
      {"..", "../quillora-tmp/"},
  };
  for (const TRefused& r : refused) {
    responder->records.clear();
    responder->paths = {r.chosen};
    Click(dialog->BsetTmpDir);
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"This folder can not hold temporary files: " + r.tried})
        << r.chosen;
    // newTmpDir is the pending choice; a refusal leaves it at the folder in use.
    EXPECT_EQ(dialog->newTmpDir, inUse) << r.chosen;
  }

  responder->records.clear();
  responder->paths = {chosen};
  Click(dialog->BsetTmpDir);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(dialog->newTmpDir, dedicated);
  EXPECT_EQ(FileType(dedicated), FILETYPE_FOLDER);
  EXPECT_EQ(ListFolder(dedicated).size(), 0u);  // the write test left nothing
  // The requester's starting place is the folder the user picked, not the one made inside it.
  EXPECT_EQ(lastAccessedDirectory, chosen + "/");
  // The label keeps the last 25 characters. The ending /quillora-tmp/ takes 14 of them, which
  // leaves 11 for the path before it. The expression needs a path of at least 25 characters.
  EXPECT_EQ(dialog->LabelTmpDirGadget->Text(), "..." + dedicated.substr(dedicated.size() - 25));
  // Choosing the program's folder itself keeps it.
  responder->paths = {dedicated};
  // The ending is already there, so it must not be added a second time.
  Click(dialog->BsetTmpDir);
  EXPECT_EQ(dialog->newTmpDir, dedicated);

  Click(dialog->Bok);
  EXPECT_EQ(Messages(),
            std::vector<std::string>{"New system settings will take place at the next start of the "
                                     "application."});
  // Ok writes only the value for the next start; the running program goes on with its present
  // folder.
  EXPECT_EQ(GameCustom->pathTemporaryFilesNew, dedicated);
  EXPECT_EQ(GameCustom->pathTemporaryFiles, inUse);

  // Cancel drops a chosen folder.
  GameCustom->pathTemporaryFilesNew = inUse;
  dialog->UpdateGadgets();
  responder->paths = {chosen};
  Click(dialog->BsetTmpDir);
  Click(dialog->Bcancel);
  EXPECT_EQ(GameCustom->pathTemporaryFilesNew, inUse);
}

TEST_F(SettingsDialog, TheColourPickerRoundTripKeepsAChosenFolder) {
  const std::string chosen = folder + "picked";
  ASSERT_TRUE(CreateFolder(chosen));
  responder->paths = {chosen};
  Click(dialog->BsetTmpDir);
  ASSERT_EQ(dialog->newTmpDir, chosen + "/quillora-tmp/");
  // Must exist before the colour button's event, because the dialog gives its colour object to
  // this picker.
  MainColorPicker = TMainColorPicker::Make(window.get(), nullptr, nullptr, nullptr);
  dialog->ManageEvent(TEvent::Make(EVENT_GADGET_ACTION, dialog->Bcolor1));
  EXPECT_EQ(WindowsManagerState.state, TWindowsManagerState::COLOR_PICKER);
  EXPECT_EQ(MainColorPicker->Color, SelectionLineColor1);
  // The picker's Ok: the owner refreshed on leaving it, then the window
  // opens again.
  SelectionLineColor1->Set(10, 20, 200, 1);
  WindowsManagerState.state = TWindowsManagerState::NORMAL;
  // Two refreshes follow the trip, one in the NORMAL state and one in SETTINGS. Neither may reload
  // the folder from the settings, or the pending choice would be lost.
  dialog->UpdateGadgets();
  WindowsManagerState.state = TWindowsManagerState::SETTINGS;
  dialog->UpdateGadgets();
  MainColorPicker = nullptr;
  EXPECT_EQ(dialog->newTmpDir, chosen + "/quillora-tmp/");
  // Red sits in the lowest byte: 0A is 10, 14 is 20, C8 is 200, and FF on top is full alpha.
  EXPECT_EQ(dialog->Bcolor1->Panel->Pixmap()->ReadPixel(10, 10), 0xFFC8140Au);
  // The next opening starts from the settings in force again.
  dialog->UpdateGadgets();
  EXPECT_EQ(dialog->newTmpDir, GameCustom->pathTemporaryFiles);
}

TEST_F(SettingsDialog, BackslashesBecomeSlashes) {
  EXPECT_EQ(BackslashesToSlashes("C:\\Temp\\x"), "C:/Temp/x");
  EXPECT_EQ(BackslashesToSlashes("a/b"), "a/b");
}

}  // namespace
