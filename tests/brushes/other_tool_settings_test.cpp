// The other tools' settings and the swatch sets: their preset files as
// written, read back, read from a current-values stream, and the values a
// hand-edited file may not bring in.
#include "brushes/other_tool_settings.h"

#include <gtest/gtest.h>

#include "brushes/brushes_test_setup.h"
#include "brushes/swatches_set.h"
#include "foundation/user_folders.h"
#include "platform/files.h"
#include "platform/stream.h"
#include "platform/temp_folder.h"
#include "support/read_file.h"

namespace {

// Gives each test its own preset folders by swapping the global GameCustom for one that points
// into a temporary folder. TearDown puts the former object back, so later tests do not write into
// a folder that has gone.
class OtherToolSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    InitBrushesTestModules();
    saved = GameCustom;
    GameCustom = std::make_shared<TGameCustom>();
    GameCustom->pathPresetsTools = folder.path + "/tools/";
    GameCustom->pathPresetsSwatches = folder.path + "/swatches/";
    CreateFolder(GameCustom->pathPresetsTools);
    CreateFolder(GameCustom->pathPresetsSwatches);
  }
  void TearDown() override { GameCustom = saved; }
  void Write(const std::string& path, const std::string& text) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(SaveFileAtomically(path, [&](TStream& s) { return s.WriteChars(text); }));
  }
  // Reads the text as a current-values file: a stream, no kind word check.
  template <class Tool>
  void ReadStream(Tool& tool, const std::string& text) {
    TMemoryStream stream(reinterpret_cast<const uint8_t*>(text.data()),
                         static_cast<int64_t>(text.size()));
    tool.LoadParameters(&stream);
  }
  // Made before SetUp runs and destroyed after TearDown, so the folder exists for as long as
  // GameCustom points into it.
  TTempFolder folder;
  std::shared_ptr<TGameCustom> saved;
};

const std::string kDashes = "-----------------------------";

}  // namespace

// Compares whole files byte for byte, so the order of the keys, the dashes and the line ends are
// all part of the format.
TEST_F(OtherToolSettings, PresetFilesAsWritten) {
  TBucketTool bucket;
  // Written as 25, so percentages are cut off and not rounded. In doubles 0.29 * 100 is slightly
  // below 29, and a bare cut would write 28; both values together pin down how the conversion must
  // behave.
  bucket.colorTolerance = 0.257;
  bucket.expandAreaInPixels = 3;
  bucket.opacity = 0.29;  // just below 0.29 as a double: still written 29
  bucket.changeColor = 1;
  bucket.antialiasing = 1;
  bucket.contigous = 0;
  bucket.listOrder = 2;
  TGradientTool gradient;
  gradient.opacity = 0.5;
  gradient.kind = TGradientTool::RADIAL;
  gradient.colorsKind = TGradientTool::PRIMARY_TO_SECONDARY;
  TEyeDropperTool dropper;
  dropper.source = 0;
  TLassoTool lasso;
  lasso.mode = 2;
  lasso.antialiasing = 1;
  TMagicWandTool wand;
  wand.colorTolerance = 1.0;
  wand.source = 1;
  struct TRow {
    // A reference to the base class, so SaveParameters runs through TTool for each kind of tool.
    TTool& tool;
    std::string text;
  } rows[] = {
      {bucket, "bucket\r\n" + kDashes +
                   "\r\ntolerance:25\r\nexpand:3\r\nopacity:29\r\nchange color:1\r\n"
                   "antialiasing:1\r\ncontigous:0\r\n" +
                   kDashes + "\r\nlist order:2\r\n"},
      {gradient, "gradient\r\n" + kDashes + "\r\nopacity:50\r\nkind:1\r\ncolorsKind:1\r\n" +
                     kDashes + "\r\nlist order:0\r\n"},
      {dropper, "eyedropper\r\n" + kDashes + "\r\nsource:0\r\n" + kDashes + "\r\nlist order:0\r\n"},
      {lasso, "lasso\r\n" + kDashes + "\r\nmode:2\r\nantialiasing:1\r\n" + kDashes +
                  "\r\nlist order:0\r\n"},
      {wand, "magic wand\r\n" + kDashes +
                 "\r\ntolerance:100\r\nexpand:0\r\nsource:1\r\nantialiasing:0\r\ncontigous:1\r\n" +
                 kDashes + "\r\nlist order:0\r\n"},
  };
  for (TRow& row : rows) {
    ASSERT_EQ(row.tool.SaveParameters(nullptr), 1) << row.tool.name;
    EXPECT_EQ(ReadAll(GameCustom->pathPresetsTools + row.tool.name + ".txt"), row.text);
  }

  TBucketTool bucketBack;
  // Set to 0 beforehand, to show below that loading leaves alone a field the file does not hold.
  bucketBack.source = 0;
  EXPECT_EQ(bucketBack.LoadParameters(nullptr), 0);
  // The round trip is lossy: 0.257 was written as 25 and comes back as 0.25.
  EXPECT_DOUBLE_EQ(bucketBack.colorTolerance, 0.25);
  EXPECT_EQ(bucketBack.expandAreaInPixels, 3);
  EXPECT_DOUBLE_EQ(bucketBack.opacity, 0.29);
  EXPECT_EQ(bucketBack.changeColor, 1);
  EXPECT_EQ(bucketBack.antialiasing, 1);
  EXPECT_EQ(bucketBack.contigous, 0);
  EXPECT_EQ(bucketBack.listOrder, 2);
  EXPECT_EQ(bucketBack.source, 0);  // not part of the file
  TGradientTool gradientBack;
  gradientBack.LoadParameters(nullptr);
  EXPECT_DOUBLE_EQ(gradientBack.opacity, 0.5);
  EXPECT_EQ(gradientBack.kind, 1);
  EXPECT_EQ(gradientBack.colorsKind, 1);
  TMagicWandTool wandBack;
  wandBack.LoadParameters(nullptr);
  EXPECT_DOUBLE_EQ(wandBack.colorTolerance, 1.0);
  EXPECT_EQ(wandBack.source, 1);

  // The transform settings have no preset of their own.
  TBitmapTransformTool transform;
  EXPECT_EQ(transform.operation, "translate");
  // Reports success although no file is written, so a caller looping over the tools needs no
  // exception for this one.
  EXPECT_EQ(transform.SaveParameters(nullptr), 1);
  EXPECT_EQ(ReadAll(GameCustom->pathPresetsTools + transform.name + ".txt"), "<missing>");
}

TEST_F(OtherToolSettings, CurrentValuesComeFromAStreamWithoutTheKindWordCheck) {
  TLassoTool lasso;
  // The first line is skipped whatever it says. In a preset file the same line would have to name
  // the tool's kind.
  ReadStream(lasso, "whatever\r\nmode:2\r\nantialiasing:1\r\n");
  EXPECT_EQ(lasso.mode, 2);
  EXPECT_EQ(lasso.antialiasing, 1);
  // The current-values writer and reader agree.
  TEyeDropperTool dropper;
  dropper.source = 0;
  TMemoryStream out;
  ASSERT_EQ(dropper.SaveParameters(&out), 1);
  TEyeDropperTool back;
  TMemoryStream in(out.Bank()->Buf(), out.Bank()->Size());
  back.LoadParameters(&in);
  EXPECT_EQ(back.source, 0);
}

// Gives the same lines to three tools. Each picks out the keys it knows and passes over the
// others.
TEST_F(OtherToolSettings, HandEditedValues) {
  // The limits differ by field. Expand is held to 0 to 5, so 7 becomes 5, while an unknown mode
  // such as 9 ends as 0 and not as the nearest mode. $1F is 31 and so 0.31. A number ends at the
  // first character that does not belong to it, so mode:2:1 gives 2. Keys need their colon and
  // exact case.
  struct TCase {
    std::string lines;
    int32_t expand, mode;
    double tolerance;
  } cases[] = {
      {"tolerance:$1F\r\nexpand:7\r\nmode:9\r\n", 5, 0, 0.31},     // "$" hexadecimal
      {"tolerance: -12x\r\nexpand:-3\r\nmode:-1\r\n", 0, 0, 0.0},  // held to 0 to 100
      {"tolerance:abc\r\nexpand:2\r\nmode:1\r\n", 2, 1, 0.0},
      {"tolerance\r\nexpand 4\r\nExpand:4\r\nmode:2:1\r\n", 0, 2, 0.0},  // no key matches
  };
  for (const TCase& c : cases) {
    TBucketTool bucket;
    TMagicWandTool wand;
    TLassoTool lasso;
    ReadStream(bucket, c.lines);
    ReadStream(wand, c.lines);
    ReadStream(lasso, c.lines);
    EXPECT_EQ(bucket.expandAreaInPixels, c.expand) << c.lines;
    EXPECT_EQ(wand.expandAreaInPixels, c.expand) << c.lines;
    EXPECT_DOUBLE_EQ(bucket.colorTolerance, c.tolerance) << c.lines;
    EXPECT_EQ(lasso.mode, c.mode) << c.lines;
  }
}

TEST_F(OtherToolSettings, MissingOrForeignFilesChangeNothing) {
  Write(GameCustom->pathPresetsTools + "Lasso.txt", "bucket\r\nmode:2\r\n");
  TLassoTool lasso;
  TBucketTool bucket;
  bucket.opacity = 0.4;
  // The file exists, but its first line names another kind, so mode:2 is not taken. The result is
  // 0 here and also for a missing file, so it does not tell whether values were loaded.
  EXPECT_EQ(lasso.LoadParameters(nullptr), 0);
  EXPECT_EQ(bucket.LoadParameters(nullptr), 0);
  EXPECT_EQ(lasso.mode, 0);
  EXPECT_DOUBLE_EQ(bucket.opacity, 0.4);
  // A preset that cannot be written says so.
  GameCustom->pathPresetsTools = folder.path + "/none/";
  // The folder "none" was not created, so the file cannot be written.
  EXPECT_EQ(bucket.SaveParameters(nullptr), -1);
  // A name that would leave the folder stays inside it.
  GameCustom->pathPresetsTools = folder.path + "/tools/";
  bucket.name = "../escape";
  ASSERT_EQ(bucket.SaveParameters(nullptr), 1);
  EXPECT_EQ(FileType(folder.path + "/escape.txt"), FILETYPE_NONE);
  EXPECT_EQ(FileType(GameCustom->pathPresetsTools + "escape.txt"), FILETYPE_FILE);
}

// Swatches are written in lines of six colours, and only full lines are written. Colours are
// stored as red, green, blue without alpha.
TEST_F(OtherToolSettings, SwatchSetsWriteWholeColumns) {
  TSwatchesSet set;
  set.Make("mine");
  set.listOrder = 3;
  // Red is the lowest byte, so entry 1, 0x010203, is written as 030201, and entry 4 as 0C0804.
  for (int32_t i = 0; i < 31; i++) set.colors.push_back(0xFF000000 | (i * 0x010203));
  set.colors[0] = 0x000000FF;  // red, fully transparent
  set.colors[5] = int32_t(0xFFFF0000u);
  ASSERT_EQ(set.SaveParameters(nullptr), 1);
  const std::string text = ReadAll(GameCustom->pathPresetsSwatches + "mine.txt");
  // The header is 55 characters: 10 for the kind line, 31 for the dashes and 14 for the list
  // order, line ends included.
  EXPECT_EQ(text.substr(0, 55), "swatches\r\n" + kDashes + "\r\nlist order:3\r\n");
  size_t lines = 0;
  for (size_t at = 0; (at = text.find("rgb:", at)) != std::string::npos; at++) lines++;
  EXPECT_EQ(lines, 5u);  // 31 colours: five whole columns, the 31st is not written
  EXPECT_NE(text.find("rgb:FF0000,030201,060402,090603,0C0804,0000FF\r\n"), std::string::npos)
      << text;

  TSwatchesSet back;
  back.Make("mine");
  // Loading replaces these three colours; appending would give 33 instead of 30.
  back.colors = {1, 2, 3};
  EXPECT_EQ(back.LoadParameters(nullptr), 0);
  ASSERT_EQ(back.colors.size(), 30u);
  EXPECT_EQ(uint32_t(back.colors[0]), 0xFF0000FFu);  // comes back opaque
  EXPECT_EQ(back.listOrder, 3);
  for (size_t i = 1; i < 30; i++) EXPECT_EQ(back.colors[i], set.colors[i] | int32_t(0xFF000000));

  TSwatchesSet pieces;
  TMemoryStream lines2(
      reinterpret_cast<const uint8_t*>("x\r\nrgb:00FF00,\r\nrgb:1\r\nrgbx:000000\r\n"), 35);
  pieces.LoadParameters(&lines2);
  // An empty piece after the comma and the short "1" still count as colours, each stored as 0. The
  // rgbx line does not match the key and adds nothing.
  EXPECT_EQ(pieces.colors, (std::vector<int32_t>{int32_t(0xFF00FF00u), 0, 0}));
}

// The name and the file change together: if the file cannot be renamed, the set keeps its name and
// still matches what is on disk.
TEST_F(OtherToolSettings, SwatchSetRenames) {
  TSwatchesSet set;
  set.Make("old");
  ASSERT_EQ(set.SaveParameters(nullptr), 1);
  TSwatchesSet other;
  other.Make("taken");
  ASSERT_EQ(other.SaveParameters(nullptr), 1);
  set.Rename("taken");  // never replaces another set's file
  EXPECT_EQ(set.name, "old");
  set.Rename("no/such/folder");  // made safe: "nosuchfolder"
  EXPECT_EQ(set.name, "nosuchfolder");
  EXPECT_EQ(FileType(GameCustom->pathPresetsSwatches + "nosuchfolder.txt"), FILETYPE_FILE);
  TSwatchesSet missing;
  missing.Make("gone");
  missing.Rename("anything");  // no file to rename: the name stays
  EXPECT_EQ(missing.name, "gone");
  missing.colors = {7};
  // With no file to read, the colours in memory stay, unlike a successful load, which replaces
  // them.
  EXPECT_EQ(missing.LoadParameters(nullptr), 0);
  EXPECT_EQ(missing.colors, std::vector<int32_t>{7});
}
