// The "laye", "lmsk" and "lygr" chunks: round trips, sizes the format fixes,
// what a load compacts, and hostile files with the message each fails with.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "document/chunk_io.h"
#include "document/tile_pack.h"
#include "layer_test_setup.h"
#include "support/chunk_bytes.h"
#include "support/read_file.h"

namespace {

// Saves layers and groups to bytes, loads them back and checks both what survives and what a load
// changes, such as one-colour tiles becoming shared and invisible ones vanishing. To reach the
// failures, some tests patch saved bytes at known offsets and others read damaged fixture files;
// the reason for a failed load is then in the global LoadErrorMessage. The group a layer is made
// for sets its tile size and format.
class LayerChunks : public LayerTest {
 protected:
  // Returns null unless Load gives exactly 1. The layer is made for the group first, because Load
  // checks the saved tile count against that grid.
  std::shared_ptr<TBitmapLayer> LoadLayer(const std::string& bytes,
                                          const std::shared_ptr<TLayersGroup>& group) {
    auto layer = std::make_shared<TBitmapLayer>();
    layer->Make(group.get());
    TStreamRef stream = StreamOfBytes(bytes);
    TChunkReader reader(*stream, "Load board");
    return layer->Load(reader) == 1 ? layer : nullptr;
  }
  // A layer with a private tile, a one-colour tile and an invisible tile.
  std::shared_ptr<TBitmapLayer> PaintedLayer(const std::shared_ptr<TLayersGroup>& group) {
    auto layer = AddLayer(group, "Ink");
    FillTile(*layer, 0, 0, 0);
    for (int32_t k = 0; k < 40; k++)
      layer->TileAt(0, 0)->Pixmap->PixelPtr(k, k)[0] = static_cast<uint8_t>(k * 5 + 1);
    // In colour, the loop above wrote just one colour byte per pixel; without alpha the whole tile
    // would count as invisible and be dropped on load.
    if (layer->format == PF_RGBA8888)
      for (int32_t k = 0; k < 40; k++) layer->TileAt(0, 0)->Pixmap->PixelPtr(k, k)[3] = 200;
    FillTile(*layer, 2, 1, layer->format == PF_A8 ? 0x80u : 0xFF102030u);
    // White with alpha 0 in colour: invisibility depends on alpha, not on all bytes being 0.
    FillTile(*layer, 1, 1, layer->format == PF_A8 ? 0u : 0x00FFFFFFu);
    layer->opacity = 0.625;
    layer->blend = 6;
    layer->textureIntensity = 40;
    layer->clippedTransparency = 1;
    return layer;
  }
};

}  // namespace

TEST_F(LayerChunks, LayerRoundTripCompactsAsItLoads) {
  for (auto group : {colour, hires}) {
    auto layer = PaintedLayer(group);
    layer->AddMaskLayer(0);
    FillTile(*layer->Mask, 1, 0, 0x33u);
    const std::string saved = SavedChunk(*layer);
    // The layer chunk's signature and size take bytes 0 to 7, so its first inner chunk starts at 8
    // and that chunk's size at 12.
    EXPECT_EQ(saved.substr(8, 4), "cvar");
    EXPECT_EQ(*reinterpret_cast<const int32_t*>(saved.data() + 12), 61 + 3);  // "Ink"
    auto loaded = LoadLayer(saved, group);
    ASSERT_TRUE(loaded) << LoadErrorMessage;
    EXPECT_EQ(loaded->name, "Ink");
    EXPECT_EQ(loaded->opacity, 0.625);
    EXPECT_EQ(loaded->blend, 6);
    EXPECT_EQ(loaded->textureIntensity, 40);
    EXPECT_EQ(loaded->clippedTransparency, 1);
    // Only cell (0, 0) is compared: the invisible tile saved at (1, 1) is gone after the load, so
    // whole snapshots would differ.
    EXPECT_TRUE(Snapshot(*loaded)[0] == Snapshot(*layer)[0]);
    EXPECT_EQ(loaded->TileAt(2, 1)->sharedOneColorPixmap, 1);  // one colour: shared
    EXPECT_EQ(loaded->TileAt(1, 1), nullptr);                  // invisible: no tile
    ASSERT_TRUE(loaded->Mask);
    EXPECT_EQ(Pixel(*loaded->Mask, loaded->tileSize + 3, 3), 0x33u);
    EXPECT_EQ(loaded->Mask->tileSize, group->tileSize);
    EXPECT_EQ(loaded->GetMemoryUsage(), loaded->TileAt(0, 0)->GetMemoryUsage());
  }
}

TEST_F(LayerChunks, SizesFixedByTheFormat) {
  auto layer = AddLayer(colour, "Ink");
  layer->AddMaskLayer(0);
  const std::string saved = SavedChunk(*layer);
  // An empty mask: "lmsk", size 58, then the name, flags, reserved words and
  // an empty pack of 8 bytes.
  const size_t at = saved.find("lmsk");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(saved.size() - at, 66u);
  EXPECT_EQ(*reinterpret_cast<const int32_t*>(saved.data() + at + 4), 58);
}

TEST_F(LayerChunks, UnsupportedBlendModesLoadAsNormalAndUnknownChunksAreSkipped) {
  auto layer = AddLayer(colour, "Ink");
  std::string saved = SavedChunk(*layer);
  // 33 in all, including two 8-byte chunk headers and the 3 letters of the name; a longer name
  // shifts the blend by one byte per letter.
  const size_t blendAt = 8 + 8 + 4 + 3 + 2 + 8;
  for (char blend : {2, 5}) {
    std::string bytes = saved;
    bytes[blendAt] = blend;
    auto loaded = LoadLayer(bytes, colour);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->blend, 0);
  }
  // An extra "zzzz" of 12 bytes; then the same claiming 5000 bytes.
  std::string extra = "zzzz" + std::string("\x0c\0\0\0", 4) + std::string(12, '\x7');
  // The layer's size at byte 4 must grow by 20 (4 signature, 4 size, 12 data), or the new chunk
  // would lie past the layer's end.
  std::string bytes = saved + extra;
  *reinterpret_cast<int32_t*>(bytes.data() + 4) += static_cast<int32_t>(extra.size());
  EXPECT_TRUE(LoadLayer(bytes, colour));
  // 0x88 0x13 is 5000 in little-endian order. The explicit length keeps the zero bytes, which
  // would otherwise end the string.
  bytes.replace(saved.size() + 4, 4, std::string("\x88\x13\0\0", 4));
  EXPECT_FALSE(LoadLayer(bytes, colour));
  EXPECT_EQ(LoadErrorMessage,
            "Load Bitmap layer error! ChunkSize error for unknown signature:zzzz");
  // A grid of another size.
  panel->nTilesX = 4;
  // With 4 columns the grid has 8 cells, while the layer was saved with 6.
  auto wider = std::make_shared<TLayersGroup>();
  wider->Make(panel.get(), 0);
  EXPECT_FALSE(LoadLayer(saved, wider));
  EXPECT_EQ(LoadErrorMessage, "Load Bitmap layer error! Wrong number of tiles!");
}

TEST_F(LayerChunks, GroupRoundTrip) {
  colour->name = "Colours";
  colour->opacity = 0.5;
  colour->hidden = 1;
  // Compacted, as a layer is when it is left: the file then loads to itself.
  PaintedLayer(colour)->SetOneColorPixmapsAndDeleteEmptyTiles();
  AddLayer(colour, "Top")->AddMaskLayer(0);
  const std::string saved = SavedChunk(*colour);
  auto group = std::make_shared<TLayersGroup>();
  // Made as kind 1, so kind 0 and its tile size below can only come from the file.
  group->Make(panel.get(), 1);
  TStreamRef stream = StreamOfBytes(saved);
  TChunkReader reader(*stream, "Load board");
  ASSERT_EQ(group->Load(reader), 1) << LoadErrorMessage;
  EXPECT_EQ(group->name, "Colours");
  EXPECT_EQ(group->opacity, 0.5);
  EXPECT_EQ(group->hidden, 1);
  EXPECT_EQ(group->kind, 0);
  EXPECT_EQ(group->tileSize, pixmapTileSize);
  ASSERT_EQ(group->Layers->size(), 2u);
  EXPECT_EQ(SavedChunk(*group), saved);
}

namespace {

// One case: the fixture's file name, whether to load it as a group or as a layer, and the exact
// text expected in LoadErrorMessage.
struct THostileLayerFile {
  const char* file;
  bool group;
  const char* message;
};

class HostileLayerFiles : public LayerTest,
                          public ::testing::WithParamInterface<THostileLayerFile> {};

}  // namespace

TEST_P(HostileLayerFiles, FailWithTheirMessage) {
  // Clears what an earlier test left, so a load that fails without a message cannot match by
  // chance.
  LoadErrorMessage.clear();
  TStreamRef stream =
      OpenReadStream(std::string(QUILLORA_FIXTURES_DIR) + "/document/bad/" + GetParam().file);
  ASSERT_TRUE(stream);
  TChunkReader reader(*stream, "Load board");
  int32_t result;
  if (GetParam().group) {
    auto group = std::make_shared<TLayersGroup>();
    group->Make(panel.get(), 0);
    result = group->Load(reader);
  } else {
    auto layer = std::make_shared<TBitmapLayer>();
    // In this 3 x 2 colour grid, column 3 is one past the last, and a 128 x 128 record does not
    // match the 64-pixel tiles.
    layer->Make(colour.get());
    result = layer->Load(reader);
  }
  EXPECT_EQ(result, -1);
  EXPECT_EQ(LoadErrorMessage, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Bad, HostileLayerFiles,
    ::testing::Values(
        THostileLayerFile{"layer_tile_outside_grid.qlr", false,
                          "Load Bitmap layer error! Wrong tile position:3,0"},
        THostileLayerFile{"colour_layer_hires_record.qlr", false, "Bitmap target error! 128x128"},
        THostileLayerFile{"two_masks.qlr", false, "Load Bitmap layer error! Duplicate chunk:lmsk"},
        THostileLayerFile{"group_kind_seven.qlr", true, "Load Layers group error! Wrong kind:7"},
        THostileLayerFile{"layers_before_cvar.qlr", true,
                          "Load Layers group error! Missing chunk:cvar"}),
    [](const auto& info) {
      // Test names allow just letters, digits and underscores, so the extension is cut:
      // two_masks.qlr becomes two_masks.
      std::string name = info.param.file;
      return name.substr(0, name.find('.'));
    });

TEST_F(LayerChunks, NotANumberOpacityLoadsAsOne) {
  TStreamRef stream =
      OpenReadStream(std::string(QUILLORA_FIXTURES_DIR) + "/document/bad/nan_opacity.qlr");
  ASSERT_TRUE(stream);
  auto layer = std::make_shared<TBitmapLayer>();
  layer->Make(colour.get());
  TChunkReader reader(*stream, "Load board");
  ASSERT_EQ(layer->Load(reader), 1) << LoadErrorMessage;
  // NaN compares false with both limits, so a plain range check can miss it; the finite values
  // below are clamped to 0 or 1 instead.
  EXPECT_EQ(layer->opacity, 1.0);
  for (double saved : {-0.5, 7.0}) {
    auto source = AddLayer(colour);
    source->opacity = saved;
    auto loaded = LoadLayer(SavedChunk(*source), colour);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->opacity, saved < 0 ? 0.0 : 1.0);
  }
}

TEST_F(LayerChunks, ASecondRecordForACellReplacesTheFirst) {
  auto layer = AddLayer(colour);
  FillTile(*layer, 1, 0, 0xFF0000FFu);
  FillTile(*layer, 2, 0, 0xFF00FF00u);
  std::string saved = SavedChunk(*layer);
  // Move the second record onto the first one's cell (column 1, row 0).
  const size_t second = saved.find("pixm", saved.find("pixm") + 4);
  ASSERT_NE(second, std::string::npos);
  // Byte 14 of a record holds its column: 2 becomes 1, and the row stays 0.
  saved[second + 14] = 1;
  auto loaded = LoadLayer(saved, colour);
  ASSERT_TRUE(loaded) << LoadErrorMessage;
  EXPECT_EQ(Pixel(*loaded, 64, 0), 0xFF00FF00u);
  EXPECT_EQ(loaded->TileAt(2, 0), nullptr);
}
