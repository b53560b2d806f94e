// Drawing the board offscreen: tiles at their place, filtering by scale,
// hidden panels, the mirrored view, and the selection outline's colours.
#include "document/board_test_setup.h"
#include "platform/gui_application.h"
#include "platform/system.h"

class DrawingTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    EnsureGuiApplication();
    ShowBoardAreasFrames = 0;
    ShowPanelsOuterFrame = 0;
    ShowPanelsGuides = 0;
    graphics = CreateOffscreenGraphics(CanvasWidth, CanvasHeight);
    SetGraphics(graphics);
    ViewCenterX = CanvasWidth / 2;
    ViewCenterY = CanvasHeight / 2;
    panel = AddPanel(100, 100, 200, 100);
    layer = Group(*panel)->AddNewBitmapLayer(0);
    // A green block at canvas (150, 120) .. (159, 129).
    Paint(*layer, 150 - panel->xBitmapGrid, 120 - panel->yBitmapGrid, 10, 10, 0xFF00FF00u);
    panel->UpdateCompositeTiles(nullptr, 0);
    ChangeSelectedElementB(nullptr);
  }
  void TearDown() override {
    SetGraphics(TGraphicsRef());
    ShowBoardAreasFrames = ShowPanelsOuterFrame = ShowPanelsGuides = 1;
    SetMillisecondClock(nullptr);
    BoardTest::TearDown();
  }
  // The canvas after drawing the board on black.
  TPixmapRef DrawBoard() {
    SetClearColor(0, 0, 0);
    ClearGraphics();
    board->Draw();
    return GrabGraphicsPixmap();
  }

  TGraphicsRef graphics;
  std::shared_ptr<TPicturePanel> panel;
  std::shared_ptr<TBitmapLayer> layer;
};

TEST_F(DrawingTest, TilesAreDrawnAtTheirPlaceOverThePaper) {
  TPixmapRef canvas = DrawBoard();
  EXPECT_EQ(canvas->ReadPixel(155, 125), 0xFF00FF00u);
  EXPECT_EQ(canvas->ReadPixel(50, 50), 0xFFFFFFFFu);   // paper (and white panel)
  EXPECT_EQ(canvas->ReadPixel(990, 590) >> 24, 255u);  // inside the canvas
  // Only tiles in view keep an image.
  EXPECT_TRUE(panel->CompositeTiles100percent[1][1]->Image);
}

TEST_F(DrawingTest, AHiddenPanelDrawsNothing) {
  panel->hidden = 1;
  board->PP->ColorPaper = TColor::Create(0, 0, 0, 1);
  TPixmapRef canvas = DrawBoard();
  EXPECT_EQ(canvas->ReadPixel(155, 125), 0xFF000000u);
  EXPECT_FALSE(panel->CompositeTiles100percent[1][1]->Image);
}

TEST_F(DrawingTest, ImagesAreFilteredOnlyWhenNotEnlarged) {
  DrawBoard();
  EXPECT_EQ(panel->CompositeTiles100percent[1][1]->Image->flags, IMAGE_MASKED | IMAGE_FILTERED);
  board->TransformCamera(board->x, board->y, 0, 0, 0, 1.0);  // scale 2, zoom 200
  DeleteTileImagesHook = [&] { panel->DeleteTileImages(); };
  panel->DeleteTileImages();
  panel->UpdateCompositeTilesOnTransformCamera(1);
  DrawBoard();
  EXPECT_FLOAT_EQ(panel->scaleDrawn, 2);
  EXPECT_EQ(panel->CompositeTiles100percent[1][1]->Image->flags, IMAGE_MASKED);
}

TEST_F(DrawingTest, AMirroredViewDrawsTilesAtMirroredPositions) {
  ViewFlippedHorizontally = 1;
  ViewMirrorFactorX = -1;
  TPixmapRef canvas = DrawBoard();
  // x 150 .. 159 mirrored about 400: 641 .. 650.
  EXPECT_EQ(canvas->ReadPixel(645, 125), 0xFF00FF00u);
  EXPECT_NE(canvas->ReadPixel(155, 125), 0xFF00FF00u);
  // The panel's own coordinates are unchanged.
  EXPECT_DOUBLE_EQ(panel->x, 100);
}

TEST_F(DrawingTest, TheSelectionOutlineSwingsBetweenItsTwoColours) {
  // Selected inside a ring of two unselected pixels: the outline runs along
  // x = 202.
  TPixmapRef mask = TPixmap::Create(20, 20, PF_A8);
  mask->ClearPixels(0);
  for (int32_t y = 2; y < 18; y++)
    for (int32_t x = 2; x < 18; x++) mask->WritePixel(x, y, 255);
  const int32_t sx = 200 - panel->xBitmapGrid, sy = 150 - panel->yBitmapGrid;
  Selection->Set(mask, sx, sy, panel.get(), 0, 0);
  ShowSelectionLine = 1;
  int64_t now = 10000;
  SetMillisecondClock([&] { return now; });
  Selection->timeOld = now;
  Selection->reverse = 0;
  // Phase 0: the second colour (yellow).
  TPixmapRef canvas = DrawBoard();
  EXPECT_EQ(canvas->ReadPixel(202, 155), 0xFF00FFFFu);
  // Phase 1, half a second later: the first colour (red).
  now += 500;
  canvas = DrawBoard();
  EXPECT_EQ(canvas->ReadPixel(202, 155), 0xFF0000FFu);
  ShowSelectionLine = 0;
  canvas = DrawBoard();
  EXPECT_EQ(canvas->ReadPixel(202, 155), 0xFFFFFFFFu);
  ShowSelectionLine = 1;
}
