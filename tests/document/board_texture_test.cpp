/*
 * Tests TBoardTexture against a temporary texture folder: reading the preset file, choosing the
 * active image, repeating the scaled image over a block of 3 x 3 tiles, drawing the preview, and
 * saving and loading the settings as a chunk. The fixture points GameCustom at the folder, so
 * images and preset have to be on disk before LoadParameters looks for them. The tiles are ready
 * after that call; InitTexture builds them again once a test has changed the name or the scale.
 */
#include "document/board_texture.h"

#include <gtest/gtest.h>

#include "brushes/pixel_helpers.h"
#include "document/chunk_io.h"
#include "document/document_test_setup.h"
#include "foundation/foundation_hooks.h"
#include "foundation/user_folders.h"
#include "platform/files.h"
#include "platform/image_codecs.h"
#include "platform/temp_folder.h"
#include "raster/alpha_transforms.h"

namespace {

class BoardTextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDocumentTestModules();
    // A fresh TGameCustom keeps the settings of other tests out; the slash is added so that file
    // names can be appended directly.
    GameCustom = std::make_shared<TGameCustom>();
    GameCustom->pathBoardTextures = folder.path + "/";
  }
  void TearDown() override { GameCustom = nullptr; }
  // The first channel runs from value to value + 6 along x, so neighbouring columns differ; a
  // value above 249 would wrap around in the byte.
  void SaveGrey(const std::string& name, int32_t w, int32_t h, uint8_t value) {
    TPixmapRef p = TPixmap::Create(w, h, PF_RGB888);
    for (int32_t y = 0; y < h; y++)
      for (int32_t x = 0; x < w; x++) {
        uint8_t* px = p->PixelPtr(x, y);
        px[0] = static_cast<uint8_t>(value + x % 7);
        px[1] = px[2] = value;
      }
    ASSERT_TRUE(SavePixmapPNG(*p, folder / name, 5));
  }
  void WritePreset(const std::string& text) {
    ASSERT_TRUE(SaveFileAtomically(folder / "board textures.txt",
                                   [&](TStream& s) { return s.WriteChars(text); }));
  }
  TTempFolder folder;
};

}  // namespace

TEST_F(BoardTextureTest, PresetSettingsApplyAtStartUp) {
  SaveGrey("a.png", 300, 300, 200);
  SaveGrey("b.png", 50, 40, 100);
  SaveGrey("c.PNG", 20, 20, 10);
  WritePreset(
      "board textures\r\n-----------------------------\r\nimg:b.png\r\nimg:a.png\r\n"
      "-----------------------------\r\nactive:b.png\r\nscale:150\r\nintensity:40\r\n");
  TBoardTexture texture;
  texture.LoadParameters(nullptr);
  // The names come in the order of the img lines, b before a; c.PNG is on disk but has no img
  // line, and is not listed.
  ASSERT_EQ(texture.TextureNames.size(), 2u);
  EXPECT_EQ(texture.TextureNames.front()->name, "b.png");
  EXPECT_EQ(texture.activeName, "b.png");
  EXPECT_DOUBLE_EQ(texture.scale, 1.5);
  EXPECT_DOUBLE_EQ(texture.intensity, 0.4);
  // The 75 x 60 scaled texture repeats over the 192 x 192 block.
  TPixmapRef t00 = texture.GetTilePixmap(0, 0), t11 = texture.GetTilePixmap(4, 7);
  // Tile indices wrap modulo 3: 4 and 7 both give 1, and further down -1 gives 2 and -3 gives 0.
  EXPECT_EQ(t11, texture.TilePixmap[1][1]);
  // Pixel (11, 4) of tile (1, 1) is block pixel (75, 68), one whole 75 x 60 image away from (0,
  // 8), which lies in tile (0, 0).
  EXPECT_EQ(*t11->PixelPtr(11, 4), *t00->PixelPtr(64 + 11 - 75, 64 + 4 - 60));
  EXPECT_EQ(texture.GetTilePixmap(-1, -3), texture.TilePixmap[2][0]);
}

// The preset holds percentages: scale 20 would be 0.2 and is raised to 0.5, intensity 300 would be
// 3 and is lowered to 1.
TEST_F(BoardTextureTest, MissingActiveImageFallsBackAndScaleIsClamped) {
  SaveGrey("a.png", 200, 200, 200);
  WritePreset(
      "board "
      "textures\r\n-----------------------------\r\nactive:gone.png\r\nscale:20\r\nintensity:"
      "300\r\n");
  TBoardTexture texture;
  texture.LoadParameters(nullptr);
  EXPECT_EQ(texture.activeName, "a.png");
  EXPECT_DOUBLE_EQ(texture.scale, 0.5);
  EXPECT_DOUBLE_EQ(texture.intensity, 1.0);
  // Rebuilds the expected pixels: 200 halved is 100, so tile (1, 0), which starts at block x = 64,
  // reaches the image's right edge at its own x = 36 and goes on from column 0.
  TPixmapRef base = InvertGreyToAlpha(LoadPixmap(folder / "a.png"), nullptr);
  TPixmapRef half = AlphaTransform->BilinearScale(base, 0.5, 0.5, nullptr);
  for (int32_t y = 0; y < 64; y++)
    for (int32_t x = 0; x < 64; x++)
      ASSERT_EQ(*texture.TilePixmap[1][0]->PixelPtr(x, y),
                *half->PixelPtr((64 + x) % 100, y % 100));
}

TEST_F(BoardTextureTest, NoTextureMeansPlainPaper) {
  TBoardTexture texture;
  StatusTextLeft.clear();
  texture.InitTexture();
  EXPECT_EQ(texture.activeName, "");
  EXPECT_EQ(*texture.TilePixmap[2][2]->PixelPtr(63, 63), 0);
  EXPECT_FALSE(StatusTextLeft.empty());
  TPixmapRef preview = TPixmap::Create(TexturePreviewSize, TexturePreviewSize, PF_RGBA8888);
  texture.intensity = 0;
  texture.UpdatePreviewPixmap(preview);
  EXPECT_EQ(preview->ReadPixel(40, 40), 0xFFFFFFFFu);
}

TEST_F(BoardTextureTest, BoteChunkKeepsOnlyInstalledNames) {
  SaveGrey("a.png", 100, 100, 90);
  TBoardTexture texture;
  texture.LoadParameters(nullptr);
  // Save writes this name as it is; Load drops it because it is not among the listed images, yet
  // returns 1 and keeps the scale. InitTexture then falls back to a.png.
  texture.activeName = "../../secret.png";
  texture.scale = 1.25;
  auto stream = std::make_shared<TMemoryStream>();
  ASSERT_EQ(texture.Save(*stream), 0);
  EXPECT_EQ(stream->Size(), 4 + 16 + 16 + 40);
  stream->Seek(0);
  TChunkReader reader(*stream, "Load board");
  TBoardTexture loaded;
  loaded.LoadParameters(nullptr);
  EXPECT_EQ(loaded.Load(reader), 1);
  EXPECT_EQ(loaded.activeName, "");
  EXPECT_DOUBLE_EQ(loaded.scale, 1.25);
  loaded.InitTexture();
  EXPECT_EQ(loaded.activeName, "a.png");
}

TEST_F(BoardTextureTest, ImagesWithAlphaAreReadAsRGB) {
  TPixmapRef p = TPixmap::Create(64, 64, PF_RGBA8888);
  p->ClearPixels(0x80303030u);
  ASSERT_TRUE(SavePixmapPNG(*p, folder / "alpha.png", 5));
  TBoardTexture texture;
  texture.LoadParameters(nullptr);
  texture.activeName.clear();
  texture.scale = 1;
  texture.InitTexture();
  EXPECT_EQ(texture.activeName, "alpha.png");
  // 255 - 0x30, through the bilinear scale whose 65535 - fraction weights
  // take one off a flat area.
  EXPECT_EQ(*texture.TilePixmap[0][0]->PixelPtr(5, 5), 255 - 0x30 - 1);
  TPixmapRef preview = TPixmap::Create(TexturePreviewSize, TexturePreviewSize, PF_RGBA8888);
  texture.intensity = 1;
  texture.UpdatePreviewPixmap(preview);
  // At full intensity the tile value is taken from white: 255 - 206 = 49, or 0x31. The image's
  // alpha of 0x80 has no influence.
  EXPECT_EQ(preview->ReadPixel(5, 5), 0xFF313131u);
}
