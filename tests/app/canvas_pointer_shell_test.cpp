// The canvas pointer in the running application: which pointer a pointer
// move brings, the picture each selection and tool shows, the busy pointer
// holding the system one, and the dab outline that zoom jitter leaves alone.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/files/board_activation.h"
#include "app/loop/loop_callbacks.h"
#include "app_test_setup.h"
#include "brushes/brush_point.h"
#include "brushes/other_tool_settings.h"
#include "brushes/painting_colors.h"
#include "brushes/tool_settings.h"
#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/layers_group.h"
#include "document/view_state.h"
#include "foundation/input_state.h"
#include "foundation/shortcuts.h"
#include "platform/canvas_painter.h"
#include "tools/tool_engine.h"
#include "widgets/base/interface_windows.h"
#include "widgets/toolbar/canvas_pointer.h"

namespace {

class CanvasPointerShellTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    if (ActiveBoard) CloseActiveBoard();
    NewBoard();
    if (HasFatalFailure()) return;
    RunLogicStep();
    layer = ActiveBitmapLayer;
    ASSERT_TRUE(layer);
    tool = ActiveTool;
    graphics = CreateOffscreenGraphics(200, 200);
    SetGraphics(graphics);
    Mouse.xP = Mouse.yP = 100;
  }
  void TearDown() override {
    SetGraphics(TGraphicsRef());
    ActiveTool = tool;
    TransformMode = transformMode;
    ViewToolMode = viewToolMode;
    MouseOverPanel = mouseOverPanel;
    SelectFromSceneActive = selectFromScene;
    if (ActiveBoard) CloseActiveBoard();
    RunLogicStep();
    AppTest::TearDown();
  }
  static void MoveOver(const TGadgetRef& gadget) {
    UpdateCanvasPointer(TEvent::Make(EVENT_MOUSE_MOVE, gadget, 0));
  }

  std::shared_ptr<TBitmapLayer> layer;
  std::shared_ptr<TTool> tool;
  TGraphicsRef graphics;
  const std::string transformMode = TransformMode, viewToolMode = ViewToolMode;
  const int32_t mouseOverPanel = MouseOverPanel, selectFromScene = SelectFromSceneActive;
};

TEST_F(CanvasPointerShellTest, APointerMoveChoosesThePointerBySourceAndSelection) {
  struct Case {
    const char* name;
    bool overCanvas;
    int select;  // 0 the layer, 1 the panel, 2 the layers group, 3 nothing
    const char* transform;
    const char* view;
    int32_t systemPointer;
  };
  const std::vector<Case> cases = {
      {"layer over the canvas", true, 0, "none", "none", 0},
      {"layer over another window", false, 0, "none", "none", 1},
      {"panel, no transform", true, 1, "none", "none", 1},
      {"panel, translate", true, 1, "translate", "none", 0},
      {"panel, panning", true, 1, "none", "pan", 0},
      {"layers group, translate", true, 2, "translate", "none", 1},
      {"nothing selected", true, 3, "translate", "none", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLayerElement* element[] = {layer.get(), ActivePanel.get(), ActiveLayersGroup.get(), nullptr};
    ChangeSelectedElementB(element[c.select]);
    TransformMode = c.transform;
    ViewToolMode = c.view;
    MoveOver(c.overCanvas ? Canvas : ToolsWindow);
    EXPECT_EQ(CustomCursor->systemPointer, c.systemPointer);
    ChangeSelectedElementB(layer.get());
    TransformMode = "none";
    ViewToolMode = "none";
    MoveOver(ToolsWindow);
  }
}

TEST_F(CanvasPointerShellTest, LeavingTheCanvasTakesTheDrawnPointerOffIt) {
  ChangeSelectedElementB(layer.get());
  MoveOver(Canvas);
  ASSERT_EQ(CustomCursor->systemPointer, 0);
  DispatchEvent(TEvent::Make(EVENT_MOUSE_LEAVE, Canvas));
  EXPECT_EQ(CustomCursor->systemPointer, 1);
  // Coming back brings it again.
  MoveOver(Canvas);
  EXPECT_EQ(CustomCursor->systemPointer, 0);
}

TEST_F(CanvasPointerShellTest, TheBusyPointerHoldsTheSystemPointerUntilTheOperationEnds) {
  ChangeSelectedElementB(layer.get());
  SetPointerShape(3);
  MoveOver(Canvas);
  EXPECT_EQ(CustomCursor->systemPointer, 1);
  CustomCursor->Draw();
  EXPECT_EQ(CustomCursor->systemPointer, 1);
  SetPointerShape(0);
  EXPECT_EQ(CustomCursor->systemPointer, 1);
  MoveOver(Canvas);
  EXPECT_EQ(CustomCursor->systemPointer, 0);
  // With nothing selected the frame gives the system pointer back.
  ChangeSelectedElementB(nullptr);
  CustomCursor->Draw();
  EXPECT_EQ(CustomCursor->systemPointer, 1);
}

TEST_F(CanvasPointerShellTest, EachSelectionAndToolShowsItsPicture) {
  const TColor primary = *PrimaryColor;
  const int32_t addKey = AddToSelectionShortcut->keyCode;
  struct Case {
    const char* name;
    std::function<void()> set;
    int32_t frame;
  };
  auto onLayer = [&](std::shared_ptr<TTool> t) {
    ChangeSelectedElementB(layer.get());
    ActiveTool = std::move(t);
  };
  auto onPanel = [&](const char* mode) {
    ChangeSelectedElementB(ActivePanel.get());
    TransformMode = mode;
    MouseOverPanel = 1;
  };
  const std::vector<Case> cases = {
      {"brush", [&] { onLayer(CurrentBrushTool); }, 8},
      {"brush, clear colour",
       [&] {
         onLayer(CurrentBrushTool);
         PrimaryColor->alpha = 0.0f;
       },
       9},
      {"eraser", [&] { onLayer(CurrentEraserTool); }, 9},
      {"bucket", [&] { onLayer(BucketToolSettings); }, 10},
      {"gradient", [&] { onLayer(GradientToolSettings); }, 24},
      {"eye dropper", [&] { onLayer(EyeDropperToolSettings); }, 11},
      {"magic wand", [&] { onLayer(MagicWandToolSettings); }, 20},
      {"magic wand, add key",
       [&] {
         onLayer(MagicWandToolSettings);
         KeyDownFlags[addKey] = 1;
       },
       21},
      {"lasso", [&] { onLayer(LassoToolSettings); }, 12},
      {"bitmap rotate",
       [&] {
         onLayer(BitmapTransformToolSettings);
         BitmapTransformToolSettings->operation = "rotate";
       },
       2},
      {"hidden layer, brush",
       [&] {
         onLayer(CurrentBrushTool);
         layer->hidden = 1;
       },
       16},
      {"panning",
       [&] {
         onLayer(CurrentBrushTool);
         ViewToolMode = "pan";
       },
       4},
      {"panel, scale", [&] { onPanel("scale"); }, 3},
      {"panel, pointer outside",
       [&] {
         onPanel("scale");
         MouseOverPanel = 0;
       },
       23},
      {"panel, select from scene",
       [&] {
         onPanel("scale");
         SelectFromSceneActive = 1;
       },
       7},
      {"locked panel",
       [&] {
         onPanel("rotate");
         ActivePanel->locked = 1;
       },
       15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set();
    CustomCursor->SetCustomPointer();
    CustomCursor->frame = -1;
    SetClearColor(0, 0, 0);
    ClearGraphics();
    CustomCursor->Draw();
    EXPECT_EQ(CustomCursor->frame, c.frame);
    // The picture lands under the pointer.
    TPixmapRef shot = GrabGraphicsPixmap(82, 82, 36, 36);
    bool drawn = false;
    for (int32_t y = 0; y < 36 && !drawn; y++)
      for (int32_t x = 0; x < 36 && !drawn; x++) drawn = (shot->ReadPixel(x, y) & 0xFFFFFF) != 0;
    EXPECT_TRUE(drawn);
    *PrimaryColor = primary;
    KeyDownFlags[addKey] = 0;
    layer->hidden = 0;
    ActivePanel->locked = 0;
    ViewToolMode = "none";
    TransformMode = "none";
    SelectFromSceneActive = 0;
  }
  // A case without a rule keeps the last picture.
  onLayer(nullptr);
  CustomCursor->Draw();
  EXPECT_EQ(CustomCursor->frame, 15);
}

TEST_F(CanvasPointerShellTest, TheOutlineIsRebuiltOnlyWhenTheZoomedSizeReallyChanges) {
  ChangeSelectedElementB(layer.get());
  ActiveTool = CurrentBrushTool;
  TSuperBrushTool& brush = *CurrentBrushTool;
  const int32_t size = brush.sizeDefault;
  const double scale = ActiveBoard->scale;
  brush.sizeDefault = 40;
  ActiveBoard->scale = 1.0;
  CustomCursor->SetCustomPointer();
  TBrushPointerShape& shape = *CustomCursor->BrushPointerShape;
  CustomCursor->Draw();
  ASSERT_TRUE(shape.Image);
  const int32_t fullWidth = shape.Image->width;
  const int64_t rebuilds = shape.rebuilds;
  // A pressure stroke, the zoom trembling by less than 0.1 pixel of size.
  for (int32_t k = 0; k < 100; k++) {
    TBrushPoint point;
    point.pressure = k / 100.0;
    point.x = 50 + k;
    point.y = 60;
    brush.GetBrushDab(point, 1.0);
    ActiveBoard->scale = 1.0 + 0.0024 * std::sin(k * 0.7);
    CustomCursor->Draw();
  }
  EXPECT_EQ(shape.rebuilds, rebuilds);
  ActiveBoard->scale = 1.0;
  brush.sizeDefault = 41;
  CustomCursor->Draw();
  EXPECT_EQ(shape.rebuilds, rebuilds + 1);
  brush.sizeDefault = 40;
  // At 200 % the outline keeps the full size (the drawing scales it); at
  // 50 % it is built at half size.
  ActiveBoard->scale = 2.0;
  CustomCursor->Draw();
  EXPECT_EQ(shape.Image->width, fullWidth);
  ActiveBoard->scale = 0.5;
  CustomCursor->Draw();
  EXPECT_EQ(shape.Image->width, MakeBrushPointerPixmap(brush, 0.5)->width);
  EXPECT_LT(shape.Image->width, fullWidth * 6 / 10);
  // No brush, no outline.
  ActiveTool = BucketToolSettings;
  shape.Draw(100, 100);
  EXPECT_FALSE(shape.Image);
  brush.sizeDefault = size;
  ActiveBoard->scale = scale;
}

}  // namespace
