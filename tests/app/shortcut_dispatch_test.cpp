// The shortcut dispatch through the logic step: keys and the pointer set as
// the event loop sets them, one step, then the events the presses emitted.
#include "app/application/shortcut_dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/files/board_activation.h"
#include "app/loop/main_event_loop.h"
#include "app/windows/windows_manager.h"
#include "app_test_setup.h"
#include "brushes/other_tool_settings.h"
#include "brushes/tool_settings.h"
#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/layer_mask.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/selection.h"
#include "document/view_state.h"
#include "foundation/input_state.h"
#include "panels/dialogs/board_setup.h"
#include "panels/elements/elements_window.h"
#include "platform/gui_test_driver.h"
#include "platform/pixmap.h"
#include "tools/bitmap_transform_engine.h"
#include "tools/brush_engine.h"
#include "tools/bucket_engine.h"
#include "tools/eye_dropper_engine.h"
#include "tools/gradient_engine.h"
#include "tools/lasso_engine.h"
#include "tools/magic_wand_engine.h"
#include "vector/engines/modify_splines_engine.h"
#include "vector/poses/pose_presets.h"
#include "vector/poses/poses_group.h"
#include "widgets/base/interface_images.h"
#include "widgets/base/shortcut_table.h"
#include "widgets/color/brush_size_selector.h"
#include "widgets/toolboxes/bitmap_layer_toolbox.h"
#include "widgets/toolboxes/element_toolboxes.h"

namespace {

// Drives keyboard shortcuts through whole logic steps and checks the tool, engine, toolbox button
// and settings they leave behind. The tests write key and mouse state, run one step, then pump the
// events that step emitted, since a shortcut may act by pressing a gadget whose action arrives as
// an event. The fixture gives a test a fresh board with the brush chosen. Tools, engines,
// toolboxes and FakeNow are global and outlive a test, so the time-gated tests first move the
// clock on and the tests that swap gadgets put them back.
constexpr int32_t LeftAlt = 164, LeftCtrl = 162;

class ShortcutDispatchTest : public AppTest {
 protected:
  std::shared_ptr<TBitmapLayer> bitmapLayer;

  // A fatal assertion inside NewBoard leaves only that helper, so HasFatalFailure has to be asked
  // before the active layer is used. The brush is chosen by its key, which gives the tests a known
  // tool and engine to start from.
  void SetUp() override {
    AppTest::SetUp();
    if (ActiveBoard) CloseActiveBoard();
    NewBoard();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ActiveBitmapLayer);
    bitmapLayer = ActiveBitmapLayer;
    // A held Alt or Ctrl outlives a flush of the keys, as the window
    // system reports it still held.
    SetKeyboardModifiersQuery([] {
      return (KeyDownFlags[LeftAlt] ? MODIFIER_ALT : 0) |
             (KeyDownFlags[LeftCtrl] ? MODIFIER_CONTROL : 0);
    });
    Choose(SelectBrushShortcut);
    ASSERT_EQ(ActiveTool, CurrentBrushTool);
    // The brush brings the Presets window.
    SettleWindowActivations();
  }
  // The order matters: flags and button are cleared first, then a logic step lets the dispatch see
  // the release and end a borrowed eye dropper or a parameter drag. The modifiers query and the
  // board are still in place for that step.
  void TearDown() override {
    KeyDownFlags.fill(0);
    Mouse.b1 = 0;
    RunLogicStep();  // what the released keys end
    SetKeyboardModifiersQuery({});
    // The engine outlives the test, so a pixmap left here would keep a transform pending for
    // whatever runs next.
    if (BitmapTransformEngine) BitmapTransformEngine->PixmapIN = nullptr;
    AppTest::TearDown();
  }

  // A hit of the shortcut's key (with Ctrl when its rule asks for it), one
  // logic step, and what the step's presses emitted.
  static void Hit(int32_t key, bool ctrl = false) {
    // Ctrl goes down before the key and stays down through the logic step, because a shortcut's
    // Ctrl rule is judged when the step asks for the hit, not when the key was pressed.
    if (ctrl) InputKeyDown(LeftCtrl);
    InputKeyDown(key);
    // The key is already up when the step runs. The press survives as a count in KeyHitCounts,
    // which is what the dispatch consumes.
    InputKeyUp(key);
    RunLogicStep();
    if (ctrl) InputKeyUp(LeftCtrl);
    Pump();
  }
  // Reads the key code from the table at the time of the call and presses it without Ctrl, so it
  // suits shortcuts whose rule does not ask for Ctrl; the others go through Hit with true.
  static void Choose(const TShortCutRef& shortcut) { Hit(shortcut->keyCode); }
  // Sets x and the button but leaves Mouse.yP as it was, so a test that depends on y sets it
  // beforehand. Consecutive calls with the button down form a drag: the first is the press, and
  // later ones move by the difference in x.
  static void Step(double x, bool down) {
    Mouse.xP = static_cast<float>(x);
    Mouse.b1 = down ? 1 : 0;
    RunLogicStep();
    Pump();
  }
  static std::shared_ptr<TBitmapLayer> NewSplinesLayer() {
    auto layer = ActiveLayersGroup->AddNewSplinesLayer(0);
    ChangeSelectedElementB(layer.get());
    return layer;
  }
};

TEST_F(ShortcutDispatchTest, ToolKeysPressTheBitmapToolboxButtons) {
  struct Case {
    const TShortCutRef& shortcut;
    std::shared_ptr<TTool> tool;
    std::shared_ptr<TToolEngine> engine;
    // A pointer to member names the button in the table, and it is resolved on the live toolbox
    // when the check runs.
    TGadgetRef TGGbitmapLayer::*button;
    std::string operation;  // of the transform tool; "" for others
  };
  // The eraser comes first because the brush is already active after SetUp, and a dead key would
  // then be noticed. The three transform rows share tool, engine and button, so only the operation
  // tells them apart. Brush comes last so that BrushEngine is the active engine for the check of
  // its working layer.
  const std::vector<Case> cases = {
      {SelectEraserShortcut, CurrentEraserTool, BrushEngine, &TGGbitmapLayer::IBeraser, ""},
      {SelectBucketShortcut, BucketToolSettings, BucketEngine, &TGGbitmapLayer::IBbucket, ""},
      {SelectGradientShortcut, GradientToolSettings, GradientEngine, &TGGbitmapLayer::IBgradient,
       ""},
      {SelectEyedropperShortcut, EyeDropperToolSettings, EyeDropperEngine,
       &TGGbitmapLayer::IBeyeDropper, ""},
      {SelectLassoShortcut, LassoToolSettings, LassoEngine, &TGGbitmapLayer::IBlasso, ""},
      {SelectMagicWandShortcut, MagicWandToolSettings, MagicWandEngine,
       &TGGbitmapLayer::IBmagicWand, ""},
      {ScaleShortcut, BitmapTransformToolSettings, BitmapTransformEngine,
       &TGGbitmapLayer::IBtransform, "scale"},
      {ShearXShortcut, BitmapTransformToolSettings, BitmapTransformEngine,
       &TGGbitmapLayer::IBtransform, "shearX"},
      {TranslateShortcut, BitmapTransformToolSettings, BitmapTransformEngine,
       &TGGbitmapLayer::IBtransform, "translate"},
      {SelectBrushShortcut, CurrentBrushTool, BrushEngine, &TGGbitmapLayer::IBbrush, ""},
  };
  // TransformMode belongs to the panel's row, which answers to some of the same keys. It is kept
  // here to show that pressing them on a bitmap layer leaves it alone.
  const std::string mode = TransformMode;
  for (const Case& c : cases) {
    Choose(c.shortcut);
    EXPECT_EQ(ActiveTool, c.tool) << c.shortcut->nameID;
    EXPECT_EQ(ActiveToolEngine, c.engine) << c.shortcut->nameID;
    EXPECT_EQ(GGbitmapLayer->IBactiveTool, GGbitmapLayer.get()->*c.button) << c.shortcut->nameID;
    if (!c.operation.empty()) {
      EXPECT_EQ(BitmapTransformToolSettings->operation, c.operation) << c.shortcut->nameID;
    }
  }
  // The engine works on the selected layer; the panel's transform is not
  // touched, and the Pointer key does nothing here.
  EXPECT_EQ(BrushEngine->WorkingLayer, bitmapLayer);
  Choose(PointerShortcut);
  EXPECT_EQ(TransformMode, mode);
  // Translate was the last transform key in the table, so its operation must still stand after the
  // Pointer key.
  EXPECT_EQ(BitmapTransformToolSettings->operation, "translate");
}

TEST_F(ShortcutDispatchTest, TransformKeysPressThePanelRowAlsoWithNothingSelected) {
  struct Case {
    bool panelSelected;
    const TShortCutRef& shortcut;
    std::string mode;
  };
  // Apart from the shear row, a row expects another mode than the row before it, so a key that did
  // nothing would fail. The shear row expects the "pointer" left by its predecessor.
  const std::vector<Case> cases = {
      {false, RotateShortcut, "rotate"},  {false, PointerShortcut, "pointer"},
      {true, ScaleShortcut, "scale"},     {true, TranslateShortcut, "translate"},
      {true, PointerShortcut, "pointer"}, {true, ShearXShortcut, "pointer"},  // no shear
      {true, RotateShortcut, "rotate"},
  };
  for (const Case& c : cases) {
    ChangeSelectedElementB(c.panelSelected ? ActivePanel.get() : nullptr);
    Choose(c.shortcut);
    EXPECT_EQ(TransformMode, c.mode) << c.shortcut->nameID << " " << c.panelSelected;
    // ModeOf turns the highlighted button back into a mode name, so this catches a row whose
    // highlight has drifted from TransformMode.
    EXPECT_EQ(
        GGpicturePanel->TransformTools->ModeOf(GGpicturePanel->TransformTools->IBtoolActive.get()),
        c.mode);
  }
}

TEST_F(ShortcutDispatchTest, APoseTakesItsRowsModesAndThePoseModeFollows) {
  auto* panel = dynamic_cast<TPicturePanel*>(ActivePanel.get());
  ASSERT_TRUE(panel);
  auto group = std::dynamic_pointer_cast<TPosesGroup>(panel->AddPosesGroup(0));
  ASSERT_TRUE(group);
  // AddPose is reached only with a current preset; an installation without presets skips the test
  // instead of failing it.
  if (!CurrentPosePreset) GTEST_SKIP() << "no pose preset installed";
  group->AddPose(0);
  ASSERT_TRUE(ActivePose);
  ChangeSelectedElementB(ActivePose.get());
  struct Case {
    const TShortCutRef& shortcut;
    std::string mode;
  };
  // ShearY expects the mode set just before it, as a pose has no shear either. Scale stands last
  // because the drag below relies on it.
  for (const Case& c : {Case{RotateShortcut, "rotate"}, Case{PointerShortcut, "pointer"},
                        Case{ShearYShortcut, "pointer"}, Case{ScaleShortcut, "scale"}}) {
    Choose(c.shortcut);
    EXPECT_EQ(TransformMode, c.mode) << c.shortcut->nameID;
    EXPECT_EQ(GGpose->TransformTools->ModeOf(GGpose->TransformTools->IBtoolActive.get()), c.mode);
  }
  // A scale drag of the pose, as the row chose it.
  Mouse.yP = 0;
  // The press at 100 starts the operation, the move to 120 continues it, and the release at 120
  // must bring ModeOperation back to 0.
  Step(100, true);
  EXPECT_EQ(ModeOperation, 3);
  Step(120, true);
  Step(120, false);
  EXPECT_EQ(ModeOperation, 0);
}

TEST_F(ShortcutDispatchTest, ZoomKeysActOncePerHundredMillisecondsWithTheMenu) {
  const int32_t zoom = ActiveBoard->zoom;
  // Moves the clock well past the limit, so a zoom made earlier cannot block the first press.
  FakeNow += 1000;
  Choose(ZoomOutShortcut);
  EXPECT_LT(ActiveBoard->zoom, zoom);
  const int32_t out = ActiveBoard->zoom;
  // A second press 50 ms later is consumed, so is the menu's hot key.
  FakeNow += 50;
  Choose(ZoomInShortcut);
  DispatchEvent(TEvent::Make(EVENT_MENU_ACTION, nullptr, 701));
  EXPECT_EQ(ActiveBoard->zoom, out);
  // A count of 0 means the refused press was used up; left pending, it would zoom later, once the
  // limit had passed.
  EXPECT_EQ(KeyHitCounts[ZoomInShortcut->keyCode], 0);
  // Now 101 ms have passed since the zoom out, but just 51 since the refused press. The zoom in
  // must work, so a refused press does not start the wait again.
  FakeNow += 51;
  Choose(ZoomInShortcut);
  EXPECT_GT(ActiveBoard->zoom, out);
}

TEST_F(ShortcutDispatchTest, TheSelectionLineToggleWaitsTwoHundredMillisecondsOnlyOnBitmaps) {
  const int32_t key = ShowSelectionToggleShortcut->keyCode;
  FakeNow += 1000;
  const int32_t shown = ShowSelectionLine;
  Hit(key, true);
  EXPECT_EQ(ShowSelectionLine, 1 - shown);
  // The toggle at 0 ms counts, the one at 150 is refused, and the one at 201 counts again,
  // measured from the first toggle and not from the refused press.
  FakeNow += 150;
  Hit(key, true);
  EXPECT_EQ(ShowSelectionLine, 1 - shown);
  FakeNow += 51;
  Hit(key, true);
  EXPECT_EQ(ShowSelectionLine, shown);
  // On a splines layer two hits with no clock advance between them both toggle, which brings the
  // line back to its first state.
  NewSplinesLayer();
  Hit(key, true);
  EXPECT_EQ(ShowSelectionLine, 1 - shown);
  Hit(key, true);
  EXPECT_EQ(ShowSelectionLine, shown);
}

TEST_F(ShortcutDispatchTest, APendingBitmapTransformHoldsTheLayerCommandsNotTheTools) {
  // A pixmap in PixmapIN is what makes the transform pending; its content plays no part here.
  BitmapTransformEngine->PixmapIN = TPixmap::Create(8, 8, PF_RGBA8888);
  const int32_t shown = ShowSelectionLine;
  // Takes the toggle's time limit out of play, so an unchanged selection line can only be due to
  // the pending transform.
  FakeNow += 1000;
  for (int32_t key : {'H', 'G', 'E', 'C', 'X', 'V', 'B'}) {
    InputKeyDown(LeftCtrl);
    InputKeyDown(key);
    InputKeyUp(key);
    // Runs the dispatch alone instead of a whole logic step, so the hit count can be read straight
    // afterwards. A count of 1 means that no shortcut took the key.
    App->Logic_ShortCuts();
    EXPECT_EQ(KeyHitCounts[key], 1) << static_cast<char>(key);  // still pending
    // Drops the untaken hit, which could otherwise fire in a later round or at the eraser key
    // below.
    ClearKeyHitsBuffered();
    InputKeyUp(LeftCtrl);
  }
  EXPECT_EQ(ShowSelectionLine, shown);
  Choose(SelectEraserShortcut);
  EXPECT_EQ(ActiveTool, CurrentEraserTool);
}

TEST_F(ShortcutDispatchTest, LeftAltLendsTheEyeDropperUntilReleased) {
  struct Case {
    const TShortCutRef& tool;  // chosen first
    bool lends;
  };
  // Brush and bucket lend their place. The eye dropper has nothing to borrow when it is chosen
  // already, and the lasso keeps its place.
  for (const Case& c : {Case{SelectBrushShortcut, true}, Case{SelectBucketShortcut, true},
                        Case{SelectEyedropperShortcut, false}, Case{SelectLassoShortcut, false}}) {
    Choose(c.tool);
    const std::shared_ptr<TTool> tool = ActiveTool;
    const std::shared_ptr<TToolEngine> engine = ActiveToolEngine;
    InputKeyDown(LeftAlt);
    Step(0, false);
    EXPECT_EQ(App->eyedropperViaShortcut, c.lends ? 1 : 0) << c.tool->nameID;
    EXPECT_EQ(ActiveTool, c.lends ? EyeDropperToolSettings : tool) << c.tool->nameID;
    EXPECT_EQ(ActiveToolEngine, c.lends ? EyeDropperEngine : engine) << c.tool->nameID;
    // A second step with Alt held must not borrow again. The checks after the release show that
    // the remembered tool and engine were not overwritten in the meantime.
    Step(0, false);  // still held
    EXPECT_EQ(ActiveToolEngine, c.lends ? EyeDropperEngine : engine);
    InputKeyUp(LeftAlt);
    Step(0, false);
    EXPECT_EQ(App->eyedropperViaShortcut, 0);
    EXPECT_EQ(ActiveTool, tool) << c.tool->nameID;
    EXPECT_EQ(ActiveToolEngine, engine) << c.tool->nameID;
  }
}

TEST_F(ShortcutDispatchTest, TheEyeDropperGivesBackTheSlotItBorrowedWhateverIsSelected) {
  const std::shared_ptr<TToolEngine> splinesEngine = ActiveSplinesEngine;
  ASSERT_EQ(splinesEngine, ModifySplinesEngine);
  auto splines = NewSplinesLayer();
  ChangeSelectedElementB(bitmapLayer.get());
  struct Case {
    // Alt goes down on one layer kind and up on the other, in both directions, since bitmap and
    // splines layers keep their engines in separate slots.
    bool fromBitmap;  // where Alt is pressed; released on the other layer
  };
  for (const Case& c : {Case{true}, Case{false}}) {
    ChangeSelectedElementB(c.fromBitmap ? static_cast<TLayerElement*>(bitmapLayer.get())
                                        : splines.get());
    InputKeyDown(LeftAlt);
    Step(0, false);
    ASSERT_EQ(App->eyedropperViaShortcut, 1);
    EXPECT_EQ(EyedropperBorrowedSlot,
              c.fromBitmap ? EYEDROPPER_SLOT_BITMAP : EYEDROPPER_SLOT_SPLINES);
    EXPECT_EQ(c.fromBitmap ? ActiveToolEngine : ActiveSplinesEngine, EyeDropperEngine);
    ChangeSelectedElementB(c.fromBitmap ? static_cast<TLayerElement*>(splines.get())
                                        : bitmapLayer.get());
    // Changing the layer does not end the loan; it lasts until Alt is released.
    Step(0, false);
    EXPECT_EQ(App->eyedropperViaShortcut, 1);
    InputKeyUp(LeftAlt);
    Step(0, false);
    EXPECT_EQ(App->eyedropperViaShortcut, 0);
    // Both slots are checked: giving the engine back by the current selection would leave the eye
    // dropper in the borrowed slot and overwrite the other one.
    EXPECT_EQ(ActiveTool, CurrentBrushTool) << c.fromBitmap;
    EXPECT_EQ(ActiveToolEngine, BrushEngine) << c.fromBitmap;
    EXPECT_EQ(ActiveSplinesEngine, splinesEngine) << c.fromBitmap;
  }
}

TEST_F(ShortcutDispatchTest, ParameterKeysDragOpacityRotationAndSize) {
  TSuperBrushTool& brush = *CurrentBrushTool;
  // The first x only sets where the drag starts. The button is released while the key is still
  // down, then the key, and a last step lets the dispatch end the shortcut.
  auto drag = [](int32_t key, const std::vector<double>& xs) {
    InputKeyDown(key);
    for (double x : xs) Step(x, true);
    Step(xs.back(), false);
    InputKeyUp(key);
    Step(xs.back(), false);
  };
  // A pixel is worth 0.01 of opacity: 50 pixels take 0.4 to 0.9. The same drag again would give
  // 1.4 and is held at 1.
  brush.opacityDefault = 0.4;
  drag('O', {100, 150});
  EXPECT_NEAR(brush.opacityDefault, 0.9, 1e-9);
  // The brush options show the new opacity.
  EXPECT_EQ(GGbitmapLayer->GGbrush->OpacitySpinner->value, 90);
  drag('O', {100, 150});
  EXPECT_DOUBLE_EQ(brush.opacityDefault, 1);
  EXPECT_EQ(App->shortcutActive, 0);

  // A pixel to the right takes off ten degrees. 36 pixels make a full turn, 30 - 360 = -330, which
  // wraps to 30; 4 pixels give -10, which wraps to 350.
  brush.angle = 30;
  drag('R', {100, 136});
  EXPECT_NEAR(brush.angle, 30, 1e-9);
  drag('R', {100, 104});  // below zero wraps around
  EXPECT_NEAR(brush.angle, 350, 1e-9);

  // Size follows the pointer pixel by pixel: 10 goes to 17 at x = 107, then to 7 at x = 97. The
  // next drag would take off 100 and stops at the smallest size, 1.
  brush.sizeDefault = 10;
  drag('S', {100, 107, 97});
  EXPECT_EQ(brush.sizeDefault, 7);
  drag('S', {100, 0});
  EXPECT_EQ(brush.sizeDefault, 1);
  // No painting while a parameter key holds the button.
  EXPECT_EQ(BrushEngine->state, TBrushEngine::IDLE);

  // Left Alt first seen held snaps a size step to a multiple of five.
  struct Case {
    int32_t size, dx, expected;
  };
  // The step is applied first and then carried on to a multiple of five in its direction: 12 + 1
  // gives 15, 15 - 1 gives 10, 13 - 2 gives 10. From 1 downwards the lower limit of 1 wins over
  // the multiple.
  for (const Case& c : {Case{12, 1, 15}, Case{15, -1, 10}, Case{1, -1, 1}, Case{13, -2, 10}}) {
    brush.sizeDefault = c.size;
    InputKeyDown('S');
    Step(100, true);
    // Alt goes down between two steps, so the step that moves the pointer is also the first to see
    // it held.
    InputKeyDown(LeftAlt);
    Step(100 + c.dx, true);
    EXPECT_EQ(brush.sizeDefault, c.expected) << c.size << " " << c.dx;
    // The eye dropper took the tool in that step: the size rests.
    Step(100 + 3 * c.dx, true);
    EXPECT_EQ(brush.sizeDefault, c.expected);
    Step(100, false);
    InputKeyUp(LeftAlt);
    InputKeyUp('S');
    Step(100, false);
    // The next round needs the brush back from the eye dropper, so a failure here stops the test.
    ASSERT_EQ(ActiveTool, CurrentBrushTool);
  }
}

// The sources of the gadget actions emitted, in order, since the test
// began counting (a new gadget may take a freed one's address).
std::vector<const TObject*> Presses;

// Runs as a hook on emitted events and hands the event back unchanged. The recorded pointers are
// only compared with gadget addresses, never followed, so a source freed later does no harm.
TEventRef CountPress(const TEventRef& event, TObject*) {
  if (event && event->id == EVENT_GADGET_ACTION) Presses.push_back(event->source.get());
  return event;
}

TEST_F(ShortcutDispatchTest, BracketsStepTheSizeAtOnceThenEveryStepAfterASecond) {
  const std::shared_ptr<TBrushSizeSelector> original = GGbitmapLayer->GGbrush->BrushSizeSelector;
  std::shared_ptr<TBrushSizeSelector> selector =
      TBrushSizeSelector::Make(0, 80, GGbitmapLayer->Group.get(), IconsTools[0], IconsTools[0],
                               IconsTools[0], IconsTools[0], 500, nullptr);
  GGbitmapLayer->GGbrush->BrushSizeSelector = selector;
  Presses.clear();
  AddEmitEventHook(CountPress, nullptr, 100);
  auto presses = [&](const std::shared_ptr<TImageButton>& arrow) {
    int32_t count = 0;
    for (const TObject* source : Presses) count += source == arrow.get() ? 1 : 0;
    return count;
  };
  FakeNow += 1000;
  InputKeyDown(221);
  struct Case {
    int64_t after;  // ms since the key was first seen held
    int32_t pressed;
  };
  const int64_t start = FakeNow;
  // The first step with the key held presses once. Nothing more happens up to and including 1000
  // ms; from 1001 on, a step presses again, so 1001 and 1017 add one each.
  for (const Case& c : {Case{0, 1}, Case{500, 1}, Case{1000, 1}, Case{1001, 2}, Case{1017, 3}}) {
    FakeNow = start + c.after;
    Step(0, false);
    EXPECT_EQ(presses(selector->IBrightA), c.pressed) << c.after;
  }
  InputKeyUp(221);
  Step(0, false);
  // The hold timer is back at 0, so the next bracket key starts with its own immediate press and
  // its own second of waiting.
  EXPECT_EQ(App->timeShortcut, 0);
  InputKeyDown(219);
  Step(0, false);
  Step(0, false);
  InputKeyUp(219);
  EXPECT_EQ(presses(selector->IBleftA), 1);
  // The arrow keys step by one and five.
  for (auto [shortcut, arrow] : {std::pair{BrushSizeUp1Shortcut, selector->IBrightA},
                                 {BrushSizeDown5Shortcut, selector->IBleftB},
                                 {BrushSizeUp5Shortcut, selector->IBrightB}}) {
    // Counts are compared with the value before the key, because the brackets have already pressed
    // some of these arrows.
    const int32_t before = presses(arrow);
    Choose(shortcut);
    EXPECT_EQ(presses(arrow), before + 1) << shortcut->nameID;
  }
  // The hook goes first, then the toolbox gets its own selector back, and only then is the
  // temporary one freed, so the toolbox does not point at a freed gadget.
  RemoveEmitEventHook(CountPress, nullptr);
  GGbitmapLayer->GGbrush->BrushSizeSelector = original;
  selector->Free();
}

TEST_F(ShortcutDispatchTest, TheQuickWandSelectsAndCopyPressesForTheMaskOwnersPanel) {
  // The Elements window's copy button, as the tree panel will make it.
  const TGadgetRef copy = CreateButton("Copy", 0, 0, 24, 24, GGtreeView->Group.get());
  GGtreeView->BCopyElement = copy;
  Presses.clear();
  AddEmitEventHook(CountPress, nullptr, 100);
  auto copies = [&] {
    int32_t count = 0;
    for (const TObject* source : Presses) count += source == copy.get() ? 1 : 0;
    return count;
  };
  const int32_t key = CopyBitmapAreaAsLayerShortcut->keyCode;
  // Rests the pointer in the middle of the canvas with the button up, so the quick wand is pressed
  // over the board.
  Mouse.yP = static_cast<float>(Canvas->Height() / 2);
  Step(Canvas->Width() / 2, false);
  if (Selection) Selection->Reset();
  Hit(key, true);  // nothing selected: no press
  EXPECT_EQ(copies(), 0);
  Choose(QuickWandShortcut);
  ASSERT_TRUE(Selection);
  EXPECT_FALSE(Selection->Tiles.empty());
  EXPECT_EQ(Selection->GetPanel(), ActivePanel.get());
  Hit(key, true);
  EXPECT_EQ(copies(), 1);
  bitmapLayer->AddMaskLayer(0);
  ASSERT_TRUE(bitmapLayer->Mask);
  // With the mask selected instead of its layer, the copy key must still find the selection on the
  // owner's panel and press.
  ChangeSelectedElementB(bitmapLayer->Mask.get());
  ASSERT_EQ(SelectedElement.get(), ActiveMask.get());
  Hit(key, true);
  EXPECT_EQ(copies(), 2);
  // A selection on no panel of the layer's: no press.
  Selection->Reset();
  Hit(key, true);
  EXPECT_EQ(copies(), 2);
  RemoveEmitEventHook(CountPress, nullptr);
  // The window lets go of the button before it is freed.
  GGtreeView->BCopyElement = nullptr;
  copy->Free();
}

}  // namespace

namespace {

// Ctrl+G presses the clipping button of the selected layer's parameters:
// the layer clips onto the one below, and again it does not.
TEST_F(ShortcutDispatchTest, CtrlGClipsTheSelectedLayerOntoTheOneBelow) {
  for (const bool splines : {false, true}) {
    SCOPED_TRACE(splines ? "splines layer" : "bitmap layer");
    auto layer = splines ? ActiveLayersGroup->AddNewSplinesLayer(0)
                         : ActiveLayersGroup->AddNewBitmapLayer(0);
    ChangeSelectedElementB(layer.get());
    // The key works by pressing a button in the parameters of the selected layer, so the window
    // has to show the new layer first.
    GGtreeView->UpdateGadgets();
    ASSERT_NE(ActiveLayersGroup->Layers->front(), layer);  // a layer lies below
    // Keeps the two presses a second apart, so the second is not taken for a repeat that comes too
    // soon.
    FakeNow += 1000;
    Hit('G', true);
    EXPECT_EQ(layer->clippedTransparency, 1);
    EXPECT_TRUE(layer->ClippingLayer.lock());
    FakeNow += 1000;
    Hit('G', true);
    EXPECT_EQ(layer->clippedTransparency, 0);
  }
}

}  // namespace
