/*
 * Checks single pixmap tiles and lists of them. A tile takes its pixels from a pool slot with a
 * use count, and tiles of one colour can give up their own slot for a shared one, so many checks
 * compare counts as well as pixels. Other tests follow a stroke from saving the old pixels through
 * restoring them to finishing, and scale tiles by repeated halving. The list tests merge tiles by
 * grid position, and the last test cuts tiles out of larger pixmaps.
 */
#include "document/pixmap_tile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "document/document_test_setup.h"
#include "platform/runtime_error.h"
#include "raster/halving.h"
#include "raster/pixmap_pools.h"

namespace {

class PixmapTileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDocumentTestModules();
    PanelBuffer->ResetPosition();
  }
  // The shared pixmaps are global, so entries left here would carry their use counts into the next
  // test.
  void TearDown() override { SharedOneColorPixmaps.clear(); }
};

// The fill is needed because a pool slot may still hold the bytes of its previous user.
TPixmapTileRef NewTile(int32_t format, uint32_t fill) {
  auto tile = std::make_shared<TPixmapTile>();
  tile->Make(pixmapTileSize, format, 1, 2, 0);
  tile->Pixmap->ClearPixels(fill);
  return tile;
}

// Casting to a reference makes a pixmap that is not a pool slot throw std::bad_cast instead of
// giving a made-up count.
int32_t Users(const TPixmapRef& p) {
  return dynamic_cast<TBufferTilePixmap&>(*p).used;
}

}  // namespace

TEST(FloorToInt, IsAtMostTheFloor) {
  EXPECT_EQ(FloorToInt(-0.5), -1);
  // A negative whole number lands one below its floor, -2 for -1.0, while 0.0 stays 0. Bounds
  // computed with this may be one cell too wide on the negative side, but not too narrow.
  EXPECT_EQ(FloorToInt(-1.0), -2);
  EXPECT_EQ(FloorToInt(2.9), 2);
  EXPECT_EQ(FloorToInt(0.0), 0);
}

TEST_F(PixmapTileTest, OneColourTilesShareOnePoolSlot) {
  auto a = NewTile(PF_RGBA8888, 0xFF0000FFu), b = NewTile(PF_RGBA8888, 0xFF0000FFu);
  uint32_t colour;
  ASSERT_EQ(a->OneColorPixmap(colour), 1);
  a->SetSharedOneColorPixmap(colour);
  b->SetSharedOneColorPixmap(colour);
  ASSERT_EQ(a->Pixmap, b->Pixmap);
  EXPECT_EQ(Users(a->Pixmap), 2);
  // Shared pixels are not charged to the tile that uses them.
  EXPECT_EQ(a->GetMemoryUsage(), 0);
  // A copy gets pixels of its own even from a shared tile. Otherwise the write to the copy would
  // show up in b.
  auto copy = a->Copy(0);
  EXPECT_EQ(copy->sharedOneColorPixmap, 0);
  copy->Pixmap->WritePixel(3, 3, 0x12345678u);
  EXPECT_EQ(b->Pixmap->ReadPixel(3, 3), 0xFF0000FFu);
  // This extra reference lets the count be read after the tile has let go of its pixmap; it does
  // not itself raise the count.
  TPixmapRef shared = a->Pixmap;
  a->DeleteData();
  EXPECT_EQ(Users(shared), 1);
  EXPECT_EQ(b->Pixmap->ReadPixel(63, 63), 0xFF0000FFu);
  // A shared tile has to be converted before it is painted on, since a write would recolour the
  // other tiles that share the slot.
  b->ConvertFromSharedOneColorPixmap();
  EXPECT_EQ(b->sharedOneColorPixmap, 0);
  EXPECT_EQ(Users(b->Pixmap), 1);
  EXPECT_EQ(b->Pixmap->ReadPixel(10, 20), 0xFF0000FFu);
}

TEST_F(PixmapTileTest, OneColourAndEmptyRules) {
  auto clear = NewTile(PF_RGBA8888, 0x00FFFFFFu);
  // This pixel differs from the fill only in its colour bytes. With alpha 0 these are invisible,
  // so the tile still counts as one colour and as empty.
  clear->Pixmap->WritePixel(5, 5, 0x00123456u);
  uint32_t colour;
  EXPECT_EQ(clear->OneColorPixmap(colour), 1);
  EXPECT_EQ(colour, 0x00FFFFFFu);
  EXPECT_EQ(clear->PixmapIsEmpty(), 1);
  auto red = NewTile(PF_RGBA8888, 0xFF0000FFu);
  // One step of alpha, FE against FF, is enough to make a visible tile mixed: the comparison has
  // no tolerance.
  red->Pixmap->WritePixel(7, 9, 0xFE0000FFu);
  EXPECT_EQ(red->OneColorPixmap(colour), 0);
  EXPECT_EQ(red->PixmapIsEmpty(), 0);
  auto mask = NewTile(PF_A8, 0);
  EXPECT_EQ(mask->PixmapIsEmpty(), 1);
  *mask->Pixmap->PixelPtr(63, 63) = 1;
  EXPECT_EQ(mask->OneColorPixmap(colour), 0);
}

TEST_F(PixmapTileTest, RemoveStrokeRestoresThePreStrokeBytes) {
  auto tile = NewTile(PF_RGBA8888, 0x80402010u);
  auto untouched = NewTile(PF_RGBA8888, 0x01020304u);
  // Without a preceding InitStroke there is nothing saved, and the call must leave the pixels
  // alone.
  untouched->RemoveStroke();
  EXPECT_EQ(untouched->Pixmap->ReadPixel(0, 0), 0x01020304u);
  // InitStroke keeps the pixels for a later RemoveStroke and supplies a stroke alpha pixmap that
  // starts at zero.
  tile->InitStroke();
  EXPECT_EQ(*tile->StrokeAlphaMaxPixmap->PixelPtr(30, 30), 0);
  tile->Pixmap->ClearPixels(0xFFFFFFFFu);
  tile->RemoveStroke();
  EXPECT_EQ(tile->Pixmap->ReadPixel(63, 0), 0x80402010u);
  EXPECT_EQ(tile->StrokeAlphaMaxPixmap, nullptr);
  // RemoveStroke drops the alpha pixmap but keeps the saved pixels; FinishStroke is what releases
  // them.
  EXPECT_NE(tile->OldPixmap, nullptr);
  tile->FinishStroke();
  EXPECT_EQ(tile->OldPixmap, nullptr);
}

TEST_F(PixmapTileTest, DeleteDuringAPasteReleasesThePoolSlotOnce) {
  auto tile = NewTile(PF_A8, 7);
  auto other = NewTile(PF_A8, 9);
  TPixmapRef slot = tile->Pixmap;
  tile->OldPixmap = tile->Pixmap;  // as a paste leaves it
  // Both fields name one slot with a count of 1. Releasing it through each of them would count it
  // down twice, and the pool could then give the same memory to two tiles.
  tile->DeleteData();
  EXPECT_EQ(Users(slot), 0);
  // The freed slot is handed out once, to one new tile only.
  auto a = NewTile(PF_A8, 1), b = NewTile(PF_A8, 2);
  EXPECT_NE(a->Pixmap->pixels, b->Pixmap->pixels);
  EXPECT_EQ(*other->Pixmap->PixelPtr(0, 0), 9);
}

TEST_F(PixmapTileTest, ScaleTileThroughTheHalvingSteps) {
  auto tile = NewTile(PF_RGBA8888, 0);
  // The values change along both axes, so swapped or shifted rows would show; the multiplication
  // repeats the byte in all four channels.
  for (int32_t y = 0; y < 64; y++)
    for (int32_t x = 0; x < 64; x++)
      tile->Pixmap->WritePixel(x, y, static_cast<uint32_t>((x * 7 + y * 13) & 0xFF) * 0x01010101u);
  TPixmapRef eighth = TPixmap::Create(8, 8, PF_RGBA8888);
  EXPECT_EQ(ScalePixmapTile(tile->Pixmap, eighth), eighth);
  TPixmapRef h = TPixmap::Create(32, 32, PF_RGBA8888), q = TPixmap::Create(16, 16, PF_RGBA8888),
             e = TPixmap::Create(8, 8, PF_RGBA8888);
  // The reference result is built by hand in three steps, 64 to 32 to 16 to 8, and must match byte
  // for byte. Averaging 8 x 8 blocks at once could round differently.
  HalveRGBAPixmapFunc(tile->Pixmap, h);
  HalveRGBAPixmapFunc(h, q);
  HalveRGBAPixmapFunc(q, e);
  for (int32_t y = 0; y < 8; y++)
    EXPECT_EQ(std::memcmp(eighth->PixelPtr(0, y), e->PixelPtr(0, y), 32), 0);
  TPixmapRef full = TPixmap::Create(64, 64, PF_RGBA8888);
  // At equal size the source itself comes back and the target is not the result, so callers must
  // use the returned pixmap.
  EXPECT_EQ(ScalePixmapTile(tile->Pixmap, full), tile->Pixmap);
  TPixmapRef small = TPixmap::Create(32, 32, PF_RGBA8888);
  // The source has to be a full 64 pixel tile, and below, source and target must agree in format.
  EXPECT_THROW(ScalePixmapTile(small, eighth), TRuntimeError);
  TPixmapRef a8 = TPixmap::Create(8, 8, PF_A8);
  EXPECT_THROW(ScalePixmapTile(tile->Pixmap, a8), TRuntimeError);
}

TEST_F(PixmapTileTest, TileLists) {
  TPixmapTileList source, target;
  for (int i = 0; i < 3; i++)
    source.push_back(std::make_shared<TPixmapTile>()), source.back()->MakeDummy(i, 1);
  target.push_back(std::make_shared<TPixmapTile>());
  target.back()->MakeDummy(1, 1);
  EXPECT_EQ(ListContainsTileAt(target, 1, 1), 1);
  // Of the columns 0, 1 and 2, column 1 is already in the target, so two tiles are added and the
  // last is column 2.
  ListAddMissingTiles(source, target);
  EXPECT_EQ(target.size(), 3u);
  EXPECT_EQ(target.back()->xt, 2);
}

// Long lists take another road to the same list: each place once, in the
// order first met, by place and not by object.
TEST_F(PixmapTileTest, LongTileListsKeepEachPlaceOnceInOrder) {
  TPixmapTileList source, target;
  auto tile = [](int32_t column, int32_t row) {
    auto t = std::make_shared<TPixmapTile>();
    t->MakeDummy(column, row);
    return t;
  };
  for (int i = 0; i < 40; i++) target.push_back(tile(i, -1));
  // From i = 60 on the columns repeat, and since 60 is a multiple of 3 the rows repeat with them,
  // so those 40 add nothing. Of the first 60 places 14 are already in the target, which leaves 40
  // + 46 = 86. Row -1 also covers negative coordinates.
  for (int i = 0; i < 100; i++) source.push_back(tile(i % 60, i % 3 == 0 ? -1 : 2));
  // A null entry must be passed over, not added or read.
  source.push_back(nullptr);
  ListAddMissingTiles(source, target);
  // The expected list comes from a plain linear search, slow but independent of how the long lists
  // are merged.
  std::vector<std::pair<int32_t, int32_t>> expected;
  for (int i = 0; i < 40; i++) expected.emplace_back(i, -1);
  for (int i = 0; i < 100; i++) {
    const std::pair<int32_t, int32_t> place(i % 60, i % 3 == 0 ? -1 : 2);
    if (std::find(expected.begin(), expected.end(), place) == expected.end())
      expected.push_back(place);
  }
  std::vector<std::pair<int32_t, int32_t>> got;
  for (const auto& t : target) got.emplace_back(t->xt, t->yt);
  EXPECT_EQ(got, expected);
}

// A tile made from a square of a larger pixmap holds exactly that square,
// whatever the source's offset, pitch or format and the bytes the pool slot
// held before.
TEST_F(PixmapTileTest, ATileFromAPixmapAreaHoldsExactlyThatSquare) {
  struct TCase {
    int32_t format, side, width, height, x, y;
  };
  const TCase cases[] = {
      {PF_RGBA8888, pixmapTileSize, 200, 130, 0, 0},
      {PF_RGBA8888, pixmapTileSize, 200, 130, 3, 5},  // an odd source address
      {PF_A8, pixmapTileSize, 131, 70, 1, 6},         // rows padded to 132 bytes
      {PF_A8, pixmapTileSizeHires, 300, 129, 17, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.format << " " << c.side << " at " << c.x << "," << c.y);
    // A slot with other bytes in it, handed out again below.
    NewTile(c.format, 0x5A5A5A5Au)->DeleteData();
    TPixmapRef source = TPixmap::Create(c.width, c.height, c.format);
    const int32_t rowBytes = c.width * BytesPerPixel(c.format);
    // The k >> 8 term keeps a row from repeating every 256 bytes; without it, a copy shifted by 64
    // RGBA pixels would go unnoticed.
    for (int32_t y = 0; y < c.height; y++)
      for (int32_t k = 0; k < rowBytes; k++)
        source->PixelPtr(0, y)[k] = static_cast<uint8_t>(k * 7 + y * 13 + (k >> 8));
    TPixmapTile tile;
    tile.MakeFromPixmapArea(c.side, 4, 3, *source, c.x, c.y);
    ASSERT_TRUE(tile.Pixmap);
    EXPECT_EQ(tile.Pixmap->format, c.format);
    EXPECT_EQ(tile.Pixmap->width, c.side);
    EXPECT_EQ(tile.xt, 4);
    EXPECT_EQ(tile.yt, 3);
    const auto bytes = static_cast<size_t>(c.side * BytesPerPixel(c.format));
    // Counting the wrong rows gives one failure per case instead of up to 128.
    int32_t wrongRows = 0;
    for (int32_t y = 0; y < c.side; y++)
      wrongRows +=
          std::memcmp(tile.Pixmap->PixelPtr(0, y), source->PixelPtr(c.x, c.y + y), bytes) != 0;
    EXPECT_EQ(wrongRows, 0);
  }
}
