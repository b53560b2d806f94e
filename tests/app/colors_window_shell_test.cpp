// The Colors window in the built application: start-up fills its grid from
// the recent colours and the current swatch set, quitting writes the recent
// colours back into their file.
#include <vector>

#include "app/startup/quit_application.h"
#include "app_test_setup.h"
#include "brushes/painting_colors.h"
#include "brushes/swatches_set.h"
#include "platform/files.h"
#include "widgets/toolbar/colors_window.h"

namespace {

// Recent colours kept by an earlier run, before the program starts.
std::vector<int32_t> RecentColours() {
  std::vector<int32_t> colours;
  for (int32_t i = 0; i < 30; i++) colours.push_back(TColor::Create(i * 8, 255 - i, 7, 1).RGBA);
  return colours;
}

class ColorsWindowShell : public AppTest {
 protected:
  void SetUp() override {
    PrepareTestProgram();
    startsHere = !App;
    if (startsHere) {
      TSwatchesSet recent;
      recent.Make("dynamic");
      recent.colors = RecentColours();
      ASSERT_EQ(recent.SaveParameters(nullptr), 1);
    }
    AppTest::SetUp();
  }
  // The start-up this test looks at runs once a process: when an earlier
  // test of the same process built the application, there is none to see.
  bool startsHere = false;
};

TEST_F(ColorsWindowShell, StartUpFillsTheGridAndQuittingSavesTheRecentColours) {
  if (!startsHere) GTEST_SKIP() << "the application started before this test";
  ASSERT_TRUE(GGcolors);
  ASSERT_TRUE(DynamicSwatchesSet);
  ASSERT_TRUE(CurrentSwatchesSet);
  TSwatchesGroup& grid = *GGcolors->SwatchesGroup;
  const std::vector<int32_t> first = grid.GetColorsArray_FirstPart();
  const std::vector<int32_t> second = grid.GetColorsArray_SecondPart();
  // No "current.txt" in a fresh user folder: the recent colours come from
  // their file all the same.
  ASSERT_EQ(FileType(GameCustom->subPath + "current.txt"), FILETYPE_NONE);
  EXPECT_EQ(DynamicSwatchesSet->colors, RecentColours());
  ASSERT_FALSE(CurrentSwatchesSet->colors.empty());
  for (size_t i = 0; i < first.size() && i < DynamicSwatchesSet->colors.size(); i++)
    ASSERT_EQ(first[i], DynamicSwatchesSet->colors[i]) << i;
  for (size_t i = 0; i < second.size() && i < CurrentSwatchesSet->colors.size(); i++)
    ASSERT_EQ(second[i], CurrentSwatchesSet->colors[i]) << i;
  EXPECT_EQ(GGcolors->CBswatchesSets->ItemText(GGcolors->CBswatchesSets->SelectedItem()),
            CurrentSwatchesSet->name);

  // Save mode puts the painting colour into the first cell.
  PrimaryColor = std::make_shared<TColor>(TColor::Create(10, 200, 30, 1));
  SimulateMousePress(GGcolors->IBsaveColor.get(), 1, 5, 5);
  SimulateMousePress(GGcolors->SwatchesGroup.get(), 1, 9, 9);
  Pump();
  ASSERT_EQ(grid.Swatch[0][0]->Color->RGBA, PrimaryColor->RGBA);
  const std::vector<int32_t> kept = grid.GetColorsArray_FirstPart();
  try {
    QuitApplication();
  } catch (const TProcessEnded&) {
  }
  TSwatchesSet saved;
  saved.Make("dynamic");
  ASSERT_EQ(FileType(saved.PresetPath()), FILETYPE_FILE);
  saved.LoadParameters(nullptr);
  EXPECT_EQ(saved.colors, kept);
}

}  // namespace
