// The framework's game object: its settings files, and a small game running
// headless through its own loop.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "foundation/foundation_fixture.h"
#include "foundation/framework/game_common.h"
#include "foundation/framework/screen_matrix.h"
#include "foundation/input_state.h"
#include "platform/gui_application.h"
#include "platform/gui_test_driver.h"
#include "platform/gui_windows.h"
#include "platform/runtime_error.h"
#include "platform/system.h"

namespace {

// Expected text of the drivers file, with two placeholders. The comparison is byte for byte, so
// the remarks, blank lines and CRLF endings are all part of it.
const char* const kDriversIni =
    "* FORCE GRAPHIC DRIVER - USE ONLY IF YOU ENCOUNTER PROBLEMS WITH AUTO SELECTED DRIVER! \r\n"
    "*   -1 - AUTO SELECTED \r\n"
    "*    0 - DX7 \r\n"
    "*    1 - DX9 (NOT FULLY SUPPORTED)\r\n"
    "*    2 - OPENGL \r\n"
    "\r\n"
    "FORCE GRAPHIC DRIVER=%FORCE%\r\n"
    "\r\n"
    "\r\n"
    "*SELECTED GRAPHIC DRIVER. DO NOT CHANGE THE FOLLOWING LINES!\r\n"
    "GRAPHIC DRIVER=%DRIVER%\r\n"
    "FR=-1\r\n";

std::string DriversIni(const std::string& force, const std::string& driver) {
  std::string text = kDriversIni;
  // The counts 7 and 8 are the lengths of the placeholders, percent signs included, and each
  // placeholder occurs once in the text.
  text.replace(text.find("%FORCE%"), 7, force);
  text.replace(text.find("%DRIVER%"), 8, driver);
  return text;
}

// Gives each test a fresh folder set and a fresh game object. The base SetUp runs first because
// the paths depend on its folders, and TearDown releases the game and its graphics before the base
// cleans up. The screen graphic and the matrix are globals, so they are cleared at both ends to
// keep one test's screen out of the next.
class GameObject : public FoundationFolders {
 protected:
  void SetUp() override {
    FoundationFolders::SetUp();
    InitGameFramework();
    InitFrameTiming();
    ScreenGraphic = nullptr;
    ProjectionMatrix = nullptr;
    GameCustom->SetPaths("Brantek/Quillora/");
  }
  void TearDown() override {
    GameCustom.reset();
    ScreenGraphic = nullptr;
    ProjectionMatrix = nullptr;
    SetGraphics(TGraphicsRef());
    FoundationFolders::TearDown();
  }
  std::string Drivers() const { return AppFolder() + "drivers.ini"; }
  // The program's own settings file is named after the running executable, so its name follows the
  // test binary.
  std::string GameIni() const { return AppFolder() + StripFolder(ExecutablePath()) + ".ini"; }
  void WriteDrivers(const std::string& text) {
    // A failed assertion leaves just this helper; the calling test goes on.
    ASSERT_TRUE(SaveFileAtomically(Drivers(), [&](TStream& s) { return s.WriteChars(text); }));
  }
};

// A title screen: fills the matrix white and fades out to the exit screen
// on its first step.
class TTitleScreen : public TScreen {
 public:
  int32_t Logic() override {
    // The flag lets the fade start once. Calling Init again on each step would restart it, and the
    // screen would not be left.
    if (!started) GameCustom->GameFade->Init(500, 1, 0, 0, 0);
    started = true;
    return 0;
  }
  int32_t Draw() override {
    SetClearColor(0, 0, 255);
    ClearGraphics();
    SetDrawColor(255, 255, 255);
    // Coordinates are those of the 600 x 400 matrix, not window pixels, so this fills the whole
    // view at whatever size the window has.
    DrawRect(0, 0, 600, 400);
    // The fade is drawn last so that it darkens what is already there.
    GameCustom->GameFade->Draw();
    return 0;
  }
  bool started = false;
};

uint8_t RedAt(int x, int y) {
  // Red alone is enough to tell the two colours apart: the blue clear colour has 0 and the white
  // rectangle 255.
  return GrabGraphicsPixmap(x, y, 1, 1)->pixels[0];
}

}  // namespace

TEST_F(GameObject, FirstStartWritesBothFilesTheSecondReadsThemBack) {
  GameCustom->Init();
  EXPECT_EQ(ReadAll(Drivers()), DriversIni("-1", "0"));
  EXPECT_EQ(ReadAll(GameIni()), "FIRST START=1\r\n");
  EXPECT_EQ(ProgressMarker, "TGame/Init 40");
  ASSERT_TRUE(GameCustom->GameSegments);
  EXPECT_EQ(GameCustom->GameSegments->at("ExitScreen"), GameCustom->ExitScreen);
  EXPECT_EQ(GameCustom->pauseKey, 80);

  // A lower-case key and a bare line feed are accepted on reading. The save that follows writes
  // the key in capitals with CRLF, as the last check shows.
  ASSERT_TRUE(
      SaveFileAtomically(GameIni(), [](TStream& s) { return s.WriteChars("first start=0\n"); }));
  WriteDrivers(DriversIni("-1", "2"));
  // A second game object has to take its values from the files, since it shares no fields with the
  // first.
  auto second = std::make_shared<TGameCustom>();
  second->SetPaths("Brantek/Quillora/");
  second->Init();
  EXPECT_EQ(second->firstStart, 0);
  EXPECT_EQ(graphicDriver, 2);
  EXPECT_EQ(second->forceSoundDriver, -1);  // not in the program's file: left as it was
  EXPECT_EQ(ReadAll(GameIni()), "FIRST START=0\r\n");
}

TEST_F(GameObject, ForcedDriverSwitchesAndSaves) {
  // The text is built twice because find needs a string to search while replace works on the other
  // one. Both are identical, so the position fits. The stored frame rate becomes 75.
  WriteDrivers(DriversIni("2", "0").replace(DriversIni("2", "0").find("FR=-1"), 5, "FR=75"));
  GameCustom->Init();
  EXPECT_EQ(GameCustom->forceDriver, 2);
  EXPECT_EQ(graphicDriver, 2);
  // Moving from driver 0 to the forced driver 2 drops the stored rate of 75 and returns to -1,
  // which the saved file shows too.
  EXPECT_EQ(GameCustom->frameRate, -1);
  EXPECT_EQ(ReadAll(Drivers()), DriversIni("2", "2"));
}

TEST_F(GameObject, OutOfRangeDriverNumbersReadAsAutomatic) {
  WriteDrivers("FORCE GRAPHIC DRIVER=7\nGRAPHIC DRIVER=-3\n");
  GameCustom->Init();
  EXPECT_EQ(GameCustom->forceDriver, -1);
  EXPECT_EQ(graphicDriver, 0);
  // The file keeps its texts until the settings are next saved.
  EXPECT_EQ(ReadAll(Drivers()), DriversIni("7", "-3"));
  // The list is indexed by driver number. With no entry set there is nothing to move to, and the
  // answer is -1.
  driverAvailable = {0, 0, 0};
  EXPECT_EQ(NextAvailableDriver(0), -1);
  driverAvailable = {1, 0, 1};
  // The search skips the unavailable driver 1, and from 2 it wraps round to 0.
  EXPECT_EQ(NextAvailableDriver(0), 2);
  EXPECT_EQ(NextAvailableDriver(2), 0);
}

TEST_F(GameObject, ReadOnlyIniIsFatalAndLeftAlone) {
  WriteDrivers("GRAPHIC DRIVER=1\n");
  // Init has to rewrite this file because it lacks most of the settings, so taking away write
  // permission makes that save fail.
  chmod(Drivers().c_str(), 0444);
  try {
    GameCustom->Init();
    ADD_FAILURE() << "saved over a read-only file";
  } catch (const TRuntimeError& e) {
    EXPECT_EQ(std::string(e.what()), "Failed to save file " + Drivers());
  }
  // The failed save must leave the old content whole, not an empty or partly written file.
  EXPECT_EQ(ReadAll(Drivers()), "GRAPHIC DRIVER=1\n");
}

TEST_F(GameObject, FrameworkGameObjectHasNoSound) {
  // This is the base framework object, not the GameCustom one, and it writes its own set of
  // settings.
  TGameCommon game;
  game.subPath = AppFolder();
  game.Init();
  EXPECT_EQ(game.soundDriver, "None");
  EXPECT_EQ(game.OSVersion, "Linux");
  EXPECT_EQ(ReadAll(GameIni()),
            "FULL SCREEN=1\r\nSOUND=1\r\nMUSIC=1\r\nSOUND VOLUME=100\r\nMUSIC VOLUME=100\r\n");
  EXPECT_NE(ReadAll(Drivers()).find("FORCE SOUND DRIVER=-1\r\n"), std::string::npos);
  // The fixture cleared the global ScreenGraphic, and creating graphics without one must throw.
  EXPECT_THROW(game.GraphicsCreate(), TRuntimeError);  // no screen graphic
}

TEST_F(GameObject, GameRunsHeadless) {
  EnsureGuiApplication();
  GameCustom->Init();
  ASSERT_EQ(driverAvailable[2], 1);
  ScreenGraphic = std::make_shared<TScreenGraphic>();
  // The arguments are a ratio and a matrix height: 1.5 * 400 = 600 wide here, and 1.6 * 500 = 800
  // for the second.
  ScreenGraphic->AddSupportedScreenRatio(1.5f, 400, "");
  ScreenGraphic->AddSupportedScreenRatio(1.6f, 500, "");
  ScreenGraphic->MakeSize(1000, 1000);
  GameCustom->fullScreen = 0;
  GameCustom->GraphicsCreate();

  // No DirectX: the painter's driver is chosen and recorded.
  EXPECT_EQ(graphicDriver, 2);
  EXPECT_EQ(ReadAll(Drivers()), DriversIni("-1", "2"));
  ASSERT_TRUE(GameCustom->WindowHandle);
  // Pending window events are handled before the client size is read.
  ProcessToolkitEvents();
  EXPECT_EQ(GameCustom->WindowHandle->ClientWidth(), 800);
  // The 1.5 ratio won: 800 / 1.5 = 533.3, cut to 533. The matrix sizes below are those of the
  // first entry.
  EXPECT_EQ(GameCustom->WindowHandle->ClientHeight(), 533);
  ASSERT_EQ(CurrentGraphics(), GameGraphics);
  EXPECT_EQ(GraphicsWidth(), 800);
  EXPECT_EQ(GraphicsHeight(), 533);
  ASSERT_TRUE(ProjectionMatrix);
  EXPECT_EQ(ProjectionMatrix->width, 600);
  EXPECT_EQ(ProjectionMatrix->height, 400);
  EXPECT_EQ(GameCustom->GameRefreshRate, -1);

  // The pointer maps between the window and the matrix.
  Mouse.x = 400, Mouse.y = 266;
  Mouse.Manage();
  // 400 * 600 / 800 = 300. Vertically 266 * 400 / 533 = 199.6, hence the tolerance of 1.
  EXPECT_NEAR(Mouse.xP, 300, 1);
  EXPECT_NEAR(Mouse.yP, 200, 1);
  Mouse.SetPosition(300, 200);
  EXPECT_EQ(Mouse.x, 400);
  // The way back gives 200 * 533 / 400 = 266.5, and the fraction is dropped.
  EXPECT_EQ(Mouse.y, 266);

  auto title = std::make_shared<TTitleScreen>();
  title->name = "Title";
  title->destinationGameSegmentName = "ExitScreen";
  (*GameCustom->GameSegments)["Title"] = title;
  GameCustom->CurrentTScreen = title;
  int32_t result = 0;
  int calls = 0;
  // The limit of 100 calls keeps a game that does not end from hanging the test.
  while (result != -1 && calls < 100) {
    result = GameCustom->Logic();
    ++calls;
    if (calls == 1) {
      GameCustom->Draw();
      // The matrix's rectangle covers the whole window.
      EXPECT_EQ(RedAt(0, 0), 255);
      EXPECT_EQ(RedAt(799, 532), 255);
    }
    if (calls == 16) {
      GameCustom->Draw();
      // At 60 steps a second, 500 ms is 30 steps. The fade began in call 1, so call 16 is 15 steps
      // in, and half of 255 is about 128.
      EXPECT_NEAR(RedAt(200, 100), 128, 2);
    }
  }
  EXPECT_EQ(calls, 32);
  EXPECT_EQ(GameCustom->CurrentTScreen, GameCustom->ExitScreen);
  EXPECT_EQ(GameCustom->lastScreenName, "Title");

  // Full screen of a size the screen does not have: a window after all.
  EXPECT_EQ(GameCustom->ToggleFullScreen(1), 1);
  EXPECT_TRUE(GameCustom->WindowHandle);
  EXPECT_EQ(GameCustom->ForceWindowedMode, 1);
  EXPECT_EQ(GameCustom->fullScreen, 0);
  // The game is already in a window and on driver 2, so this and the next call ask for what is in
  // place, and both give 0.
  EXPECT_EQ(GameCustom->ToggleFullScreen(0), 0);
  EXPECT_EQ(GameCustom->SetDriver(2), 0);
}

TEST_F(GameObject, ScreenWithoutDestinationIsFatal) {
  GameCustom->Init();
  auto lost = std::make_shared<TScreen>();
  lost->name = "Lost";
  lost->destinationGameSegmentName = "Nowhere";
  GameCustom->CurrentTScreen = lost;
  // A fade of length 0 is over after one Manage, so ScreenChange goes on to look for the
  // destination.
  GameCustom->GameFade->Init(0, 1, 0, 0, 0);
  GameCustom->GameFade->Manage();
  try {
    GameCustom->ScreenChange();
    ADD_FAILURE() << "changed to a missing screen";
  } catch (const TRuntimeError& e) {
    // The message names the screen being left, not the destination that could not be found.
    EXPECT_STREQ(e.what(), "Screen 'Lost' does not have a destination screen set!");
  }
}
