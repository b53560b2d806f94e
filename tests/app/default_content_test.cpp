// The default content: what a new user folder receives at the first start,
// what a start after a version change reinstalls, and the lists the loaders
// fill from it.
#include <string>

#include "app/settings/user_configuration.h"
#include "app/startup/start_up_loaders.h"
#include "app_test_setup.h"
#include "brushes/swatches_set.h"
#include "brushes/tool_settings.h"
#include "document/board_parameters.h"
#include "document/element_base.h"
#include "platform/files.h"
#include "support/read_file.h"
#include "vector/poses/pose.h"
#include "vector/poses/pose_presets.h"
#include "vector/text/font.h"
#include "vector/text/font_lists.h"

namespace {

bool Exists(const std::string& path) {
  return FileType(path) == FILETYPE_FILE;
}

template <class List>
bool Named(const List& list, const std::string& name) {
  for (const auto& item : list)
    if (item->name == name) return true;
  return false;
}

}  // namespace

class DefaultContentTest : public AppTest {};

TEST_F(DefaultContentTest, AFreshFolderGetsEveryCategory) {
  const TGameCustom& g = *GameCustom;
  EXPECT_TRUE(Exists(g.pathPoses + "figure.pos"));
  EXPECT_TRUE(Exists(g.pathBrushImages + "common_QRK/listorder.txt"));
  EXPECT_TRUE(Exists(g.pathBrushImages + "common_QRK/RoundH50/RoundH50_20.png"));
  EXPECT_TRUE(Exists(g.pathFonts + "DejaVuSans.ttf"));
  EXPECT_TRUE(Exists(g.pathPresetsTools + "soft eraser.txt"));
  EXPECT_TRUE(Exists(g.pathPresetsSwatches + "default.txt"));
  EXPECT_TRUE(Exists(g.pathPresetsBoards + "US comic 300 ppi.txt"));
  EXPECT_TRUE(Exists(g.pathBoardTextures + "board textures.txt"));
  EXPECT_TRUE(Exists(g.pathBoardTextures + "rough paper.png"));
  // The loaders found them.
  for (const char* name : {"pen", "pencil", "marker", "airbrush"})
    EXPECT_TRUE(Named(BrushPresets, name)) << name;
  for (const char* name : {"eraser", "soft eraser"}) EXPECT_TRUE(Named(EraserPresets, name));
  EXPECT_TRUE(Named(SwatchesSets, "default"));
  EXPECT_FALSE(Named(SwatchesSets, "dynamic"));
  for (const char* name : {"A4 300 ppi", "B4 300 ppi", "US comic 300 ppi"})
    EXPECT_TRUE(Named(*BoardTemplates, name)) << name;
  EXPECT_TRUE(Named(AvailableFonts, "DejaVuSans"));
}

TEST_F(DefaultContentTest, AnotherVersionReinstallsButKeepsTheBrushOrder) {
  const TGameCustom& g = *GameCustom;
  const std::string order = g.pathBrushImages + "common_QRK/listorder.txt";
  SaveFileAtomically(order, [](TStream& s) { return s.WriteLine("RoundH0"); });
  DeleteFile(g.pathPresetsTools + "pen.txt");
  for (const char* name : {"current.txt", "current_brush.txt", "current_wand.txt"})
    SaveFileAtomically(g.subPath + name, [](TStream& s) { return s.WriteLine("x"); });

  // A folder that lists entries is left alone while the version holds...
  SettingsOutdated = 0;
  InstallDefaultContent();
  EXPECT_FALSE(Exists(g.pathPresetsTools + "pen.txt"));
  EXPECT_TRUE(Exists(g.subPath + "current.txt"));

  // ... and all is installed again after "version:1.080".
  TMemoryStream settings(reinterpret_cast<const uint8_t*>("version:1.080\r\n"), 15);
  ReadSettings(settings);
  ASSERT_EQ(SettingsOutdated, 1);
  InstallDefaultContent();
  SettingsOutdated = 0;
  EXPECT_TRUE(Exists(g.pathPresetsTools + "pen.txt"));
  EXPECT_EQ(ReadAll(order), "RoundH0\r\n");
  for (const char* name : {"current.txt", "current_brush.txt", "current_wand.txt"})
    EXPECT_FALSE(Exists(g.subPath + name)) << name;
}

TEST_F(DefaultContentTest, TheStandingFigureLoadsAsTheFirstPosePreset) {
  ASSERT_TRUE(CurrentPosePreset);
  const TPose& figure = *CurrentPosePreset;
  EXPECT_EQ(figure.name, "figure");
  EXPECT_EQ(figure.listOrder, 0);
  ASSERT_EQ(figure.Joints.size(), 16u);
  // The pelvis is the root; the chest 60 above it; the shoulders mirror
  // each other, the chest their parent.
  ASSERT_EQ(figure.CenterJoint, figure.Joints[0].get());
  const TJoint& chest = *figure.Joints[1];
  EXPECT_EQ(chest.Parent, figure.CenterJoint);
  EXPECT_DOUBLE_EQ(chest.y - figure.CenterJoint->y, -60);
  const TJoint &left = *figure.Joints[4], &right = *figure.Joints[5];
  EXPECT_EQ(left.OpposingJoint, &right);
  EXPECT_EQ(right.OpposingJoint, &left);
  EXPECT_EQ(left.Parent, &chest);
  // What the program saves of it is the file as installed.
  const std::string copy = GameCustom->pathPoses + "figure copy.pos";
  auto resaved = CurrentPosePreset->Copy(nullptr, nullptr);
  resaved->name = "figure copy";
  ASSERT_EQ(SavePosePreset(*resaved), 1);
  EXPECT_EQ(ReadAll(copy), ReadAll(GameCustom->pathPoses + "figure.pos"));
  resaved->DeleteData();
  DeleteFile(copy);
}
