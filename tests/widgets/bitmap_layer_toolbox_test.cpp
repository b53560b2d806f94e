// The bitmap layer toolbox on a real board: what each tool button chooses,
// the mask's limits, the presets combo and the reset button (with broken
// preset files), the Presets window, and which toolbox the selection shows.
#include "widgets/toolboxes/bitmap_layer_toolbox.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "brushes/brush_data.h"
#include "brushes/other_tool_settings.h"
#include "brushes/spline_brush_tool.h"
#include "document/layer_mask.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "foundation/foundation_hooks.h"
#include "foundation/user_folders.h"
#include "platform/files.h"
#include "platform/gui_test_driver.h"
#include "tools/bitmap_transform_engine.h"
#include "tools/brush_engine.h"
#include "tools/bucket_engine.h"
#include "tools/eye_dropper_engine.h"
#include "tools/gradient_engine.h"
#include "tools/lasso_engine.h"
#include "tools/magic_wand_engine.h"
#include "tools/tools_module.h"
#include "tools_state_setup.h"
#include "vector/perspective/perspective.h"
#include "vector/poses/pose.h"
#include "vector/poses/poses_group.h"
#include "vector/text/text.h"
#include "vector/vector_test_setup.h"
#include "widgets/base/interface_windows.h"
#include "widgets/controls/image_button.h"
#include "widgets/controls/spinner.h"
#include "widgets/toolbar/toolbar.h"
#include "widgets/toolboxes/element_toolboxes.h"
#include "widgets/toolboxes/splines_toolboxes.h"
#include "widgets_test_setup.h"

namespace {

// A null gadget and a gadget of another class both fail the cast and give -1, so a check on the
// wrong gadget never dereferences null.
int32_t Look(const TGadgetRef& gadget) {
  auto button = std::dynamic_pointer_cast<TImageButton>(gadget);
  return button ? button->state : -1;
}

std::string Fixture(const std::string& name) {
  return std::string(QUILLORA_FIXTURES_DIR) + "/widgets/" + name;
}

using B = TGGbitmapLayer;

// SetUp and TearDown mirror each other: global settings changed for a test are kept first and put
// back at the end. Each test starts with one panel, one layers group and one selected, unmasked
// bitmap layer, the brush chosen in the toolbox.
class BitmapToolbox : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    InitToolsModule();
    boards.Start();
    // The member was first built together with the fixture object, before SetUp and so before
    // InitToolsModule. Assigning a new one here replaces that early snapshot with one of the tools
    // as the module leaves them.
    saved = TSavedTools{};
    presetsFolder = GameCustom->pathPresetsTools;
    GameCustom->pathPresetsTools = boards.folder;
    // The presets are built on this one shape, so the reset test can compare pointers to see that
    // a failed brush image lookup kept it.
    shape = MakeHardRoundBrushData();
    MakePenAndInkPresets(shape);
    // The width of 250 is the number that the layout expectations subtract from, such as 250 - 39
    // for the combo.
    ToolsWindow = CreateWindow("Tools", 0, 0, 250, 600, nullptr, WINDOW_CLIENTCOORDS);
    MakeElementToolboxes();
    box = GGbitmapLayer;
    panel = boards.board->AddPanel(100, 100, 300, 200, 0);
    ASSERT_TRUE(panel);
    group = panel->AddLayersGroup(0, 0);
    ASSERT_TRUE(group);
    layer = group->AddNewBitmapLayer(0);
    ASSERT_TRUE(layer);
    Select(layer.get());
    Pump();
  }
  void TearDown() override {
    // The fixture drops its own reference before the toolboxes are forgotten and their window is
    // freed. In the same way the layer, group and panel are released before the board that holds
    // them is stopped.
    box = nullptr;
    ForgetElementToolboxes();
    ToolsWindow->Free();
    saved.Restore();
    GameCustom->pathPresetsTools = presetsFolder;
    layer = nullptr;
    group = nullptr;
    panel = nullptr;
    boards.Stop();
    WidgetTest::TearDown();
  }

  // What selecting a row of the Elements window does to the Tools window.
  static void Select(TLayerElement* element) {
    // The selection has to change first, because ShowElementToolbox takes no argument and picks
    // the toolbox from the selection it finds.
    ChangeSelectedElementB(element);
    ShowElementToolbox();
  }
  // A failed ASSERT leaves only this helper, not the calling test, so the expectations after a
  // Press still run.
  void Press(const TGadgetRef& button) {
    ASSERT_TRUE(button);
    SimulateMousePress(button.get(), 1, 4, 4);
    SimulateMouseRelease(button.get(), 1, 4, 4);
    Pump();
  }
  std::vector<std::string> ComboTexts() const {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < box->CBToolsPresets->CountItems(); i++)
      texts.push_back(box->CBToolsPresets->ItemText(i));
    return texts;
  }
  // The preset file of the tool: a copy of the fixture.
  void PresetFile(const std::string& fixture, const std::string& tool) {
    // The folder and the name are joined without a separator, so boards.folder has to end in one.
    // The tool name "Pen" gives the file Pen.txt in the folder that pathPresetsTools points to.
    ASSERT_TRUE(CopyFile(Fixture(fixture), boards.folder + tool + ".txt")) << fixture;
  }

  // What the test changes, taken once the modules have made it.
  TSavedTools saved;
  std::string presetsFolder;
  TBoardFixture boards;
  std::shared_ptr<TBrushData> shape;
  std::shared_ptr<TGGbitmapLayer> box;
  std::shared_ptr<TPicturePanel> panel;
  std::shared_ptr<TLayersGroup> group;
  std::shared_ptr<TBitmapLayer> layer;
};

TEST_F(BitmapToolbox, MadeWithTheBrushChosenInATitledScrollingFrame) {
  EXPECT_EQ(ActiveToolbox, box);
  EXPECT_FALSE(box->Group->Hidden());
  EXPECT_EQ(box->IBactiveTool, box->IBbrush);
  EXPECT_EQ(Look(box->IBbrush), TImageButton::ACTIVE);
  EXPECT_EQ(box->PanelGroup->Text(), "Brush Tool");
  EXPECT_EQ(box->PanelGroup->X(), 3);
  EXPECT_EQ(box->PanelGroup->Y(), 73);
  EXPECT_EQ(box->CBToolsPresets->Width(), 250 - 39);
  EXPECT_EQ(box->IBResetTool->X(), 250 - 29);
  // The buttons stand 24 pixels apart in two runs. Five count from the left edge, 0 to 96, and
  // three from the right edge, which at a width of 250 gives 170, 194 and 218.
  const std::vector<std::pair<TGadgetRef, int32_t>> places = {{box->IBbrush, 0},
                                                              {box->IBeraser, 24},
                                                              {box->IBbucket, 48},
                                                              {box->IBgradient, 72},
                                                              {box->IBeyeDropper, 96},
                                                              {box->IBlasso, 250 - 80},
                                                              {box->IBmagicWand, 250 - 56},
                                                              {box->IBtransform, 250 - 32}};
  for (const auto& [button, x] : places) EXPECT_EQ(button->X(), x);
  // Every option group lives in the scroll client, only the brush's shown,
  // and the client is exactly as high as the shown group.
  EXPECT_EQ(box->GGtransform->h, 48);
  // The loop variable hides the fixture's layers group of the same name; inside the loop it is a
  // group of tool options.
  for (const TGadgetsGroupRef& group : std::vector<TGadgetsGroupRef>{
           box->GGbrush, box->GGeraser, box->GGbucket, box->GGgradient, box->GGeyeDropper,
           box->GGlasso, box->GGmagicWand, box->GGtransform}) {
    EXPECT_EQ(group->Group->parent, box->ScrGroup.get());
    EXPECT_EQ(group->Group->Y(), -2);
    EXPECT_EQ(group->Group->Hidden(), group != box->GGbrush);
  }
  EXPECT_EQ(box->ScrGroup->Height(), box->GGbrush->h);
  EXPECT_EQ(ComboTexts(), (std::vector<std::string>{"Pen", "Ink"}));
  EXPECT_EQ(box->CBToolsPresets->SelectedItem(), 0);
}

// One table row per tool button is pressed in turn on the same toolbox, so each row also checks
// that the tool of the row before was fully let go.
TEST_F(BitmapToolbox, EachButtonChoosesItsToolEngineGroupAndTitle) {
  struct Case {
    // A pointer to member names the button without needing a toolbox; (*box).*c.button resolves it
    // when the row runs.
    TGadgetRef B::*button;
    // Tool and group are functions so that they are read after the press. The engine is copied
    // when the table is built, which is enough as long as a press switches between engines and
    // does not replace them.
    std::function<std::shared_ptr<TTool>()> tool;
    std::shared_ptr<TToolEngine> engine;
    std::function<TGadgetsGroupRef()> group;
    const char* title;
    std::vector<std::string> combo;
  };
  // The brush stands last because it is already chosen when the test starts, and a press on the
  // chosen button refreshes nothing. Coming after the transform tool, its press is a real change.
  const std::vector<Case> cases = {
      {&B::IBeraser,
       [] { return CurrentEraserTool; },
       BrushEngine,
       [&] { return box->GGeraser; },
       "Eraser Tool",
       {"Pen eraser", "Ink eraser"}},
      {&B::IBbucket,
       [] { return BucketToolSettings; },
       BucketEngine,
       [&] { return box->GGbucket; },
       "Color Fill Tool",
       {}},
      {&B::IBgradient,
       [] { return GradientToolSettings; },
       GradientEngine,
       [&] { return box->GGgradient; },
       "Gradient Fill Tool",
       {}},
      {&B::IBeyeDropper,
       [] { return EyeDropperToolSettings; },
       EyeDropperEngine,
       [&] { return box->GGeyeDropper; },
       "Select Color Tool",
       {}},
      {&B::IBlasso,
       [] { return LassoToolSettings; },
       LassoEngine,
       [&] { return box->GGlasso; },
       "Lasso selection tool",
       {}},
      {&B::IBmagicWand,
       [] { return MagicWandToolSettings; },
       MagicWandEngine,
       [&] { return box->GGmagicWand; },
       "Magic wand selection tool",
       {}},
      {&B::IBtransform,
       [] { return BitmapTransformToolSettings; },
       BitmapTransformEngine,
       [&] { return box->GGtransform; },
       "Transform tool",
       {}},
      {&B::IBbrush,
       [] { return CurrentBrushTool; },
       BrushEngine,
       [&] { return box->GGbrush; },
       "Brush Tool",
       {"Pen", "Ink"}},
  };
  for (const Case& c : cases) {
    const TGadgetRef& button = (*box).*c.button;
    SCOPED_TRACE(c.title);
    Press(button);
    // Without this check a tool that was never made would compare equal to an empty ActiveTool and
    // the row would pass.
    ASSERT_TRUE(c.tool());
    EXPECT_EQ(ActiveTool, c.tool());
    EXPECT_EQ(ActiveToolEngine, c.engine);
    EXPECT_EQ(box->IBactiveTool, button);
    for (const TGadgetRef& other :
         {box->IBbrush, box->IBeraser, box->IBbucket, box->IBgradient, box->IBeyeDropper,
          box->IBlasso, box->IBmagicWand, box->IBtransform})
      EXPECT_EQ(Look(other), other == button ? TImageButton::ACTIVE : TImageButton::NORMAL);
    EXPECT_EQ(box->GGactiveTool, c.group());
    EXPECT_FALSE(c.group()->Group->Hidden());
    EXPECT_EQ(box->ScrGroup->Height(), c.group()->h);
    EXPECT_EQ(box->PanelGroup->Text(), c.title);
    EXPECT_EQ(ComboTexts(), c.combo);
    // A tool without presets has an empty combo, and an empty combo must also be disabled.
    EXPECT_EQ(box->CBToolsPresets->Disabled(), c.combo.empty());
  }
  // The engines were handed the selected layer.
  EXPECT_EQ(BrushEngine->WorkingLayer, layer);
  // This depends on the brush being the last row: had the eraser come last, the brush engine would
  // hold CurrentEraserTool.
  EXPECT_EQ(BrushEngine->BrushTool, CurrentBrushTool);
}

TEST_F(BitmapToolbox, PressingTheChosenButtonRefreshesNothing) {
  Press(box->IBbucket);
  // The setting is changed behind the spinner, so the spinner tells whether a press read the
  // settings again. It still shows 100 after pressing the same button, and 25 (0.25 in percent)
  // only after going to the gradient tool and back.
  BucketToolSettings->opacity = 0.25;
  Press(box->IBbucket);
  EXPECT_EQ(box->GGbucket->OpacitySpinner->value, 100);
  Press(box->IBgradient);
  Press(box->IBbucket);
  EXPECT_EQ(box->GGbucket->OpacitySpinner->value, 25);
}

// Each row chooses a tool on the layer and then selects its mask. A tool that a mask can't have
// falls back to the brush, while the bucket and the eraser stay chosen.
TEST_F(BitmapToolbox, AMaskHasNoEyeDropperOrTransform) {
  struct Case {
    TGadgetRef B::*chosen;
    TGadgetRef B::*onMask;
    const char* title;
  };
  for (const Case& c : {Case{&B::IBeyeDropper, &B::IBbrush, "Brush Tool"},
                        Case{&B::IBtransform, &B::IBbrush, "Brush Tool"},
                        Case{&B::IBbucket, &B::IBbucket, "Color Fill Tool"},
                        Case{&B::IBeraser, &B::IBeraser, "Eraser Tool"}}) {
    SCOPED_TRACE(c.title);
    Select(layer.get());
    Press((*box).*c.chosen);
    layer->AddMaskLayer(0);
    ASSERT_TRUE(layer->Mask);
    Select(layer->Mask.get());
    EXPECT_EQ(ActiveToolbox, box);
    EXPECT_EQ(box->IBactiveTool, (*box).*c.onMask);
    EXPECT_EQ(Look(box->IBactiveTool), TImageButton::ACTIVE);
    EXPECT_EQ(box->PanelGroup->Text(), c.title);
    EXPECT_EQ(Look(box->IBeyeDropper), TImageButton::DISABLED);
    EXPECT_EQ(Look(box->IBtransform), TImageButton::DISABLED);
    // Only the rows that fall back need this: the button alone could show the brush while the
    // active tool and engine were still those of the disabled tool.
    if (c.onMask == &B::IBbrush) {
      EXPECT_EQ(ActiveTool, CurrentBrushTool);
      EXPECT_EQ(ActiveToolEngine, BrushEngine);
    }
    // The tools work on the mask; a disabled button takes no click.
    EXPECT_EQ(ActiveToolEngine == BrushEngine ? BrushEngine->WorkingLayer : layer->Mask,
              layer->Mask);
    Press(box->IBeyeDropper);
    EXPECT_EQ(box->IBactiveTool, (*box).*c.onMask);
    // Back on the layer both come back; the tool stays.
    Select(layer.get());
    EXPECT_EQ(Look(box->IBeyeDropper), TImageButton::NORMAL);
    EXPECT_EQ(Look(box->IBtransform), TImageButton::NORMAL);
    // Enabling the two buttons again must not bring the earlier tool back: a row that began with
    // the eye dropper ends with the brush.
    EXPECT_EQ(box->IBactiveTool, (*box).*c.onMask);
  }
}

TEST_F(BitmapToolbox, AComboPresetIsTheCurrentEraserItself) {
  const TSuperBrushToolRef brush = CurrentBrushTool;
  Press(box->IBeraser);
  // The pointer is taken before the choice, so the comparisons below prove that the preset object
  // itself becomes current and not a copy of it. Combo item 1 is the last of the two eraser
  // presets.
  const TSuperBrushToolRef chosen = EraserPresets.back();
  SimulateChooseItem(box->CBToolsPresets.get(), 1);
  Pump();
  EXPECT_EQ(CurrentEraserTool, chosen);
  EXPECT_EQ(ActiveTool, chosen);
  EXPECT_EQ(BrushEngine->BrushTool, chosen);
  // Brush and eraser keep separate current tools, so choosing an eraser preset must leave the
  // brush as it was.
  EXPECT_EQ(CurrentBrushTool, brush);
  EXPECT_EQ(box->CBToolsPresets->SelectedItem(), 1);
  // Edits of the current eraser are edits of that preset.
  Press(box->GGeraser->BrushSizeSelector->IBrightB);
  EXPECT_EQ(EraserPresets.back()->sizeDefault, chosen->sizeDefault);
  EXPECT_NE(EraserPresets.front()->sizeDefault, chosen->sizeDefault);
}

TEST_F(BitmapToolbox, AComboChoiceWithoutAPresetOfTheToolsKindIsIgnored) {
  // While left Alt lends ActiveTool to the eye dropper, a brush preset
  // chosen in the combo must not become the active tool.
  const TSuperBrushToolRef brush = CurrentBrushTool;
  // The combo still lists brush presets at this point although the active tool is of another kind,
  // which is the mismatch the choice has to notice.
  ActiveTool = EyeDropperToolSettings;
  SimulateChooseItem(box->CBToolsPresets.get(), 1);
  Pump();
  EXPECT_EQ(ActiveTool, EyeDropperToolSettings);
  EXPECT_EQ(CurrentBrushTool, brush);
  // An item without a preset.
  ActiveTool = CurrentBrushTool;
  // The stray item gets index 2, one past the two brush presets, so looking it up by its index
  // finds no preset.
  box->CBToolsPresets->AddItem("stray");
  SimulateChooseItem(box->CBToolsPresets.get(), 2);
  Pump();
  EXPECT_EQ(ActiveTool, brush);
  EXPECT_EQ(CurrentBrushTool, brush);
}

// Choosing item 1 moves the current brush from one shape to another, leaving the spline pen as the
// remaining user of the first. A search through the presets alone would miss that user and drop
// dabs the pen still draws with.
TEST_F(BitmapToolbox, ChangingPresetsKeepsTheDabsOfAShapeASplinePenUses) {
  // The round shape: the spline pens draw with it, yet no preset holds it.
  auto round = MakeHardRoundBrushData();
  auto other = MakeHardRoundBrushData();
  const auto pens = SplinesLayerBrushTool;
  SplinesLayerBrushTool = std::make_shared<TBrushTool>();
  SplinesLayerBrushTool->BrushData = round;
  auto loose = std::make_shared<TBrushTool>();
  loose->Make("loose", round);
  CurrentBrushTool = loose;
  // The preset to be chosen needs a shape of its own, otherwise the choice would not leave the
  // round shape at all.
  BrushPresets.back()->BrushData = other;
  ActiveTool = CurrentBrushTool;
  box->UpdateGadgets();
  // The shape must have dabs before the choice, or finding them afterwards would prove nothing.
  ASSERT_FALSE(round->TemplateDabs.empty());
  SimulateChooseItem(box->CBToolsPresets.get(), 1);
  Pump();
  EXPECT_EQ(CurrentBrushTool, BrushPresets.back());
  EXPECT_FALSE(round->TemplateDabs.empty());
  // The pen replaced above is put back by hand at the end of the test.
  SplinesLayerBrushTool = pens;
}

// Each row sets kind and opacity, copies a preset file into place and presses reset. In the first
// row the opacity stays at the 50 set before; in the second it becomes 100, while the kind keeps
// its value in both.
TEST_F(BitmapToolbox, ResetReadsTheSavedSettingsAndKeepsWhatTheyLack) {
  struct Case {
    const char* fixture;
    int32_t kind;  // before and after: the rows stay
    int32_t opacity;
    const char* status;
  };
  // Neither row sets this field again, so its odd value has to survive both resets. A control that
  // wrote its own default or an old value back would change it.
  CurrentBrushTool->liftBackgroundColor = 0.37;
  for (const Case& c : {Case{"reset/brush_only.txt", 0, 50,
                             "TBrushTool:LoadParameters name:Pen - brush data not found!"},
                        Case{"reset/opacity_500_kind_7.txt", 1, 100, nullptr}}) {
    SCOPED_TRACE(c.fixture);
    CurrentBrushTool->kind = c.kind;
    CurrentBrushTool->opacityDefault = 0.5;
    box->UpdateGadgets();
    // The row's position is noted before the reset, because the kind does not change and so the
    // options must not be laid out differently.
    const int32_t liftY = box->GGbrush->BliftColorSpinner->Y();
    // Clearing the status text makes sure that a message found later comes from this reset and not
    // from an earlier row.
    SetStatusTextLeft("");
    PresetFile(c.fixture, "Pen");
    Press(box->IBResetTool);
    // The status text reports that the brush data was not found, yet the tool must keep its old
    // shape, with dabs ready to draw, instead of ending up with none.
    EXPECT_EQ(CurrentBrushTool->BrushData, shape);
    EXPECT_FALSE(shape->TemplateDabs.empty());
    if (c.status) {
      EXPECT_EQ(StatusTextLeft, c.status);
    }
    EXPECT_EQ(CurrentBrushTool->kind, c.kind);
    EXPECT_EQ(box->GGbrush->OpacitySpinner->value, c.opacity);
    // The lift colour row belongs to kind 1 and is hidden for kind 0.
    EXPECT_EQ(box->GGbrush->BliftColorSpinner->Hidden(), c.kind == 0);
    EXPECT_EQ(box->GGbrush->BliftColorSpinner->Y(), liftY);
    // Nothing the file left out is written back by a control.
    EXPECT_EQ(CurrentBrushTool->liftBackgroundColor, 0.37);
  }
}

TEST_F(BitmapToolbox, ResetOfTheBucketLeavesItsRadiosForAnUnknownSource) {
  Press(box->IBbucket);
  BucketToolSettings->source = 1;
  // 0.295 lies between two whole percents. If a control holding whole percents wrote itself back
  // during the reset, the value would turn into 0.29 or 0.3 and the last expectation would fail.
  BucketToolSettings->colorTolerance = 0.295;
  box->UpdateGadgets();
  const auto& g = *box->GGbucket;
  PresetFile("reset/bucket_source_2.txt", "bucket");
  Press(box->IBResetTool);
  EXPECT_EQ(BucketToolSettings->source, 1);
  // All three radios are checked, since an unknown source could also leave none of them on, or
  // two.
  EXPECT_EQ(g.BdetectionSource_SourceLayer->State(), 1);
  EXPECT_EQ(g.BdetectionSource_WorkingLayer->State(), 0);
  EXPECT_EQ(g.BdetectionSource_AllGroups->State(), 0);
  EXPECT_EQ(BucketToolSettings->colorTolerance, 0.295);
}

TEST_F(BitmapToolbox, ThePresetsWindowAndTheToolbarsBrushSectionFollowTheTool) {
  PresetsWindow = CreateWindow("Presets", 0, 0, 100, 100, nullptr, WINDOW_CLIENTCOORDS);
  GGToolbar = std::make_shared<TGGToolbar>();
  // Until the toolbar's brush section has its panel, it is left alone.
  Press(box->IBlasso);
  EXPECT_FALSE(GGToolbar->GGbrush->Group);
  // From here on the section has a panel. It is hidden at once, so the first row of the table has
  // to show it.
  GGToolbar->GGbrush->Group = CreatePanel(0, 0, 50, 20, window.get());
  GGToolbar->GGbrush->Group->Hide();
  struct Case {
    int32_t showSwitch;
    TGadgetRef B::*button;
    bool brush, windowShown;
  };
  // The brush section follows the tool alone, while the Presets window also needs the switch: with
  // the switch at 0 the eraser shows the section but not the window. The order makes every press a
  // change of tool, which matters because pressing the chosen button does nothing.
  for (const Case& c : {Case{1, &B::IBeraser, true, true}, Case{1, &B::IBlasso, false, false},
                        Case{1, &B::IBbrush, true, true}, Case{0, &B::IBeraser, true, false},
                        Case{0, &B::IBbucket, false, false}, Case{0, &B::IBbrush, true, false}}) {
    SCOPED_TRACE(c.showSwitch);
    GGToolbar->GGbrush->showBrushPresetsWindow = c.showSwitch;
    Press((*box).*c.button);
    EXPECT_EQ(!PresetsWindow->Hidden(), c.windowShown);
    EXPECT_EQ(!GGToolbar->GGbrush->Group->Hidden(), c.brush);
  }
  GGToolbar->GGbrush->Group->Free();
  PresetsWindow->Free();
}

TEST_F(BitmapToolbox, TheSelectionShowsItsKindsToolbox) {
  auto splines = group->AddNewSplinesLayer(0);
  ASSERT_TRUE(splines);
  auto poses = panel->AddPosesGroup(0);
  auto texts = panel->AddTextsGroup(0);
  // These three are made on their own and are not part of the board's document, so they are
  // selected by hand below and not through ChangeSelectedElementB.
  auto guide = std::make_shared<TPerspective>();
  auto text = std::make_shared<TText>();
  auto pose = std::make_shared<TPose>();
  // The returned function keeps a reference to the global to fill and its own copy of the element.
  // It clears the selection first, so that no active element of the row before is left to decide
  // the toolbox.
  const auto byHand = [](TLayerElementRef& active, const TLayerElementRef& element) {
    return [&active, element] {
      ChangeSelectedElementB(nullptr);
      active = element;
      SelectedElement = element;
    };
  };
  struct Case {
    const char* name;
    std::function<void()> select;
    std::function<TGadgetsGroupRef()> shown;
  };
  // Only the raw pointer is kept, so the element must stay alive until its row has run; the
  // fixture or the locals above see to that.
  const auto by = [](TLayerElement* element) {
    return [element] { ChangeSelectedElementB(element); };
  };
  const std::vector<Case> cases = {
      {"panel", by(panel.get()), [] { return GGpicturePanel; }},
      {"layers group", by(group.get()), [] { return GGlayersGroup; }},
      {"frame", by(panel->BorderSplineLayer.get()), [] { return GGborderSpline; }},
      {"bitmap layer", by(layer.get()), [] { return GGbitmapLayer; }},
      {"splines layer", by(splines.get()), [] { return GGsplinesLayer; }},
      {"mask of a splines layer",
       [&] {
         // The mask is added only when its row runs. A mask is edited as a bitmap, so it shows the
         // bitmap toolbox even on a splines layer.
         splines->AddMaskLayer(0);
         ChangeSelectedElementB(splines->Mask.get());
       },
       [] { return GGbitmapLayer; }},
      {"texts group", by(texts.get()), [] { return GGtextsGroup; }},
      {"text", byHand(ActiveText, text), [] { return GGtext; }},
      {"guide", byHand(ActivePerspective, guide), [] { return GGperspective; }},
      {"poses group", by(poses.get()), [] { return GGposesGroup; }},
      {"pose", byHand(ActivePose, pose), [] { return GGpose; }},
      {"nothing", by(nullptr), [] { return TGadgetsGroupRef(); }},
  };
  // GGperspectivesGroup is in this list though no row shows it, so it is expected to be hidden
  // throughout.
  const std::vector<TGadgetsGroupRef> all = {
      GGpicturePanel, GGborderSpline, GGlayersGroup, GGbitmapLayer,
      GGsplinesLayer, GGtextsGroup,   GGtext,        GGperspectivesGroup,
      GGperspective,  GGposesGroup,   GGpose};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The mode is set again before each row, so the "none" expected with nothing selected has to
    // come from that row's own selection change.
    TransformMode = "scale";
    c.select();
    ShowElementToolbox();
    EXPECT_EQ(ActiveToolbox, c.shown());
    for (const TGadgetsGroupRef& toolbox : all)
      EXPECT_EQ(toolbox->Group->Hidden(), toolbox != c.shown());
    if (!c.shown()) EXPECT_EQ(TransformMode, "none");
  }
  ClearActiveElements();
}

}  // namespace
