// The shortcut keys of a selected splines layer and of a panel frame,
// through the logic step: each presses its toolbox button, size arrow or
// editing task, and the state left is checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/files/board_activation.h"
#include "app_test_setup.h"
#include "brushes/other_tool_settings.h"
#include "brushes/spline_brush_tool.h"
#include "brushes/tool_settings.h"
#include "document/active_elements.h"
#include "document/board.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "foundation/input_state.h"
#include "tools/eye_dropper_engine.h"
#include "vector/engines/modify_splines_engine.h"
#include "vector/engines/transform_splines_engine.h"
#include "widgets/base/commands.h"
#include "widgets/base/shortcut_table.h"
#include "widgets/toolboxes/element_toolboxes.h"
#include "widgets/toolboxes/splines_toolboxes.h"

namespace {

// Checks the shortcut keys that act on a splines layer and on a panel's frame, by running logic
// steps and looking at the toolbox, engine, pen size and editing task left behind. The fixture
// makes a board with a splines layer, and SelectLayer and SelectFrame switch between the two
// toolboxes. Both toolboxes drive the same ActiveSplinesEngine but remember their own chosen
// button. Because toolboxes and pen outlive a test, the teardown puts the pen size and first tools
// back.
constexpr int32_t LeftAlt = 164;

class SplineShortcutsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Saved before anything that can fail, so TearDown has a real value to restore even when the
    // set-up stops early.
    savedPen = SplinesLayerBrushTool->sizeDefault;
    if (ActiveBoard) CloseActiveBoard();
    NewBoard();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ActivePanel);
    panel = std::dynamic_pointer_cast<TPicturePanel>(ActivePanel);
    ASSERT_TRUE(panel);
    layer = ActiveLayersGroup->AddNewSplinesLayer(0);
    SelectLayer();
    // A held Alt is reported by the window system as well.
    SetKeyboardModifiersQuery([] { return KeyDownFlags[LeftAlt] ? MODIFIER_ALT : 0; });
  }
  void TearDown() override {
    // Releasing the keys and running a step ends a borrowed eye dropper while the modifiers query
    // is still installed.
    KeyDownFlags.fill(0);
    RunLogicStep();
    SetKeyboardModifiersQuery({});
    SplinesLayerBrushTool->sizeDefault = savedPen;
    // A set-up that failed before the board was made has no tool to put back.
    if (!panel || !layer) return AppTest::TearDown();
    // The toolboxes outlive the test: their first tools again.
    SelectLayer();
    // The command is given with its own toolbox active, so the layer is selected before this one
    // and the frame before the next.
    RunCommand("toolbox.splines.make-spline");
    SelectFrame();
    RunCommand("toolbox.frame.modify");
    Pump();
    AppTest::TearDown();
  }
  // Changing the selection is not enough by itself: the step and the pumped events bring the
  // matching toolbox forward. The assertion leaves only this helper, not the test that called it.
  void SelectLayer() {
    ChangeSelectedElementB(layer.get());
    RunLogicStep();
    Pump();
    ASSERT_EQ(ActiveToolbox, GGsplinesLayer);
  }
  void SelectFrame() {
    ChangeSelectedElementB(panel->BorderSplineLayer.get());
    RunLogicStep();
    Pump();
    ASSERT_EQ(ActiveToolbox, GGborderSpline);
  }
  // A hit of the key, one logic step, and what its presses emitted.
  static void Hit(int32_t key) {
    InputKeyDown(key);
    InputKeyUp(key);
    RunLogicStep();
    Pump();
  }

  std::shared_ptr<TPicturePanel> panel;
  std::shared_ptr<TBitmapLayer> layer;
  int32_t savedPen = 0;
};

TEST_F(SplineShortcutsTest, ToolKeysPressTheSplinesAndFrameToolboxButtons) {
  using S = TGGsplinesLayer;
  struct TLayerCase {
    const TShortCutRef& key;
    TGadgetRef S::*button;
    std::shared_ptr<TToolEngine> engine;
  };
  // Several rows share an engine, so the button is what tells move, scale and rotate apart, and
  // likewise pointer and make. Make spline stands last because the end of the test expects it
  // still chosen in this toolbox.
  const TLayerCase layerCases[] = {
      {SelectEyedropperShortcut, &S::IBeyeDropper, EyeDropperEngine},
      {ModifySplineShortcut, &S::IBpointer, ModifySplinesEngine},
      {TranslateShortcut, &S::IBmove, TransformSplinesEngine},
      {ScaleShortcut, &S::IBscale, TransformSplinesEngine},
      {RotateShortcut, &S::IBrotate, TransformSplinesEngine},
      {MakeSplineShortcut, &S::IBmakeSpline, ModifySplinesEngine},
  };
  for (const TLayerCase& c : layerCases) {
    Hit(c.key->keyCode);
    EXPECT_EQ(GGsplinesLayer->IBactiveTool, GGsplinesLayer.get()->*c.button) << c.key->nameID;
    EXPECT_EQ(ActiveSplinesEngine, c.engine) << c.key->nameID;
  }
  using F = TGGborderSpline;
  struct TFrameCase {
    const TShortCutRef& key;
    TGadgetRef F::*button;
    std::shared_ptr<TToolEngine> engine;
    std::string operation;
  };
  // The modify row has no transform operation to compare, hence its empty string. It stands last
  // so that editMode is read while the modify tool is chosen.
  const TFrameCase frameCases[] = {
      {TranslateShortcut, &F::IBmove, TransformSplinesEngine, "translate"},
      {ScaleShortcut, &F::IBscale, TransformSplinesEngine, "scale"},
      {RotateShortcut, &F::IBrotate, TransformSplinesEngine, "rotate"},
      {ModifySplineShortcut, &F::IBpointer, ModifySplinesEngine, ""},
  };
  SelectFrame();
  for (const TFrameCase& c : frameCases) {
    Hit(c.key->keyCode);
    EXPECT_EQ(GGborderSpline->IBactiveTool, GGborderSpline.get()->*c.button) << c.key->nameID;
    EXPECT_EQ(ActiveSplinesEngine, c.engine) << c.key->nameID;
    if (!c.operation.empty()) {
      EXPECT_EQ(TransformSplinesEngine->operation, c.operation);
    }
  }
  EXPECT_EQ(ModifySplinesEngine->editMode, 1);
  // The splines toolbox kept its own tool.
  EXPECT_EQ(GGsplinesLayer->IBactiveTool, GGsplinesLayer->IBmakeSpline);
}

TEST_F(SplineShortcutsTest, SizeKeysStepThePenOfTheMakeAndModifyTools) {
  struct TCase {
    const char* key;
    int32_t code;
    int32_t step;
  };
  // The bracket keys are given by code, beside the four table shortcuts; a single tap of either
  // must move the pen by one.
  const TCase keys[] = {{"up 1", BrushSizeUp1Shortcut->keyCode, 1},
                        {"down 1", BrushSizeDown1Shortcut->keyCode, -1},
                        {"up 5", BrushSizeUp5Shortcut->keyCode, 5},
                        {"down 5", BrushSizeDown5Shortcut->keyCode, -5},
                        {"]", 221, 1},
                        {"[", 219, -1}};
  // The same size keys also serve the brush on bitmap layers, so its size is kept to show that the
  // pen's keys leave it alone.
  const int32_t brush = CurrentBrushTool->sizeDefault;
  // Local to this test, where it hides the program's own TTool.
  struct TTool {
    const TShortCutRef& key;
    bool steps;
  };
  for (const TTool& tool : {TTool{MakeSplineShortcut, true}, TTool{ModifySplineShortcut, true},
                            TTool{ScaleShortcut, false}}) {
    Hit(tool.key->keyCode);
    for (const TCase& c : keys) {
      // Starts from 10 for each key so that steps do not add up: up 5 gives 15 and down 5 gives 5.
      // With the scale tool the size stays at 10.
      SplinesLayerBrushTool->sizeDefault = 10;
      GGsplinesLayer->GGactiveTool->UpdateGadgets();  // the selector shows it
      Hit(c.code);
      EXPECT_EQ(SplinesLayerBrushTool->sizeDefault, tool.steps ? 10 + c.step : 10)
          << tool.key->nameID << " " << c.key;
    }
  }
  EXPECT_EQ(CurrentBrushTool->sizeDefault, brush);
}

TEST_F(SplineShortcutsTest, EditKeysChooseTheModifyTasksOnlyWhileModifying) {
  Hit(ModifySplineShortcut->keyCode);
  const auto& g = GGsplinesLayer->GGmodifySpline;
  Hit(MoveSplineShortcut->keyCode);
  EXPECT_EQ(ModifySplinesEngine->task, TModifySplinesEngine::SPLINE_MOVE);
  EXPECT_EQ(g->BactiveTask, g->BsplineMove);
  Hit(EditPointsShortcut->keyCode);
  EXPECT_EQ(ModifySplinesEngine->task, TModifySplinesEngine::POINT_COMMON_EDIT);
  EXPECT_EQ(g->BactiveTask, g->BpointCommonEdit);
  // Once make spline is chosen, the move key must be ignored, so both the engine's task and the
  // highlighted button keep the point editing set before.
  Hit(MakeSplineShortcut->keyCode);
  Hit(MoveSplineShortcut->keyCode);
  EXPECT_EQ(ModifySplinesEngine->task, TModifySplinesEngine::POINT_COMMON_EDIT);
  EXPECT_EQ(g->BactiveTask, g->BpointCommonEdit);
}

TEST_F(SplineShortcutsTest, TheQuickEyeDropperAsksTheChosenSplineTool) {
  struct TCase {
    const TShortCutRef& tool;
    bool lends;
  };
  // Make and modify lend their engine. The transform tool does not, and the eye dropper is already
  // in place, so Alt changes nothing for those two.
  for (const TCase& c : {TCase{MakeSplineShortcut, true}, TCase{ModifySplineShortcut, true},
                         TCase{TranslateShortcut, false}, TCase{SelectEyedropperShortcut, false}}) {
    Hit(c.tool->keyCode);
    const std::shared_ptr<TToolEngine> engine = ActiveSplinesEngine;
    InputKeyDown(LeftAlt);
    // No events are pumped here: borrowing and giving back must both be complete within the logic
    // step itself.
    RunLogicStep();
    EXPECT_EQ(App->eyedropperViaShortcut, c.lends ? 1 : 0) << c.tool->nameID;
    EXPECT_EQ(ActiveSplinesEngine, c.lends ? EyeDropperEngine : engine) << c.tool->nameID;
    InputKeyUp(LeftAlt);
    RunLogicStep();
    EXPECT_EQ(App->eyedropperViaShortcut, 0);
    EXPECT_EQ(ActiveSplinesEngine, engine) << c.tool->nameID;
  }
}

}  // namespace
