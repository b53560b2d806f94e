// What the splines toolbox tests share: a board with a panel, a splines
// layer and the panel's frame; the Tools window with every element toolbox;
// the spline engines' and options' globals restored after each test.
#pragma once

#include <memory>
#include <string>

#include "board_fixture.h"
#include "brushes/painting_colors.h"
#include "brushes/spline_brush_tool.h"
#include "document/active_elements.h"
#include "platform/gui_test_driver.h"
#include "tools/eye_dropper_engine.h"
#include "tools/tool_engine.h"
#include "tools_state_setup.h"
#include "vector/engines/modify_splines_engine.h"
#include "vector/engines/spline_shape_constructor.h"
#include "vector/engines/transform_splines_engine.h"
#include "vector/splines/border_spline_layer.h"
#include "vector/splines/splines_layer.h"
#include "vector/vector_test_setup.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/status_text.h"
#include "widgets/controls/image_button.h"
#include "widgets/toolboxes/element_toolboxes.h"
#include "widgets/toolboxes/splines_toolboxes.h"
#include "widgets/toolboxes/toolboxes_module.h"
#include "widgets_test_setup.h"

// Sets up from the bottom: the base widgets and the board, then the modules, then the toolboxes,
// then a panel with its layers. The engines, pens and toolboxes are globals, so each test must
// leave them as it found them.
class SplinesToolboxFixture : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    boards.Start();
    InitToolboxesModule();
    InitPaintingColors();
    // Taken after the Init calls and before the toolboxes exist, since making those and running a
    // test may change these values. The list fills TSaved by position, so a new field needs the
    // same place in both, and a line in TearDown.
    saved = {ModifySplinesEngine->editMode,      ModifySplinesEngine->constructionKind,
             ModifySplinesEngine->task,          ModifySplinesEngine->autoColorFill,
             ModifySplinesEngine->scaleWidth,    TransformSplinesEngine->scaleWidth,
             TransformSplinesEngine->operation,  ModifySplinesEngine->SplineShapeConstructor,
             SuperElipseConstructor->n,          *SplinesFillColor,
             SplinesLayerBrushTool->sizeDefault, BorderSplineBrushTool->sizeDefault};
    savedToolsWindow = ToolsWindow;
    // The toolboxes are made without being handed a window, so ToolsWindow is pointed at the
    // test's own one first.
    ToolsWindow = CreateWindow("Tools", 0, 0, 250, 600, nullptr, WINDOW_CLIENTCOORDS);
    MakeElementToolboxes();
    panel = boards.board->AddPanel(100, 100, 300, 200, 0);
    // A failed ASSERT leaves only this SetUp. The test body is then skipped, but a derived SetUp
    // goes on and TearDown still runs.
    ASSERT_TRUE(panel);
    group = panel->AddLayersGroup(0, 0);
    ASSERT_TRUE(group);
    layer = std::dynamic_pointer_cast<TSplinesLayer>(group->AddNewSplinesLayer(0));
    // The panel brings its frame with it, so it is only looked up here and not added.
    frame = std::dynamic_pointer_cast<TBorderSplineLayer>(panel->BorderSplineLayer);
    ASSERT_TRUE(layer);
    ASSERT_TRUE(frame);
  }
  void TearDown() override {
    // The engines let go of their working layers before the board goes. This comes ahead of the
    // restoring, so whatever Init changes is overwritten by the saved values.
    ModifySplinesEngine->Init(nullptr);
    TransformSplinesEngine->Init(nullptr);
    ModifySplinesEngine->editMode = saved.editMode;
    ModifySplinesEngine->constructionKind = saved.constructionKind;
    ModifySplinesEngine->task = saved.task;
    ModifySplinesEngine->autoColorFill = saved.autoColorFill;
    ModifySplinesEngine->scaleWidth = saved.scaleWidth;
    ModifySplinesEngine->SplineShapeConstructor = saved.constructor;
    TransformSplinesEngine->scaleWidth = saved.transformScaleWidth;
    TransformSplinesEngine->operation = saved.operation;
    SuperElipseConstructor->n = saved.n;
    *SplinesFillColor = saved.fill;
    SplinesLayerBrushTool->sizeDefault = saved.layerPen;
    BorderSplineBrushTool->sizeDefault = saved.framePen;
    // The active engine and pen are not saved; they go back to a fixed choice, because some tests
    // leave them null or set to the frame's.
    ActiveSplinesEngine = ModifySplinesEngine;
    SplineBrushTool = SplinesLayerBrushTool;
    WindowsManagerState.ColorPickerOwner = nullptr;
    ForgetElementToolboxes();
    ToolsWindow = savedToolsWindow;
    SetStatusTextCenter("");
    // The fixture drops its own references before the board stops, so it does not keep the layers
    // alive past it.
    layer = nullptr;
    frame = nullptr;
    panel = nullptr;
    group = nullptr;
    ResetWidgetsHooks();
    boards.Stop();
    WidgetTest::TearDown();
  }

  // Selects the element and shows its toolbox as the shell does.
  void Show(TLayerElement* element, const std::shared_ptr<TGadgetsGroup>& toolbox) {
    ChangeSelectedElementB(element);
    for (const auto& box : {std::shared_ptr<TGadgetsGroup>(GGsplinesLayer),
                            std::shared_ptr<TGadgetsGroup>(GGborderSpline)})
      box->Group->Hide();
    toolbox->Group->Show();
    ActiveToolbox = toolbox;
    toolbox->UpdateGadgets();
    Pump();
  }
  void ShowLayer() { Show(layer.get(), GGsplinesLayer); }
  void ShowFrame() { Show(frame.get(), GGborderSpline); }
  // An image button pressed as the pointer presses it.
  void Press(const TGadgetRef& button) {
    // ASSERT leaves only this helper; the calling test runs on after a null button, though it is
    // marked as failed.
    ASSERT_TRUE(button);
    SimulateMousePress(button.get(), 1, 4, 4);
    SimulateMouseRelease(button.get(), 1, 4, 4);
    Pump();
  }
  void Click(const TGadgetRef& control) {
    ASSERT_TRUE(control);
    SimulateClick(control.get());
    Pump();
  }
  // A spline of the layer through the points.
  void AddSpline(std::initializer_list<std::pair<double, double>> points) {
    TControlPointArray array;
    for (auto [x, y] : points) {
      array.push_back(std::make_shared<TControlPoint>());
      array.back()->MakeControlPoint(x, y, 4, 1);
    }
    TSplineRef s = TSpline::MakeFromPoints(array, layer.get());
    layer->Splines.push_back(s);
    s->UpdateBitmaps();
  }

  struct TSaved {
    int32_t editMode, constructionKind, task, autoColorFill, scaleWidth, transformScaleWidth;
    std::string operation;
    std::shared_ptr<TSplineShapeConstructor> constructor;
    double n;
    TColor fill;
    int32_t layerPen, framePen;
  } saved;
  TBoardFixture boards;
  TGadgetRef savedToolsWindow;
  std::shared_ptr<TPicturePanel> panel;
  std::shared_ptr<TLayersGroup> group;
  std::shared_ptr<TSplinesLayer> layer;
  std::shared_ptr<TBorderSplineLayer> frame;
};

// Gives the state an image button is drawn in, or -1 when the gadget is null or of another type.
inline int32_t Look(const TGadgetRef& gadget) {
  auto button = std::dynamic_pointer_cast<TImageButton>(gadget);
  return button ? button->state : -1;
}
