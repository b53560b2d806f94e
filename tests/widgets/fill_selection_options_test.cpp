// The option groups of the bucket, gradient, magic wand, eye dropper and
// lasso: what each control writes into its tool's settings when clicked
// through the queue, what a refresh shows, and that values the user did not
// touch (a loaded tolerance, an unknown source, the other radio pair) stay.
#include "widgets/toolboxes/fill_selection_options.h"

#include <functional>
#include <string>

#include "brushes/other_tool_settings.h"
#include "platform/stream.h"
#include "tools/tool_engine.h"
#include "widgets_test_setup.h"

namespace {

// Each test works on its own freshly made settings objects. The tool settings are globals shared
// by the whole program, so the fixture swaps them out in SetUp and puts them back in TearDown;
// without that, values written by one test would leak into the next.
class FillSelectionOptions : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    savedBucket = BucketToolSettings;
    savedGradient = GradientToolSettings;
    savedWand = MagicWandToolSettings;
    savedDropper = EyeDropperToolSettings;
    savedLasso = LassoToolSettings;
    // Tests take raw addresses of fields inside these objects, so the globals must keep pointing
    // at them until TearDown. Replacing one in the middle of a test could leave such an address
    // dangling.
    BucketToolSettings = std::make_shared<TBucketTool>();
    GradientToolSettings = std::make_shared<TGradientTool>();
    MagicWandToolSettings = std::make_shared<TMagicWandTool>();
    EyeDropperToolSettings = std::make_shared<TEyeDropperTool>();
    LassoToolSettings = std::make_shared<TLassoTool>();
    bucket = TGGbucket::Make(0, 0, window.get());
    gradient = TGGgradient::Make(0, 0, window.get());
    wand = TGGmagicWand::Make(0, 0, window.get());
    dropper = TGGeyeDropper::Make(0, 0, window.get());
    lasso = TGGlasso::Make(0, 0, window.get());
    // Whatever making the groups has queued is handled here, so it cannot mix with the first click
    // of a test.
    Pump();
  }

  void TearDown() override {
    // An engine left busy by a test would make the routing drop the clicks of the tests that
    // follow.
    ActiveToolEngine = nullptr;
    BucketToolSettings = savedBucket;
    GradientToolSettings = savedGradient;
    MagicWandToolSettings = savedWand;
    EyeDropperToolSettings = savedDropper;
    LassoToolSettings = savedLasso;
    WidgetTest::TearDown();
  }

  // On the indicator: the control is wider than its text, and a radio takes
  // no click beside its text.
  void Click(const TGadgetRef& control) {
    SimulateMousePress(control.get(), 1, 6, 10);
    SimulateMouseRelease(control.get(), 1, 6, 10);
    // The control's action reaches its group through the queue, so the settings hold the new value
    // only after this.
    Pump();
  }
  // Replaces the spinner's text as a user would and commits it by leaving the field. The text is
  // emptied first, since otherwise the typed digits would join the old ones: 75 typed into a field
  // showing 40 must not be read as a four-digit number.
  void TypeAndLeave(const TSpinnerRef& s, const std::string& text) {
    s->textfield->SetText("");
    SimulateTyping(s->textfield.get(), text);
    SimulateFocusOut(s->textfield.get());
    Pump();
  }

  std::shared_ptr<TBucketTool> savedBucket;
  std::shared_ptr<TGradientTool> savedGradient;
  std::shared_ptr<TMagicWandTool> savedWand;
  std::shared_ptr<TEyeDropperTool> savedDropper;
  std::shared_ptr<TLassoTool> savedLasso;
  std::shared_ptr<TGGbucket> bucket;
  std::shared_ptr<TGGgradient> gradient;
  std::shared_ptr<TGGmagicWand> wand;
  std::shared_ptr<TGGeyeDropper> dropper;
  std::shared_ptr<TGGlasso> lasso;
};

TEST_F(FillSelectionOptions, EachRadioWritesItsFixedValue) {
  struct {
    const char* name;
    TGadgetRef radio;
    // Points into the settings object, so that one loop can check fields of different tools.
    int32_t* field;
    int32_t value;
  } const cases[] = {
      {"bucket Panel", bucket->BdetectionSource_AllGroups, &BucketToolSettings->source, 3},
      {"bucket Working layer", bucket->BdetectionSource_WorkingLayer, &BucketToolSettings->source,
       0},
      {"bucket Source layer", bucket->BdetectionSource_SourceLayer, &BucketToolSettings->source, 1},
      {"wand Panel", wand->BdetectionSource_AllGroups, &MagicWandToolSettings->source, 3},
      {"wand Working layer", wand->BdetectionSource_WorkingLayer, &MagicWandToolSettings->source,
       0},
      {"wand Source layer", wand->BdetectionSource_SourceLayer, &MagicWandToolSettings->source, 1},
      {"dropper Board", dropper->BdetectionSource_WholeBoard, &EyeDropperToolSettings->source, 4},
      {"dropper Working layer", dropper->BdetectionSource_WorkingLayer,
       &EyeDropperToolSettings->source, 0},
      {"lasso Free hand", lasso->Bmode_FreeHand, &LassoToolSettings->mode, 0},
      {"lasso Point to point", lasso->Bmode_PointToPoint, &LassoToolSettings->mode, 1},
      {"lasso Rectangle", lasso->Bmode_Rectangle, &LassoToolSettings->mode, 2},
      {"gradient Linear", gradient->Bmode_Linear, &GradientToolSettings->kind, 0},
      {"gradient Radial", gradient->Bmode_Radial, &GradientToolSettings->kind, 1},
      {"gradient Transparent", gradient->Bcolor_PrimaryToTransparent,
       &GradientToolSettings->colorsKind, 0},
      {"gradient Background", gradient->Bcolor_PrimaryToSecondary,
       &GradientToolSettings->colorsKind, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.radio);
    *c.field = -1;
    // The field was just set to -1, which no row expects, so a match afterwards can only come from
    // this click. This matters most for the rows expecting 0, which a default value could
    // otherwise satisfy.
    Click(c.radio);
    EXPECT_EQ(*c.field, c.value);
    EXPECT_EQ(c.radio->State(), 1);
  }
}

TEST_F(FillSelectionOptions, CheckBoxesToggleTheirFieldAndABusyEngineRestoresThem) {
  struct {
    const char* name;
    TGadgetRef box;
    int32_t* field;
    // The group to refresh after the field is set directly. The fixture's members own the groups,
    // so the raw pointer stays valid throughout.
    TGadgetsGroup* group;
  } const cases[] = {
      {"bucket Contiguous", bucket->Bcontigous, &BucketToolSettings->contigous, bucket.get()},
      {"bucket Anti-aliased", bucket->Bantialiasing, &BucketToolSettings->antialiasing,
       bucket.get()},
      {"wand Contiguous", wand->Bcontigous, &MagicWandToolSettings->contigous, wand.get()},
      {"wand Anti-aliased", wand->Bantialiasing, &MagicWandToolSettings->antialiasing, wand.get()},
      {"lasso Anti-aliased", lasso->Bantialiasing, &LassoToolSettings->antialiasing, lasso.get()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    *c.field = 0;
    // Setting the field does not touch the box. The refresh brings both to 0, so the first click
    // below has a known state to toggle from.
    c.group->UpdateGadgets();
    EXPECT_EQ(c.box->State(), 0);
    Click(c.box);
    EXPECT_EQ(*c.field, 1);
    // The second click tells a toggle from a handler that just stores 1.
    Click(c.box);
    EXPECT_EQ(*c.field, 0);
    // Dropped while the engine works: the box shows the model again.
    ActiveToolEngine = std::make_shared<TToolEngine>();
    // With the engine not ready, the routing drops the action and refreshes the group instead. The
    // field stays 0, and the box must not keep a check mark that the model does not have.
    ActiveToolEngine->ready = 0;
    Click(c.box);
    EXPECT_EQ(*c.field, 0);
    EXPECT_EQ(c.box->State(), 0);
    // No engine counts as ready, so the next row's clicks get through again.
    ActiveToolEngine = nullptr;
  }
}

TEST_F(FillSelectionOptions, SpinnersWriteWhatTheUserSetAndNothingElse) {
  TBucketTool& s = *BucketToolSettings;
  // A preset's tolerance of 29 hundredths.
  const std::string text = "bucket\r\ntolerance:29\r\nopacity:40\r\n";
  TMemoryStream stream(reinterpret_cast<const uint8_t*>(text.data()),
                       static_cast<int64_t>(text.size()));
  s.LoadParameters(&stream);
  // The comparison of doubles is exact, so loading must give the very value of the literal 0.29,
  // not one close to it.
  ASSERT_EQ(s.colorTolerance, 0.29);
  bucket->UpdateGadgets();
  // In doubles, 0.29 * 100 comes out just below 29, so cutting off the fraction would show 28. The
  // spinner has to round.
  EXPECT_EQ(bucket->ColorToleranceSpinner->value, 29);
  EXPECT_EQ(bucket->OpacitySpinner->value, 40);
  // Refreshing again and changing the neighbours leave it alone.
  bucket->UpdateGadgets();
  TypeAndLeave(bucket->OpacitySpinner, "75");
  TypeAndLeave(bucket->ExpandAreaInPixelsSpinner, "2");
  Click(bucket->Bcontigous);
  // Still exactly the loaded value: the events of the other controls must write only their own
  // fields.
  EXPECT_EQ(s.colorTolerance, 0.29);
  EXPECT_EQ(s.opacity, 0.75);
  EXPECT_EQ(s.expandAreaInPixels, 2);

  // A value the spinner shows rounded survives an Enter that changed nothing.
  s.colorTolerance = 0.296;
  bucket->UpdateGadgets();
  // 0.296 * 100 is 29.6, shown as 30.
  EXPECT_EQ(bucket->ColorToleranceSpinner->value, 30);
  window->Activate();
  bucket->ColorToleranceSpinner->textfield->Activate();
  ProcessToolkitEvents();
  // The Enter below is meant for a field that really has the focus, so the test stops here if the
  // window system did not give it.
  ASSERT_TRUE(bucket->ColorToleranceSpinner->textfield->HasFocus());
  owner->events.clear();
  SimulateKeyPress(bucket->ColorToleranceSpinner->textfield.get(), {SIM_KEY_RETURN, "\r"});
  Pump();
  // Writing the shown 30 back would turn 0.296 into 0.3.
  EXPECT_EQ(s.colorTolerance, 0.296);
  // A real change is written.
  TypeAndLeave(bucket->ColorToleranceSpinner, "12");
  EXPECT_EQ(s.colorTolerance, 0.12);

  // The gradient's opacity likewise.
  GradientToolSettings->opacity = 0.5;
  gradient->UpdateGadgets();
  TypeAndLeave(gradient->OpacitySpinner, "80");
  EXPECT_EQ(GradientToolSettings->opacity, 0.8);
}

TEST_F(FillSelectionOptions, ExpandNeverExceedsFive) {
  struct {
    const char* name;
    TSpinnerRef spinner;
    int32_t* field;
  } const cases[] = {
      {"bucket", bucket->ExpandAreaInPixelsSpinner, &BucketToolSettings->expandAreaInPixels},
      {"wand", wand->ExpandAreaInPixelsSpinner, &MagicWandToolSettings->expandAreaInPixels},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TypeAndLeave(c.spinner, "9");
    // The typed 9 is cut to 5 both in the spinner and in the settings, so the two cannot disagree.
    EXPECT_EQ(c.spinner->value, 5);
    EXPECT_EQ(*c.field, 5);
    SimulateSliderMove(c.spinner->slider.get(), -1);  // the stepper past its top
    Pump();
    EXPECT_EQ(*c.field, 5);
    // An ordinary value after the limit was hit shows that the field still follows the spinner.
    TypeAndLeave(c.spinner, "3");
    EXPECT_EQ(*c.field, 3);
  }
}

TEST_F(FillSelectionOptions, RefreshShowsKnownValuesAndLeavesRadiosForOthers) {
  TBucketTool& s = *BucketToolSettings;
  const TGadgetRef& panel = bucket->BdetectionSource_AllGroups;
  const TGadgetRef& working = bucket->BdetectionSource_WorkingLayer;
  const TGadgetRef& sourceLayer = bucket->BdetectionSource_SourceLayer;
  // The rows depend on their order, because an unknown source keeps the radios of the row before.
  // Source 1 checks Source layer, 2 and 4 leave it checked, and 3 then moves the mark to Panel.
  struct {
    int32_t source;
    int32_t panel, working, sourceLayer;  // the states after the refresh
  } const cases[] = {
      {0, 0, 1, 0}, {3, 1, 0, 0},
      {1, 0, 0, 1}, {2, 0, 0, 1},  // unknown: as the row before left them
      {4, 0, 0, 1}, {3, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    s.source = c.source;
    bucket->UpdateGadgets();
    EXPECT_EQ(panel->State(), c.panel);
    EXPECT_EQ(working->State(), c.working);
    EXPECT_EQ(sourceLayer->State(), c.sourceLayer);
    // A refresh only reads: an unknown source such as 2 must not be replaced by the value of the
    // radio still checked.
    EXPECT_EQ(s.source, c.source);
  }

  // A preset file naming source 2 leaves the radios and the source alone.
  s.source = 0;
  bucket->UpdateGadgets();
  const std::string text = "bucket\r\nsource:2\r\ntolerance:10\r\n";
  TMemoryStream stream(reinterpret_cast<const uint8_t*>(text.data()),
                       static_cast<int64_t>(text.size()));
  s.LoadParameters(&stream);
  bucket->UpdateGadgets();
  EXPECT_EQ(working->State(), 1);
  EXPECT_EQ(panel->State() + sourceLayer->State(), 0);
  // Shows that the file was read and the refresh took effect, so the unchanged radios above are
  // not just the result of nothing having happened.
  EXPECT_EQ(bucket->ColorToleranceSpinner->value, 10);

  // The eye dropper: 4 checks Board, 0 Working layer.
  EyeDropperToolSettings->source = 4;
  dropper->UpdateGadgets();
  EXPECT_EQ(dropper->BdetectionSource_WholeBoard->State(), 1);
  EXPECT_EQ(dropper->BdetectionSource_WorkingLayer->State(), 0);
  EyeDropperToolSettings->source = 0;
  dropper->UpdateGadgets();
  EXPECT_EQ(dropper->BdetectionSource_WholeBoard->State(), 0);
  EXPECT_EQ(dropper->BdetectionSource_WorkingLayer->State(), 1);
}

// The group holds two independent radio pairs, kind and colors. A click may uncheck only the
// partner in its own pair; if all four acted as one set, choosing Radial would clear the color
// choice.
TEST_F(FillSelectionOptions, RadialKeepsTheSecondColorPair) {
  TGradientTool& s = *GradientToolSettings;
  s.kind = TGradientTool::LINEAR;
  s.colorsKind = TGradientTool::PRIMARY_TO_SECONDARY;
  gradient->UpdateGadgets();
  EXPECT_EQ(gradient->Bmode_Linear->State(), 1);
  EXPECT_EQ(gradient->Bcolor_PrimaryToSecondary->State(), 1);
  Click(gradient->Bmode_Radial);
  EXPECT_EQ(s.kind, TGradientTool::RADIAL);
  EXPECT_EQ(s.colorsKind, TGradientTool::PRIMARY_TO_SECONDARY);
  EXPECT_EQ(gradient->Bmode_Linear->State(), 0);
  EXPECT_EQ(gradient->Bcolor_PrimaryToSecondary->State(), 1);
  EXPECT_EQ(gradient->Bcolor_PrimaryToTransparent->State(), 0);
  // And the other way round.
  Click(gradient->Bcolor_PrimaryToTransparent);
  EXPECT_EQ(s.kind, TGradientTool::RADIAL);
  EXPECT_EQ(gradient->Bmode_Radial->State(), 1);
}

TEST_F(FillSelectionOptions, GroupsTakeTheHeightOfTheirRows) {
  for (TGadgetsGroup* group : std::initializer_list<TGadgetsGroup*>{
           bucket.get(), gradient.get(), wand.get(), dropper.get(), lasso.get()}) {
    ASSERT_TRUE(group->Group);
    EXPECT_GT(group->h, 20);
    EXPECT_LT(group->h, 500);
    // The bounds above only catch an empty or runaway layout; this one ties the group's stored
    // height to that of its actual panel.
    EXPECT_EQ(group->h, group->Group->Height());
  }
}

}  // namespace
