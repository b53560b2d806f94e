/*
 * Checks how SetPaths builds the application's folder tree below the per-user folder, and what
 * happens when a folder cannot be made. The tests go through the global GameCustom and compare
 * against the fixture's root and AppFolder(). Failures are staged by saving a plain file where a
 * folder is needed; the error is then thrown as TRuntimeError and its text also reaches the
 * responder.
 */
#include <gtest/gtest.h>

#include "foundation_fixture.h"
#include "platform/runtime_error.h"

namespace {

// "fonts" stands between "presets/tools" and "presets/swatches", the order in which the blocked
// "fonts" test expects the folders to be made.
const char* const kSubFolders[] = {"poses",          "brush_images", "presets",
                                   "presets/tools",  "fonts",        "presets/swatches",
                                   "presets/boards", "tmp",          "board_textures"};

}  // namespace

using UserFolders = FoundationFolders;

TEST_F(UserFolders, FirstStartCreatesTheFolderAndItsNineSubFolders) {
  EXPECT_EQ(GameCustom->SetPaths("Brantek/Quillora/"), 0);
  const std::string base = AppFolder();
  EXPECT_EQ(GameCustom->subPath, base);
  EXPECT_EQ(UserDataPath, base);
  EXPECT_EQ(GameCustom->pathPresetsSwatches, base + "presets/swatches/");
  EXPECT_EQ(GameCustom->pathTemporaryFiles, base + "tmp/");
  EXPECT_EQ(GameCustom->pathBoardTextures, base + "board_textures/");
  for (const char* sub : kSubFolders) EXPECT_EQ(FileType(base + sub), FILETYPE_FOLDER) << sub;
  EXPECT_EQ(ListFolder(base).size(), 6u);  // the nine, three of them inside presets/
  // The marker ends at 30 after a full run, but stays at 20 when the base folder fails, so it
  // shows how far the start got.
  EXPECT_EQ(ProgressMarker, "TGame/Init 30");
  EXPECT_TRUE(responder->records.empty());
}

TEST_F(UserFolders, ExistingFoldersAndTheirContentAreLeftAlone) {
  const std::string base = AppFolder();
  ASSERT_TRUE(CreateFolderWithParents(base + "presets"));
  ASSERT_TRUE(SaveFileAtomically(base + "presets/keep.txt",
                                 [](TStream& s) { return s.WriteLine("mine"); }));
  GameCustom->SetPaths("Brantek/Quillora");  // no trailing slash: one is added
  EXPECT_EQ(GameCustom->subPath, base);
  EXPECT_EQ(FileType(base + "presets/swatches"), FILETYPE_FOLDER);
  EXPECT_EQ(ReadAll(base + "presets/keep.txt"), "mine\r\n");
  GameCustom->SetPaths("Brantek/Quillora/");  // a second start creates nothing new
  // Four entries: keep.txt plus tools, swatches and boards.
  EXPECT_EQ(ListFolder(base + "presets").size(), 4u);
}

TEST_F(UserFolders, EmptyAppFolderUsesThePerUserFolderItself) {
  GameCustom->SetPaths("");
  // With no application part the base is the data folder itself, still ending in a single slash.
  EXPECT_EQ(GameCustom->subPath, root + "/data/");
  EXPECT_EQ(FileType(root + "/data/poses"), FILETYPE_FOLDER);
}

TEST_F(UserFolders, SubFolderThatCannotBeMadeIsFatalWithItsFullPath) {
  const std::string base = AppFolder();
  ASSERT_TRUE(CreateFolderWithParents(base));
  // A file where the folder should be.
  ASSERT_TRUE(SaveFileAtomically(base + "fonts", [](TStream& s) { return s.WriteLine("x"); }));
  try {
    GameCustom->SetPaths("Brantek/Quillora/");
    FAIL() << "no error raised";
  } catch (const TRuntimeError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create shared profiles folder " + base + "fonts/");
  }
  // Comparing the whole list also proves that the message was reported exactly once.
  EXPECT_EQ(responder->Texts(),
            std::vector<std::string>{"Cannot create shared profiles folder " + base + "fonts/"});
  // The folders before it were made, the ones after it were not.
  EXPECT_EQ(FileType(base + "presets/tools"), FILETYPE_FOLDER);
  EXPECT_EQ(FileType(base + "presets/swatches"), FILETYPE_NONE);
}

TEST_F(UserFolders, BaseFolderThatCannotBeMadeIsFatal) {
  // The file takes the place of a parent of the application folder, so no level below it can be
  // created.
  ASSERT_TRUE(SaveFileAtomically(root + "/data", [](TStream& s) { return s.WriteLine("x"); }));
  EXPECT_THROW(GameCustom->SetPaths("Brantek/Quillora/"), TRuntimeError);
  EXPECT_EQ(responder->Texts(),
            std::vector<std::string>{"Cannot create shared data folder " + AppFolder()});
  EXPECT_EQ(ProgressMarker, "TGame/Init 20");
}

TEST_F(UserFolders, EnsureFolderExistsMakesOneLevelOnly) {
  EnsureFolderExists(root + "/one/");
  EXPECT_EQ(FileType(root + "/one"), FILETYPE_FOLDER);
  // Nothing here makes "two", so the parent of "three" is absent and the call throws, unlike
  // CreateFolderWithParents.
  EXPECT_THROW(EnsureFolderExists(root + "/two/three/"), TRuntimeError);
  EXPECT_EQ(responder->Texts().back(),
            "Cannot create shared profiles folder " + root + "/two/three/");
}

TEST_F(UserFolders, GameObjectDefaults) {
  // A fresh object is used because SetPaths fills in the paths of the global one.
  TGameCustom g;
  EXPECT_EQ(g.UseCorrectPath, 1);
  EXPECT_EQ(g.dataPrefix, "");
  EXPECT_EQ(g.fullScreen, 1);
  EXPECT_EQ(g.forceDriver, -1);
  EXPECT_EQ(g.Hertz, 60);
  EXPECT_FLOAT_EQ(g.SlowMotionSpeed, 0.25f);
  EXPECT_EQ(g.OSVersion, "Mac OSX");
  EXPECT_EQ(g.soundDriver, "FreeAudio");
  EXPECT_EQ(g.doShowpaused, 1);
  EXPECT_EQ(g.firstStart, 1);
  EXPECT_EQ(g.pathPoses, "");
}
