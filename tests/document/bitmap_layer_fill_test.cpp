// Fills, clears and pastes on a layer, with and without a selection, and
// their undo; the one-slot memory of a filled page-sized layer.
#include <gtest/gtest.h>

#include "brushes/painting_colors.h"
#include "layer_test_setup.h"
#include "platform/runtime_error.h"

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
