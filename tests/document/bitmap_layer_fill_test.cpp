// Fills, clears and pastes on a layer, with and without a selection, and
// their undo; the one-slot memory of a filled page-sized layer.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "brushes/painting_colors.h"
#include "document/records/changed_pixmap_tiles_record.h"
#include "layer_test_setup.h"
#include "platform/runtime_error.h"
#include "raster/compositor_pastes.h"
#include "raster/opacity_byte.h"
#include "raster/pixel_math.h"

namespace {

class LayerFill : public LayerTest {
 protected:
  void Fill(TBaseBitmapLayer& layer, uint32_t rgba, int32_t flags = 1, int32_t storeUndo = 1) {
    layer.InitFillArea(3, std::make_shared<TColor>(TColor::CreateFromRGBA(int32_t(rgba))));
    layer.ColorFill(flags);
    layer.FinishFillArea(storeUndo);
  }
  void ClearLayer(TBaseBitmapLayer& layer, int32_t flags = 1) {
    layer.InitFillArea(4, PrimaryColor);
    layer.Clear(flags);
    layer.FinishFillArea(1);
  }
  // A selection: 255 inside the panel rectangle, a soft column of 100 on
  // its left edge.
  void Select(int32_t x, int32_t y, int32_t w, int32_t h) {
    TPixmapRef mask = TPixmap::Create(w, h, PF_A8);
    mask->ClearPixels(255);
    for (int32_t v = 0; v < h; v++) *mask->PixelPtr(0, v) = 100;
    Selection->Set(mask, x, y, panel.get(), 0, 0);
  }
};

}  // namespace

TEST_F(LayerFill, WholeLayerFillSharesOnePixmapAndUndoes) {
  auto layer = AddLayer(colour);
  Fill(*layer, 0xFF336699u);
  const TPixmapRef& first = layer->TileAt(0, 0)->Pixmap;
  for (int32_t i = 0; i < 3; i++)
    for (int32_t j = 0; j < 2; j++) {
      EXPECT_EQ(layer->TileAt(i, j)->Pixmap, first);
      EXPECT_EQ(layer->TileAt(i, j)->sharedOneColorPixmap, 1);
    }
  EXPECT_EQ(first->ReadPixel(5, 5), 0xFF336699u);
  EXPECT_EQ(layer->GetMemoryUsage(), 0);
  UndoManager->Undo();
  EXPECT_TRUE(layer->IsEmpty());
  UndoManager->Redo();
  EXPECT_EQ(Pixel(*layer, 170, 100), 0xFF336699u);
}

TEST_F(LayerFill, FillThroughASelection) {
  auto layer = AddLayer(colour);
  FillTile(*layer, 2, 1, 0xFF000000u);
  Select(60, 0, 70, 64);  // column 0 partly, column 1 fully, column 2 partly
  Fill(*layer, 0xFF0000FFu);
  EXPECT_EQ(layer->TileAt(1, 0)->sharedOneColorPixmap, 1);
  EXPECT_EQ(Pixel(*layer, 61, 5), 0xFF0000FFu);
  EXPECT_EQ(Pixel(*layer, 59, 5) >> 24, 0u);
  EXPECT_EQ(Pixel(*layer, 60, 5) >> 24, 100u);  // the soft edge
  EXPECT_EQ(layer->TileAt(1, 1), nullptr);      // wholly outside: untouched
  EXPECT_EQ(Pixel(*layer, 150, 100), 0xFF000000u);
  auto record = std::dynamic_pointer_cast<TUndoState>(UndoManager->LastState);
  ASSERT_TRUE(record);
}

TEST_F(LayerFill, LockedAndMonochromeFills) {
  auto layer = AddLayer(colour);
  FillTile(*layer, 0, 0, 0x40102030u);
  layer->lockedTransparency = 1;
  Fill(*layer, 0xFF0000FFu);
  EXPECT_EQ(Pixel(*layer, 3, 3), 0x400000FFu);
  EXPECT_EQ(Pixel(*layer, 100, 3), 0x000000FFu);  // made, but stays invisible
  auto mono = AddLayer(hires);
  Fill(*mono, 0x00000000u);
  EXPECT_EQ(Pixel(*mono, 200, 200) & 0xFF, 255u);  // 255 whatever the colour
  mono->lockedTransparency = 1;
  ClearLayer(*mono);
  EXPECT_EQ(Pixel(*mono, 200, 200) & 0xFF, 255u);  // locked: no clear either
  auto lockedMono = AddLayer(hires);
  lockedMono->lockedTransparency = 1;
  Fill(*lockedMono, 0xFF000000u);
  EXPECT_TRUE(lockedMono->IsEmpty());
}

TEST_F(LayerFill, ClearFreesTilesAndSoftEdgesLowerAlpha) {
  auto layer = AddLayer(colour);
  Fill(*layer, 0xFF204060u);
  ClearLayer(*layer, 0);
  EXPECT_TRUE(layer->IsEmpty());
  UndoManager->Undo();
  EXPECT_EQ(Pixel(*layer, 170, 100), 0xFF204060u);
  FillTile(*layer, 0, 0, 0x50204060u);
  Select(0, 0, 30, 30);
  ClearLayer(*layer);
  EXPECT_EQ(Pixel(*layer, 0, 5) >> 24, 0u);  // 80 - 100, not below 0
  EXPECT_EQ(Pixel(*layer, 5, 5) >> 24, 0u);
  EXPECT_EQ(Pixel(*layer, 40, 5) >> 24, 0x50u);
}

TEST_F(LayerFill, PastesRecordAndPaintThroughTheSelection) {
  auto layer = AddLayer(colour);
  TPixmapRef ink = TPixmap::Create(10, 10, PF_A8);
  ink->ClearPixels(255);
  PrimaryColor->SetRGBA(int32_t(0xFF00FF00u), 0);
  size_t records = UndoManager->StoredStates.size();
  layer->PastePixmapComplete(ink, 5, 5, 0.0, 0);
  EXPECT_EQ(UndoManager->StoredStates.size(), records + 2);
  EXPECT_EQ(Pixel(*layer, 8, 8) >> 24, 0u);
  auto beforePaste = Snapshot(*layer);
  layer->PastePixmapComplete(ink, 5, 5, 1.0, 0);
  EXPECT_EQ(Pixel(*layer, 8, 8), 0xFF00FF00u);
  auto pasted = Snapshot(*layer);
  UndoManager->Undo();
  EXPECT_TRUE(Snapshot(*layer) == beforePaste);
  UndoManager->Redo();
  EXPECT_TRUE(Snapshot(*layer) == pasted);
  // An RGBA pixmap onto a monochrome layer writes nothing.
  auto mono = AddLayer(hires);
  TPixmapRef rgba = TPixmap::Create(10, 10, PF_RGBA8888);
  rgba->ClearPixels(0xFFFFFFFFu);
  mono->PastePixmapComplete(rgba, 5, 5, 1.0, 0);
  EXPECT_EQ(Pixel(*mono, 8, 8), 0u);
  // In panel pixels onto a hi-res layer each pixel becomes 2 x 2.
  mono->PastePixmapComplete(ink, 5, 5, 1.0, 1);
  EXPECT_EQ(Pixel(*mono, 10, 10) & 0xFF, 255u);
  EXPECT_EQ(Pixel(*mono, 29, 29) & 0xFF, 255u);
  EXPECT_EQ(Pixel(*mono, 30, 30) & 0xFF, 0u);
  PrimaryColor->SetRGBA(int32_t(0xFF000000u), 0);
}

// Tiles a fill's mask covers with 255 and 0 alone are pasted without the
// per-pixel paste where that gives the same bytes: each case is checked
// against the paste's formula, pixel by pixel.
TEST_F(LayerFill, WholeMaskTilesPasteAsThePixelFormulaSays) {
  struct TCase {
    double opacity;
    int32_t locked;
  } cases[] = {{1.0, 0}, {0.5, 0}, {1.0, 1}};
  const int32_t side = pixmapTileSize;
  // Tile (0, 0) all 255, (1, 0) all 0, (2, 0) mixed, (0, 1) 255 but for one
  // pixel; the bottom row of the pixmap stops short of (1, 1), where it
  // holds 0 and 255 alone, and of (2, 1), where it holds 255.
  TPixmapRef ink = TPixmap::Create(3 * side, side + 5, PF_A8);
  ink->ClearPixels(0);
  for (int32_t y = 0; y < ink->height; y++)
    for (int32_t x = 0; x < ink->width; x++) {
      uint8_t v = x < side ? 255 : x < 2 * side ? 0 : uint8_t((x * 7 + y * 13) & 0xFF);
      if (y >= side && x >= side) v = x >= 2 * side || (x / 3 + y) % 2 ? 255 : 0;
      if (x == 3 && y == side + 2) v = 128;
      ink->PixelPtr(x, y)[0] = v;
    }
  PrimaryColor->SetRGBA(int32_t(0xFF2080C0u), 0);
  uint32_t rgb[3];
  ColorBytes(PrimaryColor->RGBA, rgb);
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "opacity " << c.opacity << " locked " << c.locked);
    auto layer = AddLayer(colour);
    for (int32_t i = 0; i < 3; i++) FillTile(*layer, i, 0, 0x80406090u);
    FillTile(*layer, 0, 1, 0x00000000u);
    FillTile(*layer, 1, 1, 0xFF102030u);
    layer->lockedTransparency = c.locked;
    auto before = [&](int32_t x, int32_t y) { return Pixel(*layer, x, y); };
    std::vector<uint32_t> expected;
    for (int32_t y = 0; y < 2 * side; y++)
      for (int32_t x = 0; x < 3 * side; x++) {
        uint32_t p = before(x, y);
        const uint32_t t = y < ink->height ? ink->PixelPtr(x, y)[0] : 0;
        const uint32_t s = Div255(Div255(uint32_t(OpacityByte(c.opacity)) * t) * 255);
        uint8_t b[4];
        std::memcpy(b, &p, 4);
        if (s != 0 && !(c.locked == 1 && b[3] == 0)) OverPixel(b, s, rgb, c.locked == 1);
        std::memcpy(&p, b, 4);
        expected.push_back(p);
      }
    layer->PastePixmapComplete(ink, 0, 0, c.opacity, 0);
    size_t k = 0, wrong = 0;
    for (int32_t y = 0; y < 2 * side; y++)
      for (int32_t x = 0; x < 3 * side; x++) wrong += Pixel(*layer, x, y) != expected[k++];
    EXPECT_EQ(wrong, 0u);
  }
  PrimaryColor->SetRGBA(int32_t(0xFF000000u), 0);
}

// Cells under nothing but 0 of a fill's mask keep their tiles as they are
// (none stays none, a shared one-colour tile stays shared) and are not
// recorded; undo and redo still give every pixel back.
TEST_F(LayerFill, CellsUnderZeroAreNeitherMadeNorRecorded) {
  const int32_t side = pixmapTileSize;
  TPixmapRef ink = TPixmap::Create(3 * side, side, PF_A8);
  for (int32_t y = 0; y < side; y++)
    for (int32_t x = 0; x < 3 * side; x++) ink->PixelPtr(x, y)[0] = x < side ? 255 : 0;
  auto layer = AddLayer(colour);
  FillTile(*layer, 0, 0, 0x80406090u);
  auto shared = std::make_shared<TPixmapTile>();
  shared->MakeEmpty(layer->tileSize, layer->format, 2, 0, 0);
  shared->SetSharedOneColorPixmap(0xFF102030u);
  layer->Cell(2, 0) = shared;
  const auto before = Snapshot(*layer);
  PrimaryColor->SetRGBA(int32_t(0xFF00FF00u), 0);
  layer->PastePixmapComplete(ink, 0, 0, 1.0, 0);
  EXPECT_EQ(Pixel(*layer, 5, 5), 0xFF00FF00u);
  EXPECT_EQ(layer->TileAt(1, 0), nullptr);
  EXPECT_EQ(layer->TileAt(2, 0), shared.get());
  EXPECT_EQ(shared->sharedOneColorPixmap, 1);
  auto after = std::dynamic_pointer_cast<TUChangedPixmapTiles>(UndoManager->LastState);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->StoredPixmapTiles.size() + after->filedCells.size(), 1u);
  const auto pasted = Snapshot(*layer);
  UndoManager->Undo();
  EXPECT_TRUE(Snapshot(*layer) == before);
  UndoManager->Redo();
  EXPECT_TRUE(Snapshot(*layer) == pasted);
  PrimaryColor->SetRGBA(int32_t(0xFF000000u), 0);
}

TEST_F(LayerFill, MonochromePasteOntoALockedMonochromeLayerChangesNothing) {
  auto mono = AddLayer(hires);
  mono->lockedTransparency = 1;
  TPixmapRef ink = TPixmap::Create(10, 10, PF_A8);
  ink->ClearPixels(255);
  size_t records = UndoManager->StoredStates.size();
  mono->PastePixmapComplete(ink, 5, 5, 1.0, 0);
  EXPECT_TRUE(mono->IsEmpty());
  EXPECT_TRUE(mono->StoredTiles.empty());
  EXPECT_EQ(UndoManager->StoredStates.size(), records);
}

TEST_F(LayerFill, CoverPasteFillsEmptyCellsOnly) {
  auto layer = AddLayer(colour);
  TPixmapRef picture = TPixmap::Create(100, 30, PF_RGBA8888);
  picture->ClearPixels(0x80FFFFFFu);
  layer->CoverPastePixmapOnEmptyTiles(picture, 150, 90);  // partly outside the grid
  EXPECT_EQ(Pixel(*layer, 160, 100), 0x80FFFFFFu);
  EXPECT_EQ(layer->TileAt(0, 0), nullptr);
  try {
    layer->CoverPastePixmapOnEmptyTiles(picture, 150, 90);
    FAIL();
  } catch (const TRuntimeError& e) {
    EXPECT_STREQ(e.what(),
                 "TBaseBitmapLayer/CoverPastePixmapOnEmptyTiles  PixmapTiles[xt][yt] not null!");
  }
  EXPECT_THROW(layer->CoverPastePixmapOnEmptyTiles(nullptr, 0, 0), TRuntimeError);
}

TEST_F(LayerFill, APageSizedFillCompactsToOnePoolSlot) {
  panel->nTilesX = 78;  // 4961 x 7016 pixels
  panel->nTilesY = 110;
  auto layer = AddLayer(colour);
  Fill(*layer, 0xFFFFFFFFu, 1, 0);
  layer->SetOneColorPixmapsAndDeleteEmptyTiles();
  EXPECT_EQ(layer->GetMemoryUsage(), 0);
  const TPixmapRef& shared = layer->TileAt(0, 0)->Pixmap;
  for (int32_t i = 0; i < 78; i++)
    for (int32_t j = 0; j < 110; j++) ASSERT_EQ(layer->TileAt(i, j)->Pixmap, shared);
  auto* slot = dynamic_cast<TBufferTilePixmap*>(shared.get());
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->used, 78 * 110);
}

// The one-pass compact cover paste leaves the layer as the cover paste and
// the compaction do, on slots that held other pixels before.
TEST_F(LayerFill, CompactCoverPasteEqualsCoverPasteThenCompaction) {
  struct TCase {
    const char* what;
    bool mono;
    int32_t w, h, x, y;
    std::function<uint32_t(int32_t, int32_t)> pixel;  // at layer pixel (x, y)
  };
  const TCase cases[] = {
      // Columns 0 and 1 covered, column 2 partly; rows both covered.
      {"colour kinds", false, 170, 128, -10, 0,
       [](int32_t x, int32_t y) -> uint32_t {
         if (x < 64 && y < 64) return 0x00123456u + uint32_t(x);  // transparent, RGB left
         if (x < 128 && y < 64) return 0xFF0000FFu;               // one colour
         if (x < 64) return 0x80FFFFFFu;                          // one colour
         if (x < 128) return x == 100 && y == 100 ? 0xFF000000u : 0xFF0000FFu;  // one pixel off
         return y < 64 ? 0xFF0000FFu : 0u;  // partly covered: one colour, transparent
       }},
      {"colour off the grid", false, 90, 90, 150, 80,
       [](int32_t, int32_t) -> uint32_t { return 0xFF00FF00u; }},
      {"8-bit kinds", true, 256, 200, 0, 0,
       [](int32_t x, int32_t y) -> uint32_t {
         if (y >= 128) return 255;  // partly covered row: one value
         return x < 128 ? 0 : x < 256 && y < 100 ? 200 : 7;
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto& group = c.mono ? hires : colour;
    // Pool slots that held other pixels, handed out again below.
    auto used = AddLayer(group);
    for (int32_t i = 0; i < used->Columns(); i++)
      for (int32_t j = 0; j < used->Rows(); j++) FillTile(*used, i, j, 0xDEADBEEFu);
    used->DeleteData();
    const int32_t format = c.mono ? PF_A8 : PF_RGBA8888;
    TPixmapRef picture = TPixmap::Create(c.w, c.h, format);
    for (int32_t y = 0; y < c.h; y++)
      for (int32_t x = 0; x < c.w; x++) picture->WritePixel(x, y, c.pixel(c.x + x, c.y + y));
    auto expected = AddLayer(group), actual = AddLayer(group);
    expected->CoverPastePixmapOnEmptyTiles(picture, c.x, c.y);
    expected->SetOneColorPixmapsAndDeleteEmptyTiles();
    actual->CoverPastePixmapAsCompactTiles(picture, c.x, c.y);
    EXPECT_EQ(Snapshot(*actual), Snapshot(*expected));
    for (int32_t i = 0; i < actual->Columns(); i++)
      for (int32_t j = 0; j < actual->Rows(); j++)
        if (TPixmapTile* tile = actual->TileAt(i, j)) {
          EXPECT_EQ(tile->sharedOneColorPixmap, expected->TileAt(i, j)->sharedOneColorPixmap)
              << i << "," << j;
        }
    EXPECT_EQ(actual->GetMemoryUsage(), expected->GetMemoryUsage());
    // Every tile made holds the pixmap's pixels and nothing else.
    int32_t wrong = 0;
    for (int32_t y = 0; y < actual->Rows() * actual->tileSize; y++)
      for (int32_t x = 0; x < actual->Columns() * actual->tileSize; x++) {
        if (!actual->TileAt(x / actual->tileSize, y / actual->tileSize)) continue;
        const bool inside = x >= c.x && y >= c.y && x < c.x + c.w && y < c.y + c.h;
        wrong += Pixel(*actual, x, y) != (inside ? c.pixel(x, y) : 0u);
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_THROW(actual->CoverPastePixmapAsCompactTiles(picture, c.x, c.y), TRuntimeError);
  }
}

// Fills that cover whole tiles, one after another on the same cells, each
// give back exactly the pixels before them on undo and after them on redo
// (a cell the first fill made comes back as an empty tile).
TEST_F(LayerFill, RepeatedWholeTileFillsUndoAndRedoExactly) {
  const int32_t side = pixmapTileSize;
  TPixmapRef ink = TPixmap::Create(2 * side, side, PF_A8);
  ink->ClearPixels(255);
  auto layer = AddLayer(colour);
  FillTile(*layer, 0, 0, 0xFF406090u);
  layer->TileAt(0, 0)->Pixmap->WritePixel(7, 9, 0x12345678u);
  std::vector<std::vector<std::string>> states{Visible(Snapshot(*layer))};
  for (uint32_t color : {0xFF00FF00u, 0xFF0000FFu, 0xFFFF0000u}) {
    PrimaryColor->SetRGBA(int32_t(color), 0);
    layer->PastePixmapComplete(ink, 0, 0, 1.0, 0);
    EXPECT_EQ(Pixel(*layer, 7, 9), color);
    states.push_back(Visible(Snapshot(*layer)));
  }
  for (size_t k = states.size() - 1; k > 0; k--) {
    UndoManager->Undo();
    EXPECT_TRUE(Visible(Snapshot(*layer)) == states[k - 1]) << "undo to " << k - 1;
  }
  for (size_t k = 1; k < states.size(); k++) {
    UndoManager->Redo();
    EXPECT_TRUE(Visible(Snapshot(*layer)) == states[k]) << "redo to " << k;
  }
  PrimaryColor->SetRGBA(int32_t(0xFF000000u), 0);
}
