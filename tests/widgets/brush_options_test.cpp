// The brush and eraser options: the rows each kind of tool shows, the
// values the controls write into the brush (and only those), and that they
// edit the brush even while the eye dropper borrows ActiveTool.
#include "widgets/toolboxes/brush_options.h"

#include "brushes/tool_settings.h"
#include "tools/tool_engine.h"
#include "widgets/base/commands.h"
#include "widgets/base/interface_windows.h"
#include "widgets/toolboxes/bitmap_layer_toolbox.h"
#include "widgets/toolboxes/toolboxes_module.h"
#include "widgets_test_setup.h"

namespace {

// Fixture that puts a fresh brush and a fresh eraser into the global tool slots and builds one
// options panel for each, handing the panel the address of its slot. The tests set tool fields
// directly, call UpdateGadgets to load them into the controls, then click or type and read the
// fields back. UpdateGadgets has to come before any check of what a control shows. TearDown frees
// the panels, then puts back the globals that the saved members hold.
class BrushOptions : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    CurrentBrushTool = std::make_shared<TBrushTool>();
    CurrentEraserTool = std::make_shared<TEraserTool>();
    ActiveTool = CurrentBrushTool;
    brush = TGGbrush::Make(0, 0, window.get(), &CurrentBrushTool);
    eraser = TGGbrush::Make(0, 0, window.get(), &CurrentEraserTool);
    // Both panels sit at 0, 0 of the same window, so only one is shown at a time; a test that
    // works on the eraser shows its group first.
    eraser->Group->Hide();
  }
  void TearDown() override {
    // The panels go before the slots they were given get their old tools back, and before the base
    // class tears down.
    for (auto* g : {&brush, &eraser}) (*g)->Group->Free();
    CurrentBrushTool = savedBrush;
    CurrentEraserTool = savedEraser;
    ActiveTool = savedActive;
    ActiveToolEngine = savedEngine;
    WindowsManagerState.state = TWindowsManagerState::NORMAL;
    WidgetTest::TearDown();
  }
  // Types the text into the spinner's field and leaves it, as a user does.
  void Type(const TSpinnerRef& spinner, const std::string& text) {
    spinner->textfield->SetText(text);
    SimulateFocusOut(spinner->textfield.get());
    Pump();
  }
  void Click(const TGadgetRef& control) {
    SimulateClick(control.get());
    Pump();
  }
  // Member initializers run when the fixture is constructed, before SetUp replaces the globals, so
  // these hold the values from before the test.
  TSuperBrushToolRef savedBrush = CurrentBrushTool, savedEraser = CurrentEraserTool;
  std::shared_ptr<TTool> savedActive = ActiveTool;
  std::shared_ptr<TToolEngine> savedEngine = ActiveToolEngine;
  std::shared_ptr<TGGbrush> brush, eraser;
};

// The eraser case uses kind 1, which on the brush means the lift row, and still expects the
// pressure row: the eraser's rows do not follow its kind.
TEST_F(BrushOptions, EachKindShowsItsRows) {
  struct Case {
    const char* name;
    bool eraser;
    int32_t kind;
    int32_t optionsY;  // the Airbrush row
    bool pressure, lift;
  };
  const int32_t selector = 90;
  for (const Case& c :
       {Case{"cover", false, 0, 35, true, false}, Case{"blend", false, 1, 35, false, true},
        Case{"eraser", true, 1, 10, true, false}}) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<TGGbrush> g = c.eraser ? eraser : brush;
    g->Tool()->kind = c.kind;
    g->UpdateGadgets();
    // 252 for all three cases, even though the eraser has no mode row and its content ends higher.
    EXPECT_EQ(g->h, 162 + selector);
    EXPECT_EQ(g->BmodeCover->Hidden(), c.eraser);
    EXPECT_EQ(g->BmodeBlend->Hidden(), c.eraser);
    EXPECT_EQ(g->BtransparencyAdd->Y(), c.optionsY);
    EXPECT_EQ(g->BoneTone->X(), 102);
    // For the cover brush: options at 35, size selector at 75, opacity at 170, pressure row at
    // 197, editor button at 227. The eraser starts 25 higher, and so does everything below.
    const int32_t sizeY = c.optionsY + 30 + 10;
    EXPECT_EQ(g->BrushSizeSelector->Y(), sizeY);
    const int32_t opacityY = sizeY + selector + 5;
    EXPECT_EQ(g->OpacitySpinner->Y(), opacityY);
    EXPECT_EQ(g->OpacitySpinner->Width(), 420 - 70 - 20);
    EXPECT_EQ(g->PressureLabel->Hidden(), !c.pressure);
    EXPECT_EQ(g->BpressureOpacity->Hidden(), !c.pressure);
    EXPECT_EQ(g->BliftColorSpinner->Hidden(), !c.lift);
    EXPECT_EQ(g->LiftColorLabel->Hidden(), !c.lift);
    // Lift takes the pressure row's place.
    EXPECT_EQ((c.lift ? g->BliftColorSpinner : g->BpressureSize)->Y(), opacityY + 27);
    EXPECT_EQ(g->BbrushEditor->Y(), opacityY + 27 + (c.lift ? 35 : 30));
    // Blending is the tight case: its button is at 232 and reaches 252, exactly the panel height.
    EXPECT_LE(g->BbrushEditor->Y() + 20, g->h);
  }
}

TEST_F(BrushOptions, ClickingCoverAndBlendSwitchesTheRows) {
  // Set before the rows change, so that the state checked after returning to cover shows the value
  // outlived being hidden.
  CurrentBrushTool->sizeFromPressure = 1;
  brush->UpdateGadgets();
  EXPECT_EQ(brush->BmodeCover->State(), 1);
  Click(brush->BmodeBlend);
  EXPECT_EQ(CurrentBrushTool->kind, 1);
  EXPECT_TRUE(brush->BpressureSize->Hidden());
  EXPECT_FALSE(brush->BliftColorSpinner->Hidden());
  Click(brush->BmodeCover);
  EXPECT_EQ(CurrentBrushTool->kind, 0);
  EXPECT_FALSE(brush->BpressureSize->Hidden());
  EXPECT_EQ(brush->BpressureSize->State(), 1);
  EXPECT_TRUE(brush->BliftColorSpinner->Hidden());
  // An unknown kind leaves the layout and the radios as they were.
  CurrentBrushTool->kind = 5;
  brush->UpdateGadgets();
  EXPECT_EQ(brush->BmodeCover->State(), 1);
  EXPECT_FALSE(brush->BpressureSize->Hidden());
}

// A spinner works in whole percents while the tool keeps fractions: typing 37 stores 0.37, and
// loading 0.37 shows 37 again.
TEST_F(BrushOptions, SpinnersStorePercentsAsFractions) {
  TSuperBrushTool& tool = *CurrentBrushTool;
  tool.kind = 1;
  tool.liftBackgroundColor = 0.6;
  brush->UpdateGadgets();
  Type(brush->OpacitySpinner, "37");
  EXPECT_DOUBLE_EQ(tool.opacityDefault, 0.37);
  // Moves the spinner to 100, so the 37 expected below must come from the tool and cannot be left
  // over from the typing.
  tool.opacityDefault = 1;
  brush->UpdateGadgets();
  EXPECT_EQ(brush->OpacitySpinner->value, 100);
  tool.opacityDefault = 0.37;
  brush->UpdateGadgets();
  EXPECT_EQ(brush->OpacitySpinner->value, 37);
  EXPECT_EQ(brush->BliftColorSpinner->value, 60);
  // Zero is an ordinary value here and has to be stored, not taken for an empty entry.
  Type(brush->BliftColorSpinner, "0");
  EXPECT_EQ(tool.liftBackgroundColor, 0.0);
  EXPECT_DOUBLE_EQ(tool.opacityDefault, 0.37);
}

TEST_F(BrushOptions, ControlsWriteOnlyTheirOwnValue) {
  struct Case {
    // Pointers to members let one loop pair each control of the panel with the tool field it
    // should flip.
    TGadgetRef TGGbrush::*control;
    int32_t TSuperBrushTool::*field;
  };
  for (const Case& c : {Case{&TGGbrush::BtransparencyAdd, &TSuperBrushTool::transparencyAdd},
                        Case{&TGGbrush::BoneTone, &TSuperBrushTool::oneTone},
                        Case{&TGGbrush::BpressureSize, &TSuperBrushTool::sizeFromPressure},
                        Case{&TGGbrush::BpressureOpacity, &TSuperBrushTool::opacityFromPressure}}) {
    TSuperBrushTool& tool = *CurrentBrushTool;
    // Loads the controls before the odd values are set, so the controls still hold older numbers
    // when the click comes.
    brush->UpdateGadgets();
    // Values the controls cannot show exactly must survive a click elsewhere.
    tool.opacityDefault = 0.1234;
    tool.liftBackgroundColor = 0.5678;
    tool.sizeDefault = 4321;
    const int32_t before = tool.*c.field;
    Click(brush.get()->*c.control);
    // The fields are 0 or 1 flags, so a click gives 1 - before whatever the starting value was.
    EXPECT_EQ(tool.*c.field, 1 - before);
    // Compared exactly: a click that wrote all the controls back would replace 0.1234 with what
    // the opacity spinner holds.
    EXPECT_EQ(tool.opacityDefault, 0.1234);
    EXPECT_EQ(tool.liftBackgroundColor, 0.5678);
    EXPECT_EQ(tool.sizeDefault, 4321);
  }
}

TEST_F(BrushOptions, SizeArrowsStepTheSize) {
  CurrentEraserTool->sizeDefault = 12;
  eraser->Group->Show();
  eraser->UpdateGadgets();
  PressControl(eraser->BrushSizeSelector->IBrightB, nullptr);
  Pump();
  // One press takes 12 to 15, and the brush's size, still at its initial 10, shows that the step
  // went to the eraser alone.
  EXPECT_EQ(CurrentEraserTool->sizeDefault, 15);
  EXPECT_EQ(CurrentBrushTool->sizeDefault, 10);
}

TEST_F(BrushOptions, AClickWhileTheEyeDropperBorrowsActiveToolStillEditsTheBrush) {
  auto dropper = std::make_shared<TTool>();
  // A plain TTool has none of the brush fields, so the panel must reach the brush through its own
  // slot.
  ActiveTool = dropper;
  ActiveToolEngine = std::make_shared<TToolEngine>();
  brush->UpdateGadgets();
  Click(brush->BoneTone);
  Type(brush->OpacitySpinner, "42");
  EXPECT_EQ(CurrentBrushTool->oneTone, 1);
  EXPECT_DOUBLE_EQ(CurrentBrushTool->opacityDefault, 0.42);
  EXPECT_EQ(ActiveTool, dropper);
  EXPECT_EQ(CurrentEraserTool->oneTone, 0);
}

TEST_F(BrushOptions, TheEditorButtonOpensTheBrushEditor) {
  std::vector<int32_t> states;
  SetWindowStateHook = [&](int32_t state) { states.push_back(state); };
  Click(brush->BbrushEditor);
  // Comparing the whole list also proves that the state was requested exactly once.
  EXPECT_EQ(states, std::vector<int32_t>{TWindowsManagerState::BRUSH_EDITOR});
}

TEST_F(BrushOptions, TheToolboxShowsTheChosenToolsGroupAndItsCommandsPressIt) {
  InitToolboxesModule();
  GGbitmapLayer = TGGbitmapLayer::Make(window.get());
  GGbitmapLayer->Group->Show();
  // The fixture made the brush the active tool, so the toolbox starts with the brush group.
  EXPECT_EQ(GGbitmapLayer->GGactiveTool, GGbitmapLayer->GGbrush);
  ASSERT_TRUE(RunCommand("toolbox.brush-size.up-5"));
  Pump();
  EXPECT_EQ(CurrentBrushTool->sizeDefault, 15);
  ASSERT_TRUE(RunCommand("toolbox.bitmap.eraser"));
  Pump();
  EXPECT_EQ(ActiveTool, CurrentEraserTool);
  EXPECT_EQ(GGbitmapLayer->GGactiveTool, GGbitmapLayer->GGeraser);
  EXPECT_FALSE(GGbitmapLayer->GGeraser->Group->Hidden());
  EXPECT_TRUE(GGbitmapLayer->GGbrush->Group->Hidden());
  ASSERT_TRUE(RunCommand("toolbox.brush-size.down-1"));
  Pump();
  // The size commands follow the active tool: the brush went from 10 to 15, and now the eraser
  // goes from 10 to 9 while the brush stays at 15.
  EXPECT_EQ(CurrentEraserTool->sizeDefault, 9);
  EXPECT_EQ(CurrentBrushTool->sizeDefault, 15);
  std::vector<int32_t> states;
  SetWindowStateHook = [&](int32_t state) { states.push_back(state); };
  ASSERT_TRUE(RunCommand("toolbox.bitmap.brush-editor"));
  Pump();
  EXPECT_EQ(states, std::vector<int32_t>{TWindowsManagerState::BRUSH_EDITOR});
  ASSERT_TRUE(RunCommand("toolbox.bitmap.bucket"));
  Pump();
  EXPECT_TRUE(GGbitmapLayer->GGeraser->Group->Hidden());
  EXPECT_EQ(GGbitmapLayer->GGactiveTool, GGbitmapLayer->GGbucket);
  EXPECT_FALSE(GGbitmapLayer->GGbucket->Group->Hidden());
  // TearDown knows only the fixture's two panels, so this test frees the global toolbox itself and
  // clears the pointer.
  GGbitmapLayer->Group->Free();
  GGbitmapLayer = nullptr;
}

}  // namespace
