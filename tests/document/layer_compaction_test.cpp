// Compaction, pixel reading, copies, the layer thumbnail and the grid's
// placeholder tiles.
#include <gtest/gtest.h>

#include "layer_test_setup.h"
#include "raster/application_buffers.h"

namespace {

class LayerCompaction : public LayerTest {};

}  // namespace

TEST_F(LayerCompaction, UniformTilesShareAndInvisibleOnesGo) {
  auto layer = AddLayer(colour);
  FillTile(*layer, 0, 0, 0xFF336699u);
  FillTile(*layer, 1, 0, 0xFF336699u);
  FillTile(*layer, 2, 0, 0x00FFFFFFu);
  layer->TileAt(2, 0)->Pixmap->WritePixel(3, 3, 0x00123456u);  // transparent, mixed colours
  FillTile(*layer, 0, 1, 0xFF336699u);
  layer->TileAt(0, 1)->Pixmap->WritePixel(7, 7, 0xFE336699u);  // differs in alpha only
  layer->SetOneColorPixmapsAndDeleteEmptyTiles();
  EXPECT_EQ(layer->TileAt(0, 0)->Pixmap, layer->TileAt(1, 0)->Pixmap);
  EXPECT_EQ(layer->TileAt(2, 0), nullptr);
  EXPECT_EQ(layer->TileAt(0, 1)->sharedOneColorPixmap, 0);
  EXPECT_TRUE(SharedOneColorPixmaps.empty());
  // A second layer's pass does not share with the first one's.
  auto other = AddLayer(colour);
  FillTile(*other, 0, 0, 0xFF336699u);
  other->SetOneColorPixmapsAndDeleteEmptyTiles();
  EXPECT_NE(other->TileAt(0, 0)->Pixmap, layer->TileAt(0, 0)->Pixmap);
  // Painting into a shared tile converts it; its partner keeps its colour.
  Dab(*layer, Brush(4, 255), 10, 10, 0xFF000000u, 0);
  EXPECT_EQ(layer->TileAt(0, 0)->sharedOneColorPixmap, 0);
  EXPECT_EQ(Pixel(*layer, 70, 10), 0xFF336699u);
  // Monochrome: all 255 is shared, all 0 goes.
  auto mono = AddLayer(hires);
  FillTile(*mono, 0, 0, 255);
  FillTile(*mono, 1, 0, 0);
  mono->SetOneColorPixmapsAndDeleteEmptyTiles();
  EXPECT_EQ(mono->TileAt(0, 0)->sharedOneColorPixmap, 1);
  EXPECT_EQ(mono->TileAt(1, 0), nullptr);
}

TEST_F(LayerCompaction, PixelReading) {
  auto mono = AddLayer(hires);
  FillTile(*mono, 0, 0, 0);
  *mono->TileAt(0, 0)->Pixmap->PixelPtr(20, 40) = 77;
  int32_t value = 0;
  ASSERT_EQ(mono->GetTilePixelRGBA(value, 0, 0, 10, 20, 1), 1);
  EXPECT_EQ(static_cast<uint32_t>(value), 77u << 24);
  EXPECT_EQ(mono->GetPixelRGBA(value, -0.5, 3, 0, 1), -1);
  EXPECT_EQ(mono->GetPixelRGBA(value, 3 * 64, 3, 0, 1), -1);
  EXPECT_EQ(mono->GetPixelRGBA(value, 100, 3, 0, 1), -1);  // empty cell
  mono->hidden = 1;
  EXPECT_EQ(mono->GetTilePixelRGBA(value, 0, 0, 10, 20, 1), -1);
  // The group's colour: layers bottom to top, hidden ones left out.
  auto lower = AddLayer(colour), upper = AddLayer(colour);
  FillTile(*lower, 0, 0, 0xFF0000FFu);
  FillTile(*upper, 0, 0, 0xFF00FF00u);
  upper->hidden = 1;
  ASSERT_EQ(lower->GetPixelRGBA(value, 5, 5, 2, 1), 1);
  EXPECT_EQ(static_cast<uint32_t>(value), 0xFF0000FFu);
  upper->hidden = 0;
  lower->GetPixelRGBA(value, 5, 5, 2, 1);
  EXPECT_EQ(static_cast<uint32_t>(value), 0xFF00FF00u);
}

TEST_F(LayerCompaction, CopiesKeepPixelsButNotFlags) {
  auto layer = AddLayer(colour, "Source");
  FillTile(*layer, 1, 1, 0xFF0000FFu);
  FillTile(*layer, 2, 1, 0x80FFFFFFu);
  layer->TileAt(2, 1)->Pixmap->WritePixel(0, 0, 0x81FFFFFFu);
  layer->hidden = layer->locked = 1;
  layer->textureIntensity = 30;
  layer->opacity = 0.3;
  layer->AddMaskLayer(0);
  layer->Mask->name = "Shade";
  layer->Mask->hidden = 1;
  FillTile(*layer->Mask, 0, 0, 200);
  auto copy = layer->CopyBitmapLayer(colour.get(), nullptr);
  EXPECT_EQ(copy->name, "Source");
  EXPECT_EQ(copy->opacity, 0.3);
  EXPECT_EQ(copy->hidden, 0);
  EXPECT_EQ(copy->textureIntensity, 0);
  EXPECT_TRUE(Snapshot(*copy) == Snapshot(*layer));
  EXPECT_EQ(copy->TileAt(1, 1)->sharedOneColorPixmap, 1);  // compacted
  ASSERT_TRUE(copy->Mask);
  EXPECT_EQ(copy->Mask->name, "Mask");
  EXPECT_EQ(copy->Mask->hidden, 0);
  EXPECT_EQ(Pixel(*copy->Mask, 3, 3), 200u);
  // Writing the copy leaves the original alone.
  Dab(*copy, Brush(4, 255), 100, 100, 0xFF00FF00u, 0);
  EXPECT_EQ(Pixel(*layer, 100, 100), 0xFF0000FFu);
}

TEST_F(LayerCompaction, ThumbnailSizes) {
  auto layer = AddLayer(colour);
  layer->MakeLayerThumbnailImage();  // no tiles: the backdrop alone
  ASSERT_TRUE(LayerThumbnailImage);
  EXPECT_EQ(LayerThumbnailImage->width, 512);
  panel->nTilesX = 20;  // 1280 x 640: 32-pixel tiles, a 640 x 320 canvas scaled down
  panel->nTilesY = 10;
  auto wide = AddLayer(colour);
  FillTile(*wide, 19, 9, 0xFF0000FFu);
  wide->MakeLayerThumbnailImage();
  ASSERT_TRUE(LayerThumbnailImage);
  TPixmapRef shown = LayerThumbnailImage->FramePixmap(0);
  ASSERT_EQ(shown->format, PF_BGRA8888);
  EXPECT_EQ(shown->width, 512);
  // The 640 x 320 canvas scaled by 501.76 / 640 to 502 x 251 and centred
  // (left 5, top 130); the red tile's thumbnail lies at (608, 288) of the
  // canvas, about (482, 356) here; the pixels are BGRA now.
  EXPECT_EQ(shown->ReadPixel(495, 365), 0xFFFF0000u);
  const uint32_t backdrop = ThumbnailBackground->ReadPixel(3, 256);
  EXPECT_EQ(shown->ReadPixel(3, 256),
            (backdrop & 0xFF00FF00u) | (backdrop & 0xFFu) << 16 | (backdrop >> 16 & 0xFFu));
  EXPECT_NE(shown->ReadPixel(470, 365), 0xFFFF0000u);  // left of the red tile
}

// The grid's placeholder tiles: one per cell of the grid the last MakeGrid
// made, column by column, the same objects until the grid is made again.
TEST_F(LayerCompaction, GridPlaceholdersFollowTheLastMadeGrid) {
  auto layer = AddLayer(colour);
  auto places = [&] {
    std::vector<std::pair<int32_t, int32_t>> got;
    for (const auto& tile : layer->AllGridDummyTiles()) {
      EXPECT_FALSE(tile->Pixmap);
      got.emplace_back(tile->xt, tile->yt);
    }
    return got;
  };
  const std::vector<std::pair<int32_t, int32_t>> threeByTwo = {{0, 0}, {0, 1}, {1, 0},
                                                               {1, 1}, {2, 0}, {2, 1}};
  panel->nTilesX = 4;  // the grid stays as it was made
  panel->nTilesY = 1;
  EXPECT_EQ(places(), threeByTwo);
  const TPixmapTile* first = layer->AllGridDummyTiles().front().get();
  EXPECT_EQ(layer->AllGridDummyTiles().front().get(), first);
  layer->MakeGrid(0);
  EXPECT_EQ(places(), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
  panel->nTilesX = panel->nTilesY = 0;
  layer->MakeGrid(0);
  EXPECT_TRUE(layer->AllGridDummyTiles().empty());
}
