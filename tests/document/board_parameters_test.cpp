/*
 * Checks the page settings, their repair and validation, and the two forms they are stored in: a
 * text preset found by its name, and a binary chunk read through a chunk reader. The fixture
 * points the global GameCustom at a temporary folder, and preset paths are built from that. Round
 * trips write from one object and read into another, so a value left over in the writer can't hide
 * a loss. A chunk stream has to be wound back to its start between Save and Load.
 */
#include "document/board_parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "document/chunk_io.h"
#include "foundation/color_text.h"
#include "foundation/preset_text.h"
#include "foundation/user_folders.h"
#include "platform/files.h"
#include "platform/temp_folder.h"

namespace {

class BoardParametersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameCustom = std::make_shared<TGameCustom>();
    // The path is used as a plain prefix of the file name, so it has to end with the slash.
    GameCustom->pathPresetsBoards = folder.path + "/";
  }
  void TearDown() override { GameCustom = nullptr; }
  TTempFolder folder;
};

}  // namespace

TEST_F(BoardParametersTest, DefaultsAndSizes) {
  TBoardParameters p;
  p.MakeDefault();
  EXPECT_EQ(p.wSafeArea, 949);
  EXPECT_EQ(p.hSafeArea, 1424);
  // The margins match a centred area on the default 1000 x 1500 page, rounded down: (1000 - 949) /
  // 2 gives 25 and (1500 - 1424) / 2 gives 38.
  EXPECT_EQ(p.xSafeArea, 25);
  EXPECT_EQ(p.ySafeArea, 38);
  EXPECT_EQ(p.VerifyValues(), 1);
  p.dpi = 320;
  EXPECT_EQ(p.VerifyValues(), -1);
  p.dpi = 150;
  EXPECT_EQ(p.VerifyValues(), 1);
  p.dpi = 100;
  EXPECT_EQ(p.VerifyValues(), -1);
  // Puts back an accepted dpi, so that the next refusal can come only from the trim setting.
  p.dpi = 300;
  p.trimAreaCenter = 2;
  EXPECT_EQ(p.VerifyValues(), -1);
  TBoardParameters s;
  s.MakeForSize(640, 480);
  EXPECT_EQ(s.name, "size 640x480");
  EXPECT_EQ(s.wSafeArea, 640);
  EXPECT_EQ(s.nPanelsHorizontal, 1);
  s.dpi = 0;
  EXPECT_EQ(s.dpiPossible(600), 0);
  // Going from 300 to 600 dpi doubles a side: 640 would become 1280, which is possible, but 4000
  // would become 8000, which is not. A dpi of 0 offers no ratio to scale by and gives 0.
  s.dpi = 300;
  EXPECT_EQ(s.dpiPossible(600), 1);
  s.width = 4000;
  EXPECT_EQ(s.dpiPossible(600), 0);
}

TEST_F(BoardParametersTest, UpdateRepairsAreas) {
  TBoardParameters p;
  p.MakeDefault();
  p.wTrimArea = 1200;
  p.nPanelsVertical = 0;
  p.Update_();
  // A trim area wider than the page is cut to the page's 1000 pixels, which leaves (1000 - 1000) /
  // 2 = 0 for its position. A panel count of zero is raised to one.
  EXPECT_EQ(p.wTrimArea, 1000);
  EXPECT_EQ(p.nPanelsVertical, 1);
  EXPECT_EQ(p.xTrimArea, 0);
}

TEST_F(BoardParametersTest, UpdateTakesExtremePresetValuesWithoutWrapping) {
  TBoardParameters p;
  p.MakeDefault();
  p.safeAreaCenter = 0;
  p.xSafeArea = INT32_MAX;  // x + width would wrap in 32 bits and pass the check
  p.ySafeArea = 10;
  p.wSafeArea = 900;
  p.hTrimArea = INT32_MIN;
  p.trimAreaCenter = 0;
  p.Update_();
  // The width is cut to what remains to the right of the position, 1000 - 2147483647 =
  // -2147482647. It isn't raised to zero; the point is that the result is exact.
  EXPECT_EQ(p.wSafeArea, 1000 - INT32_MAX);
  // The safe height is held to the trim height, even when that is the lowest 32-bit number.
  EXPECT_EQ(p.hSafeArea, INT32_MIN);
  p.trimAreaCenter = 1;
  p.Update_();
  // 1500 + 2147483648 doesn't fit in 32 bits, so the difference is taken in 64 and halved to
  // 1073742574, which does fit.
  EXPECT_EQ(p.yTrimArea, int32_t((1500 - int64_t{INT32_MIN}) / 2));
}

TEST_F(BoardParametersTest, ChunkWithAPositionFarOffTheBoardIsRefused) {
  // Runs over pointers to members, so one field at a time is out of range while the other three
  // keep their defaults.
  for (int32_t TBoardParameters::*field :
       {&TBoardParameters::xTrimArea, &TBoardParameters::yTrimArea, &TBoardParameters::xSafeArea,
        &TBoardParameters::ySafeArea}) {
    TBoardParameters p;
    p.MakeDefault();
    p.*field = -BoardSideHardCap;  // still something a preset may give
    auto stream = std::make_shared<TMemoryStream>();
    ASSERT_EQ(p.Save(*stream), 0);
    stream->Seek(0);
    TBoardParameters q;
    TChunkReader reader(*stream, "Load board");
    EXPECT_EQ(q.Load(reader), 1);
    p.*field = INT32_MAX;
    stream = std::make_shared<TMemoryStream>();
    // Save writes the far position without complaint; the limit is enforced when the chunk is
    // read.
    ASSERT_EQ(p.Save(*stream), 0);
    stream->Seek(0);
    LoadErrorMessage.clear();
    TChunkReader bad(*stream, "Load board");
    EXPECT_EQ(q.Load(bad), -1);
    EXPECT_EQ(LoadErrorMessage, "Load board error! Wrong board parameters");
  }
}

TEST_F(BoardParametersTest, UnitsAndDecimalText) {
  // Unit 0 is pixels, 1 centimetres and 2 inches. One centimetre at 300 dpi is 300 / 2.54 =
  // 118.11, cut to 118, and an unknown unit gives 0.
  EXPECT_EQ(UnitToPixels(1, 1, 300), 118);
  EXPECT_EQ(UnitToPixels(2.9, 0, 300), 2);
  EXPECT_EQ(UnitToPixels(1, 2, 300), 300);
  EXPECT_EQ(UnitToPixels(1, 7, 300), 0);
  // Typed numbers out of range saturate; NaN is 0.
  const struct {
    double value;
    int32_t unit, expected;
  } extremes[] = {
      {99999999999.0, 0, INT32_MAX}, {-99999999999.0, 0, INT32_MIN},
      {99999999999.0, 1, INT32_MAX}, {1e300, 2, INT32_MAX},
      {-HUGE_VAL, 2, INT32_MIN},     {std::nan(""), 0, 0},
      {std::nan(""), 1, 0},          {std::nan(""), 2, 0},
      {2147483647.0, 0, INT32_MAX},  {30, 1, 3543},
  };
  // Converting a double outside the range of int32_t, or a NaN, is undefined in C++, so these
  // inputs have to be caught before the cast.
  for (const auto& c : extremes)
    EXPECT_EQ(UnitToPixels(c.value, c.unit, 300), c.expected) << c.value << " unit " << c.unit;
  // 118 pixels are 0.999 cm yet show as "1", so a typed centimetre comes back as typed. 100 pixels
  // are 0.8467 cm and are cut to "0.84", not rounded up.
  EXPECT_EQ(PixelsToUnitString(118, 1, 300), "1");
  EXPECT_EQ(PixelsToUnitString(100, 1, 300), "0.84");
  EXPECT_EQ(PixelsToUnitString(100, 2, 300), "0.333");
  EXPECT_EQ(PixelsToUnitString(100, 0, 300), "100");
  EXPECT_EQ(FormatDecimalText(2.5, 2, 6, 0), "002.50");
  // The result is the turn to add: 100 goes back 10 to 90. For 350 it is -350, down to 0, which
  // ends in the same direction as +10 would.
  EXPECT_EQ(AngleToNearestRightAngle(100), -10);
  EXPECT_EQ(AngleToNearestRightAngle(300), -30);
  EXPECT_EQ(AngleToNearestRightAngle(350), -350);
  EXPECT_EQ(AngleToNearestRightAngle(-30), -330);
}

TEST_F(BoardParametersTest, PresetFileRoundTripAndRename) {
  TBoardParameters p;
  p.MakeDefault();
  p.name = "A4 page";
  p.ColorPaper = TColor::Create(250, 240, 200, 1.0f);
  p.listOrder = 3;
  ASSERT_EQ(p.SaveParameters(nullptr), 1);
  TStreamRef file = OpenReadStream(p.PresetPath());
  ASSERT_TRUE(file);
  EXPECT_EQ(file->ReadLine(), "board parameters");
  EXPECT_EQ(file->ReadLine(), PresetDashes);
  EXPECT_EQ(file->ReadLine(), "dpi(300,350,400,450,500,550,600):300");
  // Closed before the rename further down, which some systems refuse while a file is open.
  file->Close();

  TBoardParameters q;
  q.name = "A4 page";
  q.LoadParameters(nullptr);
  EXPECT_EQ(q.ColorPaper.RGBA, p.ColorPaper.RGBA);
  EXPECT_EQ(q.ColorPaper.A, 255);
  EXPECT_EQ(q.hSafeArea, 1424);
  EXPECT_EQ(q.listOrder, 3);

  TBoardParameters other;
  other.name = "B5";
  other.SaveParameters(nullptr);
  q.Rename("B5");  // never replaces an existing preset
  EXPECT_EQ(q.name, "A4 page");
  // The folder part is dropped, so the renamed preset stays inside the presets folder.
  q.Rename("../C6");
  EXPECT_EQ(q.name, "C6");
  EXPECT_EQ(FileType(folder / "C6.txt"), FILETYPE_FILE);
}

// A template is named after its file, so it must find that file again, read
// and write, even when its name is one a user could not type; only a name
// from elsewhere is made safe.
TEST_F(BoardParametersTest, ATemplateFindsTheFileItIsNamedAfter) {
  struct TCase {
    std::string name, file;
  };
  const TCase cases[] = {
      {"A4 300 ppi", "A4 300 ppi.txt"},
      {"US comic..v2", "US comic..v2.txt"},
      {"..draft", "..draft.txt"},
      {"../up", "up.txt"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.path + "/" + c.file;
    // The file is written by hand with a few keys only, which shows that "bleed width" fills width
    // and that a preset may leave out the rest.
    ASSERT_TRUE(SaveFileAtomically(path, [](TStream& s) {
      for (const char* line :
           {"board parameters", "-----", "bleed width:2551", "bleed height:3579", "list order:4"})
        s.WriteLine(line);
      return true;
    }));
    TBoardParameters p;
    p.name = c.name;
    EXPECT_EQ(p.PresetPath(), path);
    p.LoadParameters(nullptr);
    EXPECT_EQ(p.width, 2551);
    EXPECT_EQ(p.listOrder, 4);
    // Saved back into the same file, beside no second one.
    p.width = 1234;
    ASSERT_EQ(p.SaveParameters(nullptr), 1);
    // The folder must hold exactly this file, so a copy saved under an altered name would show.
    // That is also why each round deletes its file at the end.
    EXPECT_EQ(ListFolder(folder.path), std::vector<std::string>{c.file});
    TBoardParameters q;
    q.name = c.name;
    q.LoadParameters(nullptr);
    EXPECT_EQ(q.width, 1234);
    ASSERT_TRUE(DeleteFile(path));
  }
}

TEST_F(BoardParametersTest, ChunkRoundTripKeepsNameAndValues) {
  TBoardParameters p;
  p.MakeDefault();
  p.name = "mine";
  p.unit = 2;
  p.width = 9000;  // above today's panel limit, still something the program wrote
  auto stream = std::make_shared<TMemoryStream>();
  ASSERT_EQ(p.Save(*stream), 0);
  stream->Seek(0);
  TChunkReader reader(*stream, "Load board");
  TBoardParameters q;
  EXPECT_EQ(q.Load(reader), 1);
  EXPECT_EQ(q.name, "mine");
  EXPECT_EQ(q.width, 9000);
  // The unit was saved as 2 and reads as 0: a chunk doesn't bring it back.
  EXPECT_EQ(q.unit, 0);
  EXPECT_EQ(q.ColorSafeArea.RGBA, p.ColorSafeArea.RGBA);
  EXPECT_EQ(q.nPanelsVertical, 2);
}

TEST_F(BoardParametersTest, CopyHasEveryValueButTheListOrder) {
  TBoardParameters p;
  p.MakeDefault();
  p.name = "A5";
  p.listOrder = 3;
  p.unit = 1;
  p.ColorPanelsGuides = TColor::Create(1, 2, 3, 0.5f);
  p.panelsSpacingVertical = 17;
  TBoardParametersRef copy = p.Copy();
  // The list order and the unit are compared directly, since the unit doesn't survive a chunk and
  // equal bytes below might not reveal a difference in it.
  EXPECT_EQ(copy->listOrder, 0);
  EXPECT_EQ(copy->name, "A5");
  EXPECT_EQ(copy->unit, 1);
  EXPECT_EQ(copy->ColorPanelsGuides.alpha, 0.5f);
  auto original = std::make_shared<TMemoryStream>();
  auto copied = std::make_shared<TMemoryStream>();
  ASSERT_EQ(p.Save(*original), 0);
  ASSERT_EQ(copy->Save(*copied), 0);
  auto bytes = [](const TMemoryStream& stream) {
    return std::string(reinterpret_cast<const char*>(stream.Bank()->Buf()),
                       static_cast<size_t>(stream.Size()));
  };
  EXPECT_EQ(bytes(*original), bytes(*copied));
}
