// The Tools window in the running application: a new board shows the bitmap
// layer toolbox with the brush, a selection the model makes reaches the
// Elements window, its bucket fills the panel from a canvas
// click, the size arrows step by five, and an undone perspective parameter
// refreshes the perspective toolbox; a rectangle drawn on a splines layer.
#include <gtest/gtest.h>

#include "app/files/board_activation.h"
#include "app_test_setup.h"
#include "brushes/tool_settings.h"
#include "document/active_elements.h"
#include "document/base_bitmap_layer.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/document_hooks.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/records/undo_manager.h"
#include "panels/elements/elements_window.h"
#include "platform/gui_test_driver.h"
#include "tools/brush_engine.h"
#include "tools/bucket_engine.h"
#include "tools/tool_engine.h"
#include "vector/engines/modify_splines_engine.h"
#include "vector/perspective/perspective.h"
#include "vector/splines/splines_layer.h"
#include "widgets/base/commands.h"
#include "widgets/base/interface_windows.h"
#include "widgets/controls/image_button.h"
#include "widgets/toolboxes/bitmap_layer_toolbox.h"
#include "widgets/toolboxes/element_toolboxes.h"
#include "widgets/toolboxes/spline_make_options.h"
#include "widgets/toolboxes/splines_toolboxes.h"

namespace {

class ToolboxShellTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    if (ActiveBoard) CloseActiveBoard();
    NewBoard();
    if (HasFatalFailure()) return;
    RunLogicStep();
  }
  void TearDown() override {
    // The next test starts with the brush, as the program does.
    if (GGbitmapLayer && GGbitmapLayer->IBactiveTool != GGbitmapLayer->IBbrush)
      Press(GGbitmapLayer->IBbrush);
    if (ActiveBoard) CloseActiveBoard();
    RunLogicStep();
    AppTest::TearDown();
  }
  static void Press(const TGadgetRef& button) {
    ASSERT_TRUE(button);
    SimulateMousePress(button.get(), 1, 4, 4);
    SimulateMouseRelease(button.get(), 1, 4, 4);
    Pump();
  }
};

// What the model selects by itself (a layer it adds, a panel picked on the
// board) reaches the Elements window at the next logic step as a click on
// the row does: the row (made when missing) selected, the kind's parameters
// panel and toolbox shown.
TEST_F(ToolboxShellTest, ASelectionTheModelMakesReachesTheElementsWindow) {
  auto* panel = dynamic_cast<TPicturePanel*>(ActiveBoard->Panels->front().get());
  ASSERT_TRUE(panel);
  auto* group = dynamic_cast<TLayersGroup*>(panel->LayersGroups->front().get());
  ASSERT_TRUE(group);
  auto layer = group->AddNewBitmapLayer(0);
  ASSERT_EQ(SelectedElement, layer);
  ASSERT_FALSE(ElementRow(layer.get()));
  RunLogicStep();
  ASSERT_TRUE(ElementRow(layer.get()));
  EXPECT_EQ(GGtreeView->Tree->SelectedNode, ElementRow(layer.get()));
  EXPECT_EQ(GGtreeView->SelectedParametersGroup, GGtreeView->ParametersBitmapLayer);
  EXPECT_EQ(ActiveToolbox, GGbitmapLayer);

  ChangeSelectedElementHook(panel);
  RunLogicStep();
  EXPECT_EQ(GGtreeView->Tree->SelectedNode, ElementRow(panel));
  EXPECT_EQ(GGtreeView->SelectedParametersGroup, GGtreeView->ParametersPanel);
  EXPECT_EQ(ActiveToolbox, GGpicturePanel);
}

TEST_F(ToolboxShellTest, NewAndOkShowTheBitmapToolboxWithTheBrush) {
  ASSERT_TRUE(GGbitmapLayer);
  EXPECT_EQ(ActiveToolbox, GGbitmapLayer);
  EXPECT_FALSE(GGbitmapLayer->Group->Hidden());
  EXPECT_EQ(GGbitmapLayer->IBactiveTool, GGbitmapLayer->IBbrush);
  EXPECT_EQ(std::dynamic_pointer_cast<TImageButton>(GGbitmapLayer->IBbrush)->state,
            TImageButton::ACTIVE);
  EXPECT_EQ(GGbitmapLayer->PanelGroup->Text(), "Brush Tool");
  EXPECT_EQ(ActiveTool, CurrentBrushTool);
  EXPECT_EQ(BrushEngine->WorkingLayer, ActiveBitmapLayer);
}

TEST_F(ToolboxShellTest, TheBucketAndACanvasClickFillThePanelAndUndoTakesItBack) {
  Press(GGbitmapLayer->IBbucket);
  ASSERT_EQ(ActiveToolEngine, BucketEngine);
  EXPECT_EQ(GGbitmapLayer->PanelGroup->Text(), "Color Fill Tool");
  ASSERT_EQ(PaintedPixels(*ActiveBitmapLayer), 0);
  const int32_t x = Canvas->Width() / 2, y = Canvas->Height() / 2;
  SimulateMouseMove(Canvas.get(), x, y);
  Pump();
  RunLogicStep();
  SimulateMousePress(Canvas.get(), 1, x, y);
  Pump();
  RunLogicStep();
  SimulateMouseRelease(Canvas.get(), 1, x, y);
  Pump();
  for (int32_t step = 0; step < 100 && ActiveToolEngine->ready == 0; step++) RunLogicStep();
  RunLogicStep();
  // The empty layer fills from the click out to the page's edge: most of
  // the panel's tiles, which reach a little past the page.
  const int64_t tiles = static_cast<int64_t>(ActivePanel->nTilesX) * ActivePanel->nTilesY *
                        ActiveBitmapLayer->tileSize * ActiveBitmapLayer->tileSize;
  EXPECT_GT(PaintedPixels(*ActiveBitmapLayer), tiles * 8 / 10);
  UndoManager->Undo();
  EXPECT_EQ(PaintedPixels(*ActiveBitmapLayer), 0);
}

TEST_F(ToolboxShellTest, PlusFiveMovesTheSizeToTheNextMultipleOfFive) {
  CurrentBrushTool->sizeDefault = 12;
  GGbitmapLayer->UpdateGadgets();
  for (int32_t expected : {15, 20}) {
    ASSERT_TRUE(RunCommand("toolbox.brush-size.up-5"));
    Pump();
    EXPECT_EQ(CurrentBrushTool->sizeDefault, expected);
  }
}

// What the user gets from "Rectangle", a press, a drag and a click over a
// splines layer: a rectangular outline with the paper showing inside.
TEST_F(ToolboxShellTest, ARectangleDrawnOnASplinesLayerIsAnOutlineEmptyInside) {
  auto layer = std::dynamic_pointer_cast<TSplinesLayer>(
      std::dynamic_pointer_cast<TLayersGroup>(ActivePanel->LayersGroups->front())
          ->AddNewSplinesLayer(0));
  ASSERT_TRUE(layer);
  ChangeSelectedElementB(layer.get());
  RunLogicStep();
  ASSERT_EQ(ActiveToolbox, GGsplinesLayer);
  TGadgetRef rectangle = GGsplinesLayer->GGmakeSpline->BsplineShapeRectangle;
  SimulateMousePress(rectangle.get(), 1, 6, rectangle->Height() / 2);
  SimulateMouseRelease(rectangle.get(), 1, 6, rectangle->Height() / 2);
  Pump();
  ASSERT_EQ(rectangle->State(), 1);
  const int32_t x0 = Canvas->Width() * 2 / 5, y0 = Canvas->Height() * 2 / 5;
  const auto step = [] {
    Pump();
    RunLogicStep();
  };
  SimulateMouseMove(Canvas.get(), x0, y0);
  step();
  SimulateMousePress(Canvas.get(), 1, x0, y0);
  step();
  for (int32_t k = 1; k <= 10; k++) {
    SimulateMouseMove(Canvas.get(), x0 + 12 * k, y0 + 8 * k);
    step();
  }
  SimulateMouseRelease(Canvas.get(), 1, x0 + 120, y0 + 80);
  step();
  // The shape follows the pointer until the button comes down again.
  SimulateMousePress(Canvas.get(), 1, x0 + 120, y0 + 80);
  step();
  SimulateMouseRelease(Canvas.get(), 1, x0 + 120, y0 + 80);
  step();
  for (int32_t k = 0; k < 5; k++) RunLogicStep();
  ASSERT_EQ(layer->Splines.size(), 1u);
  // The painted pixels' box: its edges are drawn, its middle is empty.
  int32_t left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
  const auto alphaAt = [&](int32_t x, int32_t y) -> uint32_t {
    TPixmapTile* tile = layer->TileAt(x / layer->tileSize, y / layer->tileSize);
    if (!tile || !tile->Pixmap) return 0;
    return tile->Pixmap->ReadPixel(x % layer->tileSize, y % layer->tileSize) >> 24;
  };
  for (int32_t y = 0; y < layer->Rows() * layer->tileSize; y++)
    for (int32_t x = 0; x < layer->Columns() * layer->tileSize; x++)
      if (alphaAt(x, y)) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, 0) << "nothing drawn";
  EXPECT_GT(right - left, 40);
  EXPECT_GT(bottom - top, 25);
  const int32_t midX = (left + right) / 2, midY = (top + bottom) / 2;
  EXPECT_GT(alphaAt(midX, top + 1) + alphaAt(midX, top), 0u);
  EXPECT_GT(alphaAt(left, midY) + alphaAt(left + 1, midY), 0u);
  EXPECT_EQ(alphaAt(midX, midY), 0u);
  UndoManager->Undo();
  EXPECT_EQ(layer->Splines.size(), 0u);
  // Later tests make splines point to point, as the program starts.
  TGadgetRef pointToPoint = GGsplinesLayer->GGmakeSpline->BdrawSpline;
  SimulateMousePress(pointToPoint.get(), 1, 6, pointToPoint->Height() / 2);
  SimulateMouseRelease(pointToPoint.get(), 1, 6, pointToPoint->Height() / 2);
  Pump();
  EXPECT_EQ(ModifySplinesEngine->constructionKind, TModifySplinesEngine::DRAW_SPLINE);
}

TEST_F(ToolboxShellTest, AnUndonePerspectiveParameterRefreshesTheShownGuideToolbox) {
  auto guide = std::make_shared<TPerspective>();
  ChangeSelectedElementB(nullptr);
  ActivePerspective = guide;
  SelectedElement = guide;
  RunLogicStep();
  ASSERT_EQ(ActiveToolbox, GGperspective);
  EXPECT_EQ(GGperspective->Bpersp3point->State(), 1);
  guide->VP = 2;
  auto record = std::make_shared<TUperspectiveParameters>();
  record->Perspective = guide;
  LastParameterUndoState = record;
  RunLogicStep();
  EXPECT_EQ(GGperspective->Bpersp2point->State(), 1);
  EXPECT_EQ(GGperspective->Bpersp3point->State(), 0);
  EXPECT_EQ(LastParameterUndoState, nullptr);
  // Another guide's record leaves the toolbox as it is.
  auto other = std::make_shared<TPerspective>();
  record->Perspective = other;
  guide->VP = 1;
  LastParameterUndoState = record;
  RunLogicStep();
  EXPECT_EQ(GGperspective->Bpersp2point->State(), 1);
  ClearActiveElements();
}

}  // namespace
