// A user data folder of brush sets for the brush tests: a set with a plain
// shape, a multi-size shape, a broken picture and a list order, and a second
// set; the preset lists start empty.
#pragma once

#include <gtest/gtest.h>

#include "brushes/brush_data.h"
#include "brushes/brush_point.h"
#include "brushes/brushes_test_setup.h"
#include "brushes/digitizer.h"
#include "brushes/tablet_calls.h"
#include "brushes/tool_settings.h"
#include "foundation/user_folders.h"
#include "platform/files.h"
#include "platform/image_codecs.h"
#include "platform/temp_folder.h"

// Leaves a one-pixel clear border around a filled square, so side 102 gives a 100 by 100 mark and
// side 3 a single pixel. A failed ASSERT returns only from this helper, and the caller carries on.
inline void SaveDot(const std::string& path, int32_t side) {
  TPixmapRef p = TPixmap::Create(side, side, PF_RGBA8888);
  p->ClearPixels(0);
  for (int32_t y = 1; y < side - 1; y++)
    for (int32_t x = 1; x < side - 1; x++) p->WritePixel(x, y, 0xFF000000u);
  ASSERT_TRUE(SavePixmapPNG(*p, path, 5));
}

inline void WriteText(const std::string& path, const std::string& text) {
  ASSERT_TRUE(SaveFileAtomically(path, [&](TStream& s) { return s.WriteChars(text); }));
}

class BrushToolsTest : public ::testing::Test {
 protected:
  // Runs before each test. GameCustom must exist before its paths are set, and each folder before
  // the files saved into it.
  void SetUp() override {
    InitBrushesTestModules();
    GameCustom = std::make_shared<TGameCustom>();
    GameCustom->pathBrushImages = folder.path + "/brush_images/";
    GameCustom->pathPresetsTools = folder.path + "/tools/";
    CreateFolder(GameCustom->pathBrushImages);
    CreateFolder(GameCustom->pathPresetsTools);
    std::string set = GameCustom->pathBrushImages + "basic_QRK/";
    CreateFolder(set);
    SaveDot(set + "dot.png", 102);
    SaveDot(set + "wide.png", 3);
    CreateFolder(set + "multi");
    for (int side : {10, 20, 40}) SaveDot(set + "multi/m" + std::to_string(side) + ".png", side);
    // The file is empty, so only its name and presence can carry meaning.
    WriteText(set + "multi/continous", "");
    // A picture whose header reads well but whose pixels are cut off.
    CreateFolder(set + "broken");
    SaveDot(set + "broken/b30.png", 30);
    std::string png;
    {
      TStreamRef whole = OpenReadStream(set + "broken/b30.png");
      // A PNG signature and header chunk take 33 bytes, so 60 bytes keep the size fields but not
      // the whole picture. The stream is closed before the same path is overwritten.
      png.resize(60);
      whole->ReadBytes(png.data(), 60);
      whole->Close();
    }
    WriteText(set + "broken/b30.png", png);
    TPixmapRef notSquare = TPixmap::Create(8, 6, PF_RGBA8888);
    notSquare->ClearPixels(0xFF000000u);
    SavePixmapPNG(*notSquare, set + "flat.png", 5);
    // The order names "nothing", which matches no entry in the set, and leaves out wide, broken
    // and flat.
    WriteText(set + "listorder.txt", "multi\r\nnothing\r\ndot\r\n");
    CreateFolder(GameCustom->pathBrushImages + "second_QRK");
    // Same file name as in the first set but side 7 instead of 102, so a mix-up between sets shows
    // in the size.
    SaveDot(GameCustom->pathBrushImages + "second_QRK/dot.png", 7);
    CreateFolder(GameCustom->pathBrushImages + "ignored_qrk");
    BrushDataSets.clear();
    BrushPresets.clear();
    EraserPresets.clear();
  }
  // These globals outlive the fixture object, so they are reset here, before the folder member is
  // destroyed, to keep state from reaching the next test.
  void TearDown() override {
    BrushDataSets.clear();
    BrushPresets.clear();
    EraserPresets.clear();
    GameCustom = nullptr;
    Digitazer = nullptr;
    UsePlatformTablet();
  }
  TTempFolder folder;
};

// Going through Make fills the rounded integers too: x = 2.5 gives xInt 3.
inline TBrushPoint Sample(double x, double y, double pressure) {
  TBrushPoint p;
  p.Make(x, y);
  p.pressure = pressure;
  return p;
}
