// Dabs and strokes on a layer: where tiles are made, what an eraser, locked
// transparency and a selection leave alone, stroke blocking, taking a stroke
// back, and the undo records two strokes leave.
#include <gtest/gtest.h>

#include "brushes/brush_data.h"
#include "brushes/pixel_helpers.h"
#include "document/rasterizer.h"
#include "document/records/changed_pixmap_tiles_record.h"
#include "layer_test_setup.h"
#include "raster/color_mixing_stroke.h"

namespace {

class LayerStroke : public LayerTest {};

int32_t TileCount(const TBaseBitmapLayer& layer) {
  int32_t n = 0;
  for (int32_t i = 0; i < layer.Columns(); i++)
    for (int32_t j = 0; j < layer.Rows(); j++) n += layer.TileAt(i, j) != nullptr;
  return n;
}

}  // namespace

TEST_F(LayerStroke, DabsMakeTilesOnlyWherePaintLands) {
  auto layer = AddLayer(colour);
  auto brush = Brush(10, 255);
  Dab(*layer, brush, -20, -20);  // wholly left of and above the grid
  EXPECT_EQ(TileCount(*layer), 0);
  Dab(*layer, brush, 64, 64);  // across the corner of four tiles
  EXPECT_EQ(TileCount(*layer), 4);
  EXPECT_EQ(Pixel(*layer, 60, 60), 0xFF0000FFu);
  EXPECT_EQ(Pixel(*layer, 68, 68), 0xFF0000FFu);
  EXPECT_EQ(Pixel(*layer, 58, 58), 0u);
  EXPECT_EQ(panel->lastCells.size(), 4u);  // the stroke refreshed what it changed

  auto eraser = Brush(10, 255, 2);
  Dab(*layer, eraser, 150, 100);  // no tiles there: the eraser makes none
  EXPECT_EQ(TileCount(*layer), 4);
  Dab(*layer, eraser, 64, 64);
  EXPECT_EQ(Pixel(*layer, 64, 64) >> 24, 0u);
}

TEST_F(LayerStroke, ZeroOpacityPreparesTilesButPaintsNothing) {
  auto layer = AddLayer(colour);
  for (int zero : {0, 1}) {
    auto brush = Brush(10, 255);
    (zero == 0 ? brush->dabOpacity : brush->opacityDefault) = 0;
    auto color = std::make_shared<TColor>(TColor::CreateFromRGBA(int32_t(0xFF0000FFu)));
    layer->InitStroke(brush, color, 0);
    TBrushPoint p;
    p.Make(10, 10);
    layer->StrokeBrushPoint(&p);
    EXPECT_EQ(layer->StoredTiles.size(), 1u);
    EXPECT_EQ(Pixel(*layer, 10, 10), 0u);
    layer->FinishStroke(0);
  }
}

TEST_F(LayerStroke, LockedTransparencyKeepsEveryAlpha) {
  auto layer = AddLayer(colour);
  FillTile(*layer, 0, 0, 0x80102030u);
  layer->lockedTransparency = 1;
  Dab(*layer, Brush(10, 255), 10, 10);
  EXPECT_EQ(Pixel(*layer, 10, 10) >> 24, 0x80u);
  EXPECT_EQ(Pixel(*layer, 10, 10) & 0xFFFFFFu, 0x0000FFu);
  // A hi-res layer (and a mask) with locked transparency takes no dab at all.
  auto mono = AddLayer(hires);
  mono->lockedTransparency = 1;
  Dab(*mono, Brush(10, 255), 20, 20);
  EXPECT_EQ(TileCount(*mono), 1);
  EXPECT_EQ(Pixel(*mono, 20, 20), 0u);
}

TEST_F(LayerStroke, SelectionLimitsTheDab) {
  auto layer = AddLayer(colour);
  TPixmapRef mask = TPixmap::Create(8, 8, PF_A8);
  mask->ClearPixels(255);
  Selection->Set(mask, 100, 0, panel.get(), 0, 0);
  Dab(*layer, Brush(20, 255), 100, 4);
  EXPECT_EQ(Pixel(*layer, 101, 4) >> 24, 255u);
  EXPECT_EQ(Pixel(*layer, 98, 4) >> 24, 0u);
  // A tile whose selection tile is empty receives nothing.
  Dab(*layer, Brush(20, 255), 20, 20);
  EXPECT_EQ(Pixel(*layer, 20, 20) >> 24, 0u);
}

TEST_F(LayerStroke, HiresDabIsMadeAtTwiceTheSize) {
  auto layer = AddLayer(hires);
  auto brush = std::make_shared<TBrushTool>();
  brush->SetBrushData(MakePixelBrushData());
  brush->sizeDefault = 10;
  brush->antialiasing = 0;
  Dab(*layer, brush, 60, 60, 0xFF000000u, 0);
  int32_t left = 999, right = -1;
  for (int32_t x = 0; x < 128; x++)
    if (Pixel(*layer, x, 60) != 0) {
      left = std::min(left, x);
      right = std::max(right, x);
    }
  EXPECT_NEAR(right - left + 1, 20, 2);
}

TEST_F(LayerStroke, RemoveStrokeRestoresEveryTileByteForByte) {
  auto layer = AddLayer(colour);
  FillTile(*layer, 0, 0, 0x40506070u);
  auto before = Snapshot(*layer);
  auto brush = Brush(30, 200);
  auto color = std::make_shared<TColor>(TColor::CreateFromRGBA(int32_t(0xFF00FF00u)));
  layer->InitStroke(brush, color, 0);
  for (double x : {30.0, 60.0, 90.0}) {
    TBrushPoint p;
    p.Make(x, 40);
    layer->StrokeBrushPoint(&p);
  }
  layer->RemoveStroke();
  EXPECT_EQ(panel->lastFlags, 32);
  // Tiles the stroke made stay, empty.
  EXPECT_TRUE(Visible(Snapshot(*layer)) == before);
  for (const auto& column : layer->PixmapTiles)
    for (const auto& tile : column)
      if (tile) {
        EXPECT_EQ(tile->OldPixmap, nullptr);
      }
}

TEST_F(LayerStroke, TwoStrokesUndoBackToTheStart) {
  auto layer = AddLayer(colour);
  FillTile(*layer, 1, 0, 0xFF112233u);
  auto start = Snapshot(*layer);
  Dab(*layer, Brush(10, 255), 10, 10);
  auto first = Snapshot(*layer);
  Dab(*layer, Brush(10, 255), 100, 10, 0xFF00FF00u);  // touches tile (1, 0) only
  EXPECT_EQ(UndoManager->StoredStates.size(), 3u);
  // The first after-record took the pre-stroke copy of the tile only the
  // second stroke touched.
  auto firstAfter = std::dynamic_pointer_cast<TUChangedPixmapTiles>(
      *std::next(UndoManager->StoredStates.begin()));
  ASSERT_TRUE(firstAfter);
  EXPECT_EQ(firstAfter->StoredPixmapTiles.size(), 2u);
  UndoManager->Undo();
  EXPECT_TRUE(Snapshot(*layer) == first);
  UndoManager->Undo();
  // Tiles the first stroke made come back fully transparent.
  EXPECT_TRUE(Visible(Snapshot(*layer)) == start);
  UndoManager->Redo();
  UndoManager->Redo();
  EXPECT_NE(Pixel(*layer, 100, 10), 0xFF112233u);
}

TEST_F(LayerStroke, BlockingStopsAtPaintOfItsOwnColour) {
  auto layer = AddLayer(colour);
  // A line of the brush colour across the path at x = 100.
  for (int32_t y = 0; y < 64; y++)
    for (int32_t x = 98; x < 103; x++) {
      if (!layer->TileAt(1, 0)) FillTile(*layer, 1, 0, 0);
      layer->TileAt(1, 0)->Pixmap->WritePixel(x - 64, y, 0xFF0000FFu);
    }
  auto brush = Brush(3, 255);
  brush->sizeDefault = 10;
  auto color = std::make_shared<TColor>(TColor::CreateFromRGBA(int32_t(0xFF0000FFu)));
  layer->InitStroke(brush, color, 1);
  for (double x = 40; x <= 160; x += 2) {
    TBrushPoint p;
    p.Make(x, 30);
    layer->StrokeBrushPoint(&p);
  }
  EXPECT_EQ(layer->strokeBlocked, 1);
  layer->FinishStroke(0);
  EXPECT_EQ(Pixel(*layer, 60, 30) >> 24, 255u);
  EXPECT_EQ(Pixel(*layer, 140, 30), 0u);  // nothing after the line
  // Starting on the line, the stroke is not blocked before it has left the
  // start area.
  layer->InitStroke(brush, color, 1);
  for (double x = 100; x <= 108; x += 2) {
    TBrushPoint p;
    p.Make(x, 40);
    layer->StrokeBrushPoint(&p);
  }
  EXPECT_EQ(layer->strokeBlocked, 0);
  layer->FinishStroke(0);
}

TEST_F(LayerStroke, FirstDabOfAColourMixingStrokeOnlyPicksUpPaint) {
  const int n = 64;
  StrokeMixRed = TStrokeMixArray(n, n);
  StrokeMixGreen = StrokeMixBlue = StrokeMixRed;
  auto layer = AddLayer(colour);
  FillTile(*layer, 0, 0, 0xFF808080u);
  auto before = Snapshot(*layer);
  auto brush = Brush(10, 255);
  brush->kind = 1;
  auto color = std::make_shared<TColor>(TColor::CreateFromRGBA(int32_t(0xFF0000FFu)));
  layer->InitStroke(brush, color, 0);
  TBrushPoint p;
  p.Make(20, 20);
  layer->StrokeBrushPoint(&p);
  EXPECT_TRUE(Snapshot(*layer) == before);
  layer->StrokeBrushPoint(&p);
  EXPECT_TRUE(Snapshot(*layer) != before);
  layer->FinishStroke(0);
}

TEST_F(LayerStroke, FullStrokeThroughTheRasterizer) {
  auto layer = AddLayer(colour);
  auto brush = Brush(5, 255);
  brush->spacingPixels = 4;
  auto color = std::make_shared<TColor>(TColor::CreateFromRGBA(int32_t(0xFF000000u)));
  layer->InitStroke(brush, color, 0);
  auto points = std::make_shared<TBrushPointArray>();
  for (double x : {10.0, 150.0}) {
    auto p = std::make_shared<TBrushPoint>();
    p->Make(x, 70.0);
    points->push_back(p);
  }
  RasterPolygon->SetPoints(points);
  RasterPolygon->FullStroke(layer, 0);
  layer->FinishStroke(1);
  RasterPolygon->Reset();
  for (int32_t x = 10; x < 150; x++) EXPECT_EQ(Pixel(*layer, x, 70), 0xFF000000u) << x;
  EXPECT_EQ(UndoManager->StoredStates.size(), 2u);
}
