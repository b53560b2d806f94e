// The shell around splines layers and panel frames: the layer menu's
// Rasterize Splines Layer command, and the toolbox that selecting a splines
// layer or a frame shows and refreshes in the logic step.
#include <gtest/gtest.h>

#include "app/files/board_activation.h"
#include "app/loop/main_event_loop.h"
#include "app/windows/gui_menus.h"
#include "app_test_setup.h"
#include "brushes/spline_brush_tool.h"
#include "document/active_elements.h"
#include "document/board.h"
#include "document/board_parameters.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/records/undo_manager.h"
#include "tools/tool_engine.h"
#include "vector/engines/modify_splines_engine.h"
#include "vector/engines/transform_splines_engine.h"
#include "vector/splines/border_spline_layer.h"
#include "vector/splines/splines_layer.h"
#include "widgets/base/status_text.h"
#include "widgets/toolboxes/bitmap_layer_toolbox.h"
#include "widgets/toolboxes/element_toolboxes.h"
#include "widgets/toolboxes/splines_toolboxes.h"

namespace {

// Every pixel of the layer's tiles with its place: equal sums, equal layers
// (for the layers compared here, which differ or agree wholesale).
uint64_t TilesChecksum(const TBaseBitmapLayer& layer) {
  // Each step multiplies the running sum before adding the next pixel, so the result depends on
  // the order of the pixels as well as on their values. Unsigned arithmetic wraps, which is
  // harmless here.
  uint64_t sum = 0;
  for (int32_t column = 0; column < layer.Columns(); column++)
    for (int32_t row = 0; row < layer.Rows(); row++) {
      TPixmapTile* tile = layer.TileAt(column, row);
      // A missing tile or one without a pixmap adds nothing, so a layer that has no pixmaps at all
      // sums to 0.
      if (!tile || !tile->Pixmap) continue;
      // The tile's place is mixed into every pixel: at column 1, row 2 each pixel adds (977 + 2) *
      // 31 = 30349, so the same tile moved elsewhere gives another sum.
      for (int32_t y = 0; y < tile->Pixmap->height; y++)
        for (int32_t x = 0; x < tile->Pixmap->width; x++)
          sum = sum * 1000003u + tile->Pixmap->ReadPixel(x, y) + uint64_t(column * 977 + row) * 31;
    }
  return sum;
}

// Each test starts from a 600 by 400 board with one panel, whose layers group holds a splines
// layer with a single three-point spline, already drawn and with an empty undo history.
class SplinesShellTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // A board left open by an earlier test is closed before ActiveBoard is pointed at the new one.
    if (ActiveBoard) CloseActiveBoard();
    auto parameters = std::make_shared<TBoardParameters>();
    parameters->MakeForSize(600, 400);
    ActiveBoard = std::make_shared<TBoard>();
    ActiveBoard->Make(parameters);
    OpenActiveBoard();
    panel = ActiveBoard->AddPanel(20, 20, 300, 200, 0);
    // A failed ASSERT in SetUp keeps the test body from running, so the tests use panel, group and
    // layer without checking them again.
    ASSERT_TRUE(panel);
    group = panel->AddLayersGroup(0, 0);
    ASSERT_TRUE(group);
    layer = std::dynamic_pointer_cast<TSplinesLayer>(group->AddNewSplinesLayer(0));
    ASSERT_TRUE(layer);
    TControlPointArray points;
    for (auto [x, y] : {std::pair{40.0, 40.0}, {120.0, 90.0}, {200.0, 60.0}}) {
      auto p = std::make_shared<TControlPoint>();
      p->MakeControlPoint(x, y, 9, 1);
      points.push_back(p);
    }
    TSplineRef spline = TSpline::MakeFromPoints(points, layer.get());
    layer->Splines.push_back(spline);
    // The tiles have to be filled here, since the rasterize test takes its reference checksum from
    // them before any logic step has run.
    spline->UpdateBitmaps();
    layer->UpdatePixmapTiles(nullptr, 0);
    // This comes last so that nothing done while building the board counts as an undo step; the
    // rasterize test expects StoredStates to be empty after a command that did nothing.
    UndoManager->Reset();
  }
  void TearDown() override {
    if (ActiveBoard) CloseActiveBoard();
    RunLogicStep();
    AppTest::TearDown();
  }

  std::shared_ptr<TPicturePanel> panel;
  std::shared_ptr<TLayersGroup> group;
  // This reference keeps the layer alive after the command has taken it out of the group, and lets
  // the test tell that undo brings back the same object.
  std::shared_ptr<TSplinesLayer> layer;
};

TEST_F(SplinesShellTest, RasterizeSplinesLayerReplacesTheSelectedLayerInOneUndoStep) {
  const uint64_t pixels = TilesChecksum(*layer);
  // Without this check two blank layers would compare as equal and the later checksum comparisons
  // would prove nothing.
  ASSERT_NE(pixels, 0u);
  // With another layer selected the command does nothing.
  auto bitmap = group->AddNewBitmapLayer(0);
  ChangeSelectedElementB(bitmap.get());
  DispatchEvent(TEvent::Make(EVENT_MENU_ACTION, nullptr, 507));
  EXPECT_EQ(group->Layers->size(), 2u);
  EXPECT_TRUE(UndoManager->StoredStates.empty());

  ChangeSelectedElementB(layer.get());
  // No logic step runs in this test, so the menu is refreshed by hand before its item is looked
  // at.
  GuiMenus->UpdateBySelectedElement();
  EXPECT_FALSE(GuiMenus->MrasterizeSplinesLayer->Disabled());
  DispatchEvent(TEvent::Make(EVENT_MENU_ACTION, nullptr, 507));
  // The count stays at 2 because the raster layer takes the place of the splines layer at the
  // front instead of being added beside it.
  ASSERT_EQ(group->Layers->size(), 2u);
  auto raster = std::dynamic_pointer_cast<TBitmapLayer>(group->Layers->front());
  ASSERT_TRUE(raster);
  EXPECT_FALSE(raster->HoldsSplines());
  EXPECT_EQ(SelectedElement, raster);
  EXPECT_EQ(TilesChecksum(*raster), pixels);

  // A single Undo must restore the layer object, its spline and its pixels together; a second
  // stored step would leave one of these checks failing.
  UndoManager->Undo();
  EXPECT_EQ(group->Layers->front(), layer);
  EXPECT_EQ(layer->Splines.size(), 1u);
  EXPECT_EQ(TilesChecksum(*layer), pixels);
  UndoManager->Redo();
  // The layer is looked up again and judged by its type and pixels, so redo is free to put another
  // object there than the first raster layer.
  auto redone = std::dynamic_pointer_cast<TBitmapLayer>(group->Layers->front());
  ASSERT_TRUE(redone);
  EXPECT_FALSE(redone->HoldsSplines());
  EXPECT_EQ(TilesChecksum(*redone), pixels);
}

TEST_F(SplinesShellTest, SelectingASplinesLayerOrAFrameShowsItsToolboxWithItsFirstTool) {
  ChangeSelectedElementB(layer.get());
  // Selecting alone is not enough here: the toolbox, the engines' working layer and the status
  // text are checked after the logic step that follows the selection.
  RunLogicStep();
  ASSERT_EQ(ActiveToolbox, GGsplinesLayer);
  EXPECT_FALSE(GGsplinesLayer->Group->Hidden());
  EXPECT_EQ(ActiveSplinesEngine, ModifySplinesEngine);
  EXPECT_EQ(ModifySplinesEngine->editMode, 0);
  EXPECT_EQ(ModifySplinesEngine->WorkingSplinesLayer, layer);
  EXPECT_EQ(TransformSplinesEngine->WorkingSplinesLayer, layer);
  EXPECT_EQ(SplineBrushTool, SplinesLayerBrushTool);
  EXPECT_EQ(StatusTextCenter, "Make a new spline.");

  auto frame = std::dynamic_pointer_cast<TBorderSplineLayer>(panel->BorderSplineLayer);
  ASSERT_TRUE(frame);
  // The width is set before the frame is selected, so the 7 found later in the brush tool's
  // sizeDefault shows that the refresh read it from this frame.
  frame->lineWidth = 7;
  ChangeSelectedElementB(frame.get());
  RunLogicStep();
  ASSERT_EQ(ActiveToolbox, GGborderSpline);
  EXPECT_TRUE(GGsplinesLayer->Group->Hidden());
  EXPECT_FALSE(GGborderSpline->Group->Hidden());
  // The frame's points are edited, never drawn over in the make mode the
  // splines layer left.
  EXPECT_EQ(ActiveSplinesEngine, ModifySplinesEngine);
  EXPECT_EQ(ModifySplinesEngine->editMode, 1);
  EXPECT_EQ(ModifySplinesEngine->task, TModifySplinesEngine::POINT_COMMON_EDIT);
  EXPECT_EQ(ModifySplinesEngine->WorkingSplinesLayer, frame);
  EXPECT_EQ(TransformSplinesEngine->WorkingSplinesLayer, frame);
  EXPECT_EQ(SplineBrushTool, BorderSplineBrushTool);
  EXPECT_EQ(BorderSplineBrushTool->sizeDefault, 7);
  EXPECT_EQ(StatusTextCenter,
            "Move points, add points, delete(key D) points, set the corner status(key Control).");

  // Back on the layer: its toolbox refreshes again; a bitmap layer shows
  // its own toolbox instead.
  ChangeSelectedElementB(layer.get());
  RunLogicStep();
  EXPECT_EQ(ActiveToolbox, GGsplinesLayer);
  // The frame left editMode at 1, so a 0 here shows that coming back to the layer sets the mode
  // again and does not just keep the last one.
  EXPECT_EQ(ModifySplinesEngine->editMode, 0);
  EXPECT_EQ(ModifySplinesEngine->WorkingSplinesLayer, layer);
  auto bitmap = group->AddNewBitmapLayer(0);
  ChangeSelectedElementB(bitmap.get());
  RunLogicStep();
  EXPECT_EQ(ActiveToolbox, GGbitmapLayer);
  EXPECT_TRUE(GGsplinesLayer->Group->Hidden());
}

}  // namespace
