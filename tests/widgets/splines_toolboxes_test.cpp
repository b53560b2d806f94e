// The splines-layer and panel-frame toolboxes: which engine each tool
// button chooses and sets up, the option group, title and help it shows,
// what a refresh chooses again, the mirrors, the frame pen and "Reset
// shape" with undo.
#include "widgets/toolboxes/splines_toolboxes.h"

#include <functional>
#include <string>
#include <vector>

#include "document/records/undo_manager.h"
#include "splines_toolbox_setup.h"
#include "support/chunk_bytes.h"
#include "widgets/base/commands.h"

namespace {

class SplinesToolboxTest : public SplinesToolboxFixture {};

// Both toolboxes show this same line for their pointer tool.
const char* const EditPointsHelp =
    "Move points, add points, delete(key D) points, set the corner status(key Control).";

// A tool button and what it leaves: the engine, its mode or operation, the
// option group shown, the frame's title and the status help.
template <class Box>
struct TToolCase {
  // A pointer to member, so one table type and one check serve both toolboxes, whose classes are
  // unrelated here.
  TGadgetRef Box::*button;
  std::shared_ptr<TToolEngine> engine;
  int32_t editMode;       // of the editing engine; -1: not chosen
  std::string operation;  // of the transform engine; "" when not chosen
  std::shared_ptr<TGadgetsGroup> group;
  std::string title, help;
};

// Checks everything a chosen tool must leave behind, after a press and after a refresh alike. A
// row with -1 or an empty operation says nothing about that engine, so its value is not looked at.
template <class Box>
void ExpectTool(const Box& box, const TToolCase<Box>& c, const std::vector<TGadgetRef>& tools,
                const std::vector<std::shared_ptr<TGadgetsGroup>>& groups, const char* when) {
  const std::string what = c.title + " " + when;
  EXPECT_EQ(ActiveSplinesEngine, c.engine) << what;
  if (c.editMode >= 0) {
    EXPECT_EQ(ModifySplinesEngine->editMode, c.editMode) << what;
  }
  if (!c.operation.empty()) {
    EXPECT_EQ(TransformSplinesEngine->operation, c.operation) << what;
  }
  EXPECT_EQ(box.IBactiveTool, box.*c.button) << what;
  // One tool button may be active and the rest must be normal. The caller has to pass all the tool
  // buttons, as one left out would go unchecked.
  for (const TGadgetRef& tool : tools)
    EXPECT_EQ(Look(tool), tool == box.*c.button ? TImageButton::ACTIVE : TImageButton::NORMAL)
        << what;
  EXPECT_EQ(box.GGactiveTool, c.group) << what;
  // Moving, scaling and rotating share one group, so for them the visible group proves little and
  // the title, help and operation tell them apart.
  for (const auto& group : groups) EXPECT_EQ(group->Group->Hidden(), group != c.group) << what;
  EXPECT_EQ(box.PanelGroup->Text(), c.title) << what;
  EXPECT_EQ(StatusTextCenter, c.help) << what;
}

TEST_F(SplinesToolboxTest, SplinesLayerToolsChooseTheirEngineAtAPressAndAtEveryRefresh) {
  ShowLayer();
  TGGsplinesLayer& box = *GGsplinesLayer;
  using S = TGGsplinesLayer;
  EXPECT_EQ(box.IBactiveTool, box.IBmakeSpline);  // the first refresh's tool
  // The making tool must stay last. It is active when the toolbox first appears, and pressing an
  // active button changes nothing, so as the first row it would not test a press. At the end it
  // leaves the button that is pressed again below.
  const std::vector<TToolCase<S>> cases = {
      {&S::IBeyeDropper, EyeDropperEngine, -1, "", box.GGeyeDropper, "Select color",
       "Select color."},
      {&S::IBpointer, ModifySplinesEngine, 1, "", box.GGmodifySpline, "Modify spline",
       EditPointsHelp},
      {&S::IBmove, TransformSplinesEngine, -1, "translate", box.GGtransformSpline, "Move layer",
       "Move all splines."},
      {&S::IBscale, TransformSplinesEngine, -1, "scale", box.GGtransformSpline, "Scale layer",
       "Scale all splines."},
      {&S::IBrotate, TransformSplinesEngine, -1, "rotate", box.GGtransformSpline, "Rotate layer",
       "Rotate all spline."},
      {&S::IBmakeSpline, ModifySplinesEngine, 0, "", box.GGmakeSpline, "Make spline",
       "Make a new spline."},
  };
  const std::vector<TGadgetRef> tools = {box.IBmakeSpline, box.IBeyeDropper, box.IBpointer,
                                         box.IBmove,       box.IBscale,      box.IBrotate};
  const std::vector<std::shared_ptr<TGadgetsGroup>> groups = {
      box.GGmakeSpline, box.GGeyeDropper, box.GGmodifySpline, box.GGtransformSpline};
  for (const auto& c : cases) {
    Press(box.*c.button);
    ExpectTool(box, c, tools, groups, "pressed");
    // Each of the three engines, the eye dropper's included, works on the selected layer once its
    // tool is pressed.
    EXPECT_EQ(c.engine->WorkingLayer, layer) << c.title;
    // Another tool elsewhere meanwhile; the refresh chooses this one again.
    ActiveSplinesEngine = nullptr;
    // Mode 7 and the empty operation come from none of the tools, so the right values after
    // UpdateGadgets() can only have been set by that call.
    ModifySplinesEngine->editMode = 7;
    TransformSplinesEngine->operation = "";
    SetStatusTextCenter("");
    box.UpdateGadgets();
    ExpectTool(box, c, tools, groups, "refreshed");
    // Checked in every round, so the transform engine must get the layer even while another tool
    // is active.
    EXPECT_EQ(TransformSplinesEngine->WorkingSplinesLayer, layer);
    EXPECT_EQ(SplineBrushTool, SplinesLayerBrushTool);
  }
  // The pressed button again changes nothing, not even the help line.
  SetStatusTextCenter("kept");
  // Choosing the making tool would set the mode to 0. The 5 and the help text "kept" therefore
  // survive only if the second press is ignored.
  ModifySplinesEngine->editMode = 5;
  Press(box.IBmakeSpline);
  EXPECT_EQ(ModifySplinesEngine->editMode, 5);
  EXPECT_EQ(StatusTextCenter, "kept");
}

TEST_F(SplinesToolboxTest, FrameToolsChooseTheirEngineAtAPressAndAtEveryRefresh) {
  ShowFrame();
  TGGborderSpline& box = *GGborderSpline;
  using F = TGGborderSpline;
  // The pointer is the last row because it is active when the frame's toolbox first appears:
  // cases.back() describes that first state, and the first press below is then a real change.
  const std::vector<TToolCase<F>> cases = {
      {&F::IBmove, TransformSplinesEngine, -1, "translate", box.GGtransformSpline,
       "Move the frame spline", "Move the frame spline."},
      {&F::IBscale, TransformSplinesEngine, -1, "scale", box.GGtransformSpline,
       "Scale the frame spline", "Scale the frame spline."},
      {&F::IBrotate, TransformSplinesEngine, -1, "rotate", box.GGtransformSpline,
       "Rotate the frame spline", "Rotate the frame spline."},
      {&F::IBpointer, ModifySplinesEngine, 1, "", box.GGmodifyBorderSpline,
       "Modify the frame spline", EditPointsHelp},
  };
  const std::vector<TGadgetRef> tools = {box.IBpointer, box.IBmove, box.IBscale, box.IBrotate};
  const std::vector<std::shared_ptr<TGadgetsGroup>> groups = {box.GGmodifyBorderSpline,
                                                              box.GGtransformSpline};
  ExpectTool(box, cases.back(), tools, groups, "first shown");
  for (const auto& c : cases) {
    Press(box.*c.button);
    ExpectTool(box, c, tools, groups, "pressed");
    ActiveSplinesEngine = nullptr;
    ModifySplinesEngine->editMode = 7;
    TransformSplinesEngine->operation = "";
    box.UpdateGadgets();
    ExpectTool(box, c, tools, groups, "refreshed");
    // Both engines get the frame whichever tool is active, so a later switch finds its layer
    // already in place.
    EXPECT_EQ(ModifySplinesEngine->WorkingSplinesLayer, frame);
    EXPECT_EQ(TransformSplinesEngine->WorkingSplinesLayer, frame);
  }
}

TEST_F(SplinesToolboxTest, AFrameSelectedAfterASplinesToolRunsTheFramesPressedTool) {
  // The frame's own line width is what its pen must take on when the frame is shown. The loop sets
  // the pen to 3 beforehand, so finding 7 shows it was read from the frame.
  frame->lineWidth = 7;
  struct TCase {
    TGadgetRef TGGsplinesLayer::*layerTool;
    TGadgetRef TGGborderSpline::*frameTool;
    std::shared_ptr<TToolEngine> engine;
    int32_t editMode;
  };
  using S = TGGsplinesLayer;
  using F = TGGborderSpline;
  // Each toolbox remembers its own tool. In the last row the layer rotates while the frame moves,
  // and both use the transform engine, so only the operation shows whether the frame's tool was
  // applied again.
  const TCase cases[] = {
      {&S::IBmakeSpline, &F::IBpointer, ModifySplinesEngine, 1},
      {&S::IBeyeDropper, &F::IBpointer, ModifySplinesEngine, 1},
      {&S::IBrotate, &F::IBmove, TransformSplinesEngine, -1},
  };
  for (const TCase& c : cases) {
    ShowFrame();
    Press(GGborderSpline.get()->*c.frameTool);
    ShowLayer();
    Press(GGsplinesLayer.get()->*c.layerTool);
    // Showing the layer switches the shared spline pen to the layer's, so the frame's pen found
    // further down must come from showing the frame again.
    EXPECT_EQ(SplineBrushTool, SplinesLayerBrushTool);
    BorderSplineBrushTool->sizeDefault = 3;
    ShowFrame();
    EXPECT_EQ(ActiveSplinesEngine, c.engine);
    if (c.editMode >= 0) {
      EXPECT_EQ(ModifySplinesEngine->editMode, c.editMode);
    }
    if (c.engine == TransformSplinesEngine) {
      // The one row with the transform engine uses the frame's move button, hence the fixed
      // "translate".
      EXPECT_EQ(TransformSplinesEngine->operation, "translate");
    }
    EXPECT_EQ(ModifySplinesEngine->WorkingSplinesLayer, frame);
    EXPECT_EQ(SplineBrushTool, BorderSplineBrushTool);
    EXPECT_EQ(BorderSplineBrushTool->sizeDefault, 7);
  }
}

TEST_F(SplinesToolboxTest, MirrorsKeepTheToolAndUndoToTheSameBytes) {
  // The three points have no symmetry, so a mirrored spline cannot save the same bytes as the one
  // before.
  AddSpline({{20, 30}, {80, 40}, {60, 120}});
  struct TCase {
    const char* what;
    std::function<void()> show;
    std::function<TGadgetRef()> mirror, tool;
    std::function<std::string()> saved;
  };
  const TCase cases[] = {
      {"layer mirrored horizontally", [&] { ShowLayer(); },
       [] { return GGsplinesLayer->IBmirrorHorizontally; }, [] { return GGsplinesLayer->IBscale; },
       [&] { return SavedChunk(*layer); }},
      {"layer mirrored vertically", [&] { ShowLayer(); },
       [] { return GGsplinesLayer->IBmirrorVertically; }, [] { return GGsplinesLayer->IBpointer; },
       [&] { return SavedChunk(*layer); }},
      {"frame mirrored vertically", [&] { ShowFrame(); },
       [] { return GGborderSpline->IBmirrorVertically; }, [] { return GGborderSpline->IBrotate; },
       [&] { return SavedChunk(*frame); }},
  };
  // The cases run on the same board, and each ends with its redo. The second therefore starts from
  // a layer already mirrored, which is why the bytes to compare are taken anew every time.
  for (const TCase& c : cases) {
    c.show();
    Press(c.tool());
    // A mirror acts once and is not a tool: the engine, the pressed button and the title noted
    // here must be the same afterwards, and the mirror's own button must be up again.
    std::shared_ptr<TToolEngine> engine = ActiveSplinesEngine;
    const auto title = [&] {
      return ActiveToolbox == GGsplinesLayer ? GGsplinesLayer->PanelGroup->Text()
                                             : GGborderSpline->PanelGroup->Text();
    };
    const std::string titled = title();
    // Taken after the tool was pressed, so that anything the press itself changes is not counted
    // as the mirror's work.
    const std::string before = c.saved();
    Press(c.mirror());
    const std::string after = c.saved();
    EXPECT_NE(after, before) << c.what;
    EXPECT_EQ(ActiveSplinesEngine, engine) << c.what;
    EXPECT_EQ(Look(c.tool()), TImageButton::ACTIVE) << c.what;
    EXPECT_EQ(Look(c.mirror()), TImageButton::NORMAL) << c.what;
    EXPECT_EQ(title(), titled) << c.what;
    // The whole saved chunk is compared, so undo and redo must bring back everything the layer
    // writes and not just the positions of its points.
    UndoManager->Undo();
    EXPECT_EQ(c.saved(), before) << c.what;
    UndoManager->Redo();
    EXPECT_EQ(c.saved(), after) << c.what;
  }
}

TEST_F(SplinesToolboxTest, ResetShapeUndoesToTheMovedFrameAndRedoesTheReset) {
  ShowFrame();
  ASSERT_TRUE(frame->Spline);
  const std::string original = SavedChunk(*frame);
  // The point is moved directly and leaves no step to undo. The reset is then the step undone, and
  // a single Undo() must lead back to the moved frame, not to the original one.
  frame->Spline->CPoints[1]->x += 40;
  frame->Spline->CPoints[1]->y -= 25;
  // The curve follows from its control points and has to be calculated again once they were
  // changed by hand.
  frame->Spline->CalculateSpline();
  const std::string moved = SavedChunk(*frame);
  // Should the move not show in the saved bytes, the comparisons below would prove nothing, so the
  // test stops here.
  ASSERT_NE(moved, original);
  Click(GGborderSpline->GGmodifyBorderSpline->BresetShape);
  const std::string reset = SavedChunk(*frame);
  EXPECT_NE(reset, moved);
  UndoManager->Undo();
  EXPECT_EQ(SavedChunk(*frame), moved);
  UndoManager->Redo();
  EXPECT_EQ(SavedChunk(*frame), reset);
}

TEST_F(SplinesToolboxTest, CommandsPressOnlyTheShownToolboxsButtons) {
  // The layer's toolbox is shown once so that it has its first tool, then the frame's takes its
  // place. The loop can then tell that the hidden toolbox keeps the making tool.
  ShowLayer();
  ShowFrame();
  const std::shared_ptr<TToolEngine> engine = ActiveSplinesEngine;
  // These commands belong to the hidden toolbox. They must be reported as disabled, and running
  // one all the same must change neither the engine nor the hidden toolbox's tool.
  for (const char* name : {"toolbox.splines.move", "toolbox.splines.eye-dropper",
                           "toolbox.splines.move-spline", "toolbox.spline-size.up-1"}) {
    EXPECT_FALSE(CommandEnabled(name)) << name;
    RunCommand(name);
    Pump();
    EXPECT_EQ(ActiveSplinesEngine, engine) << name;
    EXPECT_EQ(GGsplinesLayer->IBactiveTool, GGsplinesLayer->IBmakeSpline) << name;
  }
  // The shown toolbox's own command does press its button, so the refusals above are not a sign
  // that commands do nothing at all.
  EXPECT_TRUE(CommandEnabled("toolbox.frame.move"));
  RunCommand("toolbox.frame.move");
  Pump();
  EXPECT_EQ(GGborderSpline->IBactiveTool, GGborderSpline->IBmove);
  EXPECT_EQ(ActiveSplinesEngine, TransformSplinesEngine);
}

TEST_F(SplinesToolboxTest, WithNothingSelectedTheButtonsCrashNothing) {
  ShowLayer();
  // The selection goes while the toolbox stays visible, so its buttons can still be pressed
  // without a layer to work on.
  ChangeSelectedElementB(nullptr);
  GGsplinesLayer->UpdateGadgets();
  for (const TGadgetRef& button :
       {GGsplinesLayer->IBmirrorHorizontally, GGsplinesLayer->IBmove, GGsplinesLayer->IBmakeSpline})
    Press(button);
  // The refresh must hand on the missing selection as null; an engine still holding the former
  // layer would go on changing it.
  EXPECT_EQ(ModifySplinesEngine->WorkingSplinesLayer, nullptr);
  // The frame's toolbox is hidden at this point but must bear a refresh, a reset and a mirror
  // without a frame just as well.
  GGborderSpline->UpdateGadgets();
  Click(GGborderSpline->GGmodifyBorderSpline->BresetShape);
  Press(GGborderSpline->IBmirrorVertically);
  EXPECT_EQ(TransformSplinesEngine->WorkingSplinesLayer, nullptr);
}

}  // namespace
