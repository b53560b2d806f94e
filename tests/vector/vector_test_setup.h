// What the pose and text tests share: the board test's active board with
// the vector module, the user's poses and fonts folders in a fresh temporary
// folder per test, the fonts list emptied, and helpers for chunk bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "document/board_test_setup.h"
#include "document/chunk_io.h"
#include "foundation/input_state.h"
#include "platform/files.h"
#include "support/chunk_bytes.h"
#include "vector/poses/pose_presets.h"
#include "vector/text/font.h"
#include "vector/text/font_lists.h"
#include "vector/vector_module.h"

// The test fonts: boxes on the pixel grid, and DejaVu Sans of the system.
inline const std::string QBoxesFont =
    std::string(QUILLORA_FIXTURES_DIR) + "/vector/fonts/qboxes.ttf";
inline const std::string DejaVuFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class VectorTest : public BoardTest {
 protected:
  void SetUp() override {
    InitVectorModule();
    BoardTest::SetUp();
    static int counter = 0;
    folder = DocumentTestTempFolder() + "vector" + std::to_string(counter++) + "/";
    CreateFolderWithParents(folder + "poses");
    CreateFolderWithParents(folder + "fonts");
    GameCustom->pathPoses = folder + "poses/";
    GameCustom->pathFonts = folder + "fonts/";
    PosePresets.clear();
    CurrentPosePreset = nullptr;
    AvailableFonts.clear();
    UsedFonts.clear();
    CurrentTextFont = nullptr;
    BeginFontsLoad();
    Mouse = TMousePointer();
    FlushKeysBuffered();
  }
  void TearDown() override {
    FlushKeysBuffered();
    BoardTest::TearDown();
    AvailableFonts.clear();
    UsedFonts.clear();
    CurrentTextFont = nullptr;
    PosePresets.clear();
    CurrentPosePreset = nullptr;
    DeleteFolder(folder, true);
  }
  // A font of the test folder made from a copy of the file.
  std::shared_ptr<TIFont> AddFont(const std::string& source, const std::string& as) {
    EXPECT_TRUE(CopyFile(source, GameCustom->pathFonts + as));
    auto font = TIFont::Make(GameCustom->pathFonts + as, DefaultFontSize, 0, 0);
    if (font) AvailableFonts.push_back(font);
    return font;
  }
  std::string folder;
};
