// "settings.txt", "current.txt" and what quitting writes.
#include "app/settings/user_configuration.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "app/startup/quit_application.h"
#include "app/startup/start_program.h"
#include "app/startup/start_up_defaults.h"
#include "app_test_setup.h"
#include "brushes/painting_colors.h"
#include "document/view_state.h"
#include "panels/elements/elements_window.h"
#include "platform/files.h"
#include "platform/stream.h"
#include "raster/start_up_limits.h"
#include "tools/brush_engine.h"
#include "tools/direction_constraints.h"
#include "vector/splines/border_spline_layer.h"
#include "widgets/base/interface_globals.h"

namespace {

// Feeds settings and current values as text through memory streams into their readers, and checks
// the globals they set, the ranges they hold values to and the text the writers give. TextStream
// wraps a string for the two reading helpers, while FileText reads back a file that quitting
// wrote. The values are globals shared with later tests, so the fixture saves them first, the
// current values through the program's own writer, then sets the start-up defaults, and restores
// what it saved at the end.
TMemoryStream TextStream(const std::string& text) {
  return TMemoryStream(reinterpret_cast<const uint8_t*>(text.data()),
                       static_cast<int64_t>(text.size()));
}

void ReadSettingsText(const std::string& text) {
  TMemoryStream stream = TextStream(text);
  ReadSettings(stream);
}

// Passes on the reader's verdict: false when the first line is not the expected heading.
bool ReadCurrentText(const std::string& text) {
  TMemoryStream stream = TextStream(text);
  return ReadCurrentValues(stream);
}

// A file that cannot be opened gives an empty string, so the comparison fails without a null
// stream being read.
std::string FileText(const std::string& path) {
  TStreamRef stream = OpenReadStream(path);
  return stream ? stream->ReadChars(static_cast<int32_t>(stream->Size())) : std::string();
}

}  // namespace

class UserConfigurationTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The tests after these find the settings and current values as they
    // were (a grid cell, a frame width, a temporary folder of their own).
    for (size_t i = 0; i < Limits().size(); i++) limits[i] = *Limits()[i];
    // Strings, so they cannot go through the integer pointers of Limits().
    driver = GfxDriverSetting;
    temporary = GameCustom->pathTemporaryFiles;
    temporaryNew = GameCustom->pathTemporaryFilesNew;
    // Must come before the defaults are set, or the stream would hold the defaults instead of the
    // earlier values.
    ASSERT_TRUE(WriteCurrentValues(values));
    SetStartUpDefaults();
    SettingsOutdated = 0;
  }
  void TearDown() override {
    // Writing left the position at the end of the stream.
    values.Seek(0);
    ReadCurrentValues(values);
    for (size_t i = 0; i < Limits().size(); i++) *Limits()[i] = limits[i];
    GfxDriverSetting = driver;
    GameCustom->pathTemporaryFiles = temporary;
    GameCustom->pathTemporaryFilesNew = temporaryNew;
    SettingsOutdated = 0;
    AppTest::TearDown();
  }

 private:
  // What the settings file and the start-up defaults set besides the driver
  // and the temporary folder.
  static std::array<int32_t*, 7> Limits() {
    // The loops pair this list with limits by index. Both array sizes must change with it: a size
    // larger than the list leaves null pointers that the loops would dereference.
    return {&PanelMaxSize,
            &BrushMaxSize,
            &DabSizeThreshold,
            &BrushSpacingMinFactor,
            &UseBrushSpacingMinFactor,
            &SaveDeletedElementData,
            &UpdateCheckEnabled};
  }
  std::array<int32_t, 7> limits{};
  TMemoryStream values;
  std::string driver, temporary, temporaryNew;
};

// The writer puts 1.081, so 1.080 counts as another version. Reading stops at that line, and the
// driver and size after it keep their defaults.
TEST_F(UserConfigurationTest, AnotherVersionStopsReadingAndMarksTheSettingsOutdated) {
  ReadSettingsText("version:1.080\r\ngfxDriver:OPENGL\r\npanel max size:2000\r\n");
  EXPECT_EQ(SettingsOutdated, 1);
  EXPECT_EQ(GfxDriverSetting, "DX9");
  EXPECT_EQ(PanelMaxSize, 6400);

  SettingsOutdated = 0;
  // Without a version line the settings are accepted and not marked as outdated.
  ReadSettingsText("gfxDriver:OPENGL\r\npanel max size:2000\r\n");
  EXPECT_EQ(SettingsOutdated, 0);
  EXPECT_EQ(GfxDriverSetting, "OPENGL");
  EXPECT_EQ(PanelMaxSize, 2000);
}

TEST_F(UserConfigurationTest, PanelMaxSizeAndSpacingFlagAreHeldToUsableValues) {
  // Leading digits count and the rest is dropped, a leading blank is skipped, and "$1000" is read
  // as hexadecimal, 4096. The result is held to 1024 to 16384, so 99999 gives 16384 and -5 gives
  // 1024; text without a number gives 6400.
  const std::pair<const char*, int32_t> sizes[] = {{"7000abc", 7000}, {"abc", 6400},  {"", 6400},
                                                   {"99999", 16384},  {"0", 1024},    {"-5", 1024},
                                                   {" 2048", 2048},   {"$1000", 4096}};
  for (const auto& [value, expected] : sizes) {
    // Each row starts afresh; otherwise "abc" would start from the 7000 the row before it left.
    PanelMaxSize = 6400;
    ReadSettingsText(std::string("panel max size:") + value);
    EXPECT_EQ(PanelMaxSize, expected) << value;
  }
  // Held to 0 or 1: 5 becomes 1 and -3 becomes 0.
  const std::pair<const char*, int32_t> flags[] = {{"0", 0}, {"1", 1}, {"5", 1}, {"-3", 0}};
  for (const auto& [value, expected] : flags) {
    ReadSettingsText(std::string("use brush spacing min factor:") + value);
    EXPECT_EQ(UseBrushSpacingMinFactor, expected) << value;
  }
}

TEST_F(UserConfigurationTest, SettingsAreWrittenInTheirOrder) {
  // The new folder is the one written as tmpDir, not the folder in use.
  GameCustom->pathTemporaryFilesNew = "/tmp/q/";
  TMemoryStream stream;
  ASSERT_TRUE(WriteSettings(stream));
  // The length comes from the stream, as the buffer is not taken to end in a zero.
  const TBankRef& bank = stream.Bank();
  EXPECT_EQ(
      std::string(reinterpret_cast<const char*>(bank->Buf()), static_cast<size_t>(stream.Size())),
      "version:1.081\r\n-----------------------------\r\ngfxDriver:DX9\r\n"
      "tmpDir:/tmp/q/\r\nuse brush spacing min factor:1\r\n"
      "-----------------------------\r\n"
      "Warning! It is not recommended to change the following parameter!\r\n"
      "panel max size:6400\r\n");
}

TEST_F(UserConfigurationTest, CurrentValuesRoundTrip) {
  ShowGrid = 1;
  GridCellWidth = 37;
  PanelFrameLineWidth = 9;
  AngleConstraintStep = 30;
  PrimaryColor->Set(10, 20, 30, 1.0f);
  // Has to be a folder that exists, since the reader empties a directory it cannot find.
  lastAccessedDirectory = ExtractFolder(GameCustom->subPath) + "/";
  TMemoryStream stream;
  ASSERT_TRUE(WriteCurrentValues(stream));
  // Every value is changed between writing and reading, so a match proves that it came from the
  // stream.
  ShowGrid = 0;
  GridCellWidth = 100;
  PanelFrameLineWidth = 5;
  AngleConstraintStep = 45;
  PrimaryColor->Set(0, 0, 0, 1.0f);
  const std::string saved = lastAccessedDirectory;
  lastAccessedDirectory.clear();
  stream.Seek(0);
  ASSERT_TRUE(ReadCurrentValues(stream));
  EXPECT_EQ(ShowGrid, 1);
  EXPECT_EQ(GridCellWidth, 37);
  EXPECT_EQ(PanelFrameLineWidth, 9);
  EXPECT_EQ(AngleConstraintStep, 30);
  EXPECT_EQ(PrimaryColor->R, 10);
  EXPECT_EQ(PrimaryColor->B, 30);
  EXPECT_EQ(lastAccessedDirectory, saved);
}

TEST_F(UserConfigurationTest, CurrentValuesAreCheckedAsTheyAreRead) {
  // Values are held to what their controls offer.
  struct TCase {
    const char* line;
    int32_t* value;
    int32_t expected;
  };
  // Rows below and above a range show both ends: an angle step of 2 becomes 5 and 400 becomes 90,
  // while 60 is kept.
  const TCase cases[] = {
      {"angle constraint step:2", &AngleConstraintStep, 5},
      {"angle constraint step:400", &AngleConstraintStep, 90},
      {"angle constraint step:60", &AngleConstraintStep, 60},
      {"panel frame line width:100000", &PanelFrameLineWidth, MaxBorderLineWidth},
      {"panel frame line width:-3", &PanelFrameLineWidth, 1},
      {"quick straight line brush size:-40", &QuickStraightLineBrushSize, 1},
      {"quick straight line brush size:45", &QuickStraightLineBrushSize, 45},
      {"show grid:9", &ShowGrid, 1},
      {"snap:-1", &SnapEnabled, 0},
      {"grid unit:7", &GridUnit, 2},
      {"smoothing:99", &BrushEngine->smoothing, 3},
      {"smoothing:-2", &BrushEngine->smoothing, 0},
      {"line blocking:5", &BrushEngine->strokeBlocking, 1},
  };
  std::vector<std::pair<int32_t*, int32_t>> saved;
  // All originals are taken before the first read, so a pointer listed several times is saved with
  // the same value each time.
  for (const TCase& c : cases) saved.push_back({c.value, *c.value});
  for (const TCase& c : cases) {
    ASSERT_TRUE(ReadCurrentText(std::string("current values\r\n") + c.line));
    EXPECT_EQ(*c.value, c.expected) << c.line;
  }
  for (auto it = saved.rbegin(); it != saved.rend(); ++it) *it->first = it->second;
  // The loop above wrote the field directly; passing the value through the setter lets the engine
  // take it up.
  BrushEngine->SetSmoothing(BrushEngine->smoothing);
  for (const char* folder : {"/no/such/folder", ""}) {
    // Starts as something else, so the empty result has to come from the read.
    lastAccessedDirectory = "/x/";
    ASSERT_TRUE(ReadCurrentText(std::string("current values\r\ndirectory:") + folder));
    EXPECT_EQ(lastAccessedDirectory, "") << folder;
  }
  // Colours are stored as signed 32-bit numbers with alpha in the top byte: -16777216 is
  // 0xFF000000, opaque black, and -1 is 0xFFFFFFFF, opaque white.
  ASSERT_TRUE(
      ReadCurrentText("current values\r\nprimary color:-16777216\r\n"
                      "secondary color:-1\r\n"));
  EXPECT_EQ(PrimaryColor->R + PrimaryColor->G + PrimaryColor->B, 0);
  EXPECT_EQ(PrimaryColor->A, 255);
  EXPECT_EQ(SecondaryColor->R + SecondaryColor->G + SecondaryColor->B, 3 * 255);
  EXPECT_EQ(SecondaryColor->A, 255);

  ShowGrid = 0;
  // The heading lacks its final "s": the whole text is refused and the grid line after it has no
  // effect.
  EXPECT_FALSE(ReadCurrentText("current value\r\nshow grid:1\r\n"));
  EXPECT_EQ(ShowGrid, 0);
}

TEST_F(UserConfigurationTest, QuittingWritesTheConfiguration) {
  // The file names are joined straight to this path, so it must end in a separator.
  const std::string folder = GameCustom->subPath;
  try {
    QuitApplication();
  } catch (const TProcessEnded&) {
  }
  for (const char* name : {"settings.txt", "current.txt", "windows_shapes.txt", "recent_files.txt",
                           "shortcuts.txt", "current_brush.txt", "current_eraser.txt"})
    EXPECT_EQ(FileType(folder + name), FILETYPE_FILE) << name;
  // rfind with position 0 looks only at the start of the text, so a result of 0 means that the
  // file begins with this line.
  EXPECT_EQ(FileText(folder + "settings.txt").rfind("version:1.081\r\n", 0), 0u);
  EXPECT_EQ(FileText(folder + "windows_shapes.txt").rfind("windows shapes\r\nColorsWindow", 0), 0u);
}
