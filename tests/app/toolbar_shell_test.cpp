// The toolbar in the built application: the View menu and the toolbar's
// toggles in step both ways, the X key swapping the painting colours by the
// layer's kind, the function keys and Escape that have no toggle to press,
// and quitting while a mask's black and transparent stand in for the user's
// colours.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/files/board_activation.h"
#include "app/settings/user_configuration.h"
#include "app/startup/quit_application.h"
#include "app/windows/gui_menus.h"
#include "app_test_setup.h"
#include "brushes/painting_colors.h"
#include "brushes/tool_settings.h"
#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/board.h"
#include "document/layer_mask.h"
#include "document/layers_group.h"
#include "document/picture_panel.h"
#include "document/records/undo_manager.h"
#include "foundation/input_state.h"
#include "platform/menus.h"
#include "tools/direction_constraints.h"
#include "tools/super_ruler.h"
#include "tools/tool_engine.h"
#include "widgets/base/commands.h"
#include "widgets/base/shortcut_table.h"
#include "widgets/controls/image_button.h"
#include "widgets/toolbar/colors_window.h"
#include "widgets/toolbar/toolbar.h"

namespace {

// Drives the toolbar, the View menu and the keyboard of the built application with simulated
// input, then compares the globals they change with what the gadgets show. The fixture starts each
// test on a new board with the brush tool, its colour layer selected and two known painting
// colours, and puts the shared colours back afterwards. Tests act through Select, Press and Hit,
// which pump the events before a check reads the result. Look turns a button into its state
// number, or -1 for a gadget that is null or no image button.
int32_t Look(const TGadgetRef& gadget) {
  auto button = std::dynamic_pointer_cast<TImageButton>(gadget);
  return button ? button->state : -1;
}

class ToolbarShell : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // A board left open by an earlier test is closed, so that the layer picked up below belongs to
    // the new one.
    if (ActiveBoard) CloseActiveBoard();
    NewBoard();
    // A failed ASSERT returns only from the function it stands in, so a fatal failure inside a
    // helper has to be asked for here.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ActiveBitmapLayer);
    layer = ActiveBitmapLayer;
    RunCommand("toolbox.bitmap.brush");
    Select(layer.get());
    // The global and the fixture share one TColor object: primary->RGBA gives what that object
    // holds at the time, not a copy taken now.
    primary = PrimaryColor = std::make_shared<TColor>(TColor::Create(30, 60, 90, 1.0f));
    secondary = SecondaryColor = std::make_shared<TColor>(TColor::Create(200, 150, 100, 1.0f));
  }
  void TearDown() override {
    // A key still down after a failed test would otherwise reach the next one.
    KeyDownFlags.fill(0);
    RunLogicStep();
    // The layer is selected before the colours are restored: leaving a mask brings back the user's
    // colours, which would overwrite the saved ones if it came later.
    if (layer) Select(layer.get());
    PrimaryColor = saved.primary;
    SecondaryColor = saved.secondary;
    AppTest::TearDown();
  }
  // What a row click of the Elements window does.
  static void Select(TLayerElement* element) {
    ChangeSelectedElementB(element);
    GGToolbar->UpdateGadgets();
    RunLogicStep();
    Pump();
  }
  // A null button fails the test but returns from Press alone; the calling test goes on.
  static void Press(const TGadgetRef& button) {
    ASSERT_TRUE(button);
    SimulateMousePress(button.get(), 1, 4, 4);
    SimulateMouseRelease(button.get(), 1, 4, 4);
    Pump();
  }
  // Press and release both arrive before the one logic step, so a tap shorter than a step has to
  // count.
  static void Hit(int32_t key) {
    InputKeyDown(key);
    InputKeyUp(key);
    RunLogicStep();
    Pump();
  }

  // The initialisers run when googletest constructs the fixture, before SetUp, so they hold the
  // colours from before this test replaced them.
  struct TSaved {
    TColorRef primary = PrimaryColor, secondary = SecondaryColor;
  } saved;
  std::shared_ptr<TBitmapLayer> layer;
  TColorRef primary, secondary;
};

TEST_F(ToolbarShell, ViewMenuAndToolbarTogglesStayInStep) {
  using V = TGGUview;
  // Pointers to members name the gadgets without fetching them; the loop looks them up after Init
  // and UpdateGadgets have run.
  struct Case {
    TGadgetRef TGuiMenus::*item;
    TGadgetRef V::*button;
    int32_t* flag;
  };
  const Case cases[] = {
      {&TGuiMenus::MflipHorizontally, &V::IBflipHorizontally, &ViewFlippedHorizontally},
      {&TGuiMenus::MflipVertically, &V::IBflipVertically, &ViewFlippedVertically},
      {&TGuiMenus::MshowBoardAreasFrames, &V::IBshowBoardAreasFrames, &ShowBoardAreasFrames},
      {&TGuiMenus::MshowBoardGuidesForPanels, &V::IBshowBoardGuidesForPanels,
       &ShowBoardGuidesForPanels},
      {&TGuiMenus::MshowPanelsGuides, &V::IBshowPanelsGuides, &ShowPanelsGuides},
      {&TGuiMenus::MshowPanelsOuterFrame, &V::IBshowPanelsOuterFrame, &ShowPanelsOuterFrame},
      {&TGuiMenus::MshowGrid, &V::IBshowGrid, &ShowGrid},
  };
  // Turning a view option on or off is no edit: the undo counter must end where it started.
  const int32_t undoId = NextUndoStateId;
  // Other tests set the flags by hand: the start-up's ticks and looks first.
  GuiMenus->Init();
  GGToolbar->UpdateGadgets();
  for (const Case& c : cases) {
    const TGadgetRef& item = (*GuiMenus).*c.item;
    const TGadgetRef& button = (*GGToolbar->GGview).*c.button;
    SCOPED_TRACE(item->Text());
    const int32_t before = *c.flag;
    // Checks the flag, the menu's tick and the button's look together. With a flag that starts at
    // 0 the sequence is menu to 1, button to 0, button to 1, menu to 0, so each control also has
    // to undo what the other did.
    auto inStep = [&](int32_t flag) {
      EXPECT_EQ(*c.flag, flag);
      EXPECT_EQ(MenuChecked(item.get()), flag == 1);
      EXPECT_EQ(Look(button), flag == 1 ? TImageButton::ACTIVE : TImageButton::NORMAL);
    };
    inStep(before);
    DispatchEvent(TEvent::Make(EVENT_MENU_ACTION, item, MenuTag(item.get())));
    Pump();
    inStep(1 - before);
    Press(button);
    inStep(before);
    Press(button);
    inStep(1 - before);
    DispatchEvent(TEvent::Make(EVENT_MENU_ACTION, item, MenuTag(item.get())));
    Pump();
    inStep(before);
  }
  // The flips have been turned on and off again by now, so a factor that missed a toggle would
  // show here.
  EXPECT_EQ(ViewMirrorFactorX, ViewFlippedHorizontally == 1 ? -1.0f : 1.0f);
  EXPECT_EQ(ViewMirrorFactorY, ViewFlippedVertically == 1 ? -1.0f : 1.0f);
  EXPECT_EQ(NextUndoStateId, undoId);
}

TEST_F(ToolbarShell, RotateNinetyShowsOnTheSliderFolded) {
  const TGadgetRef& slider = GGToolbar->GGview->SRotate;
  // The slider counts in tens of degrees and folds a turn past half way: -270 is the same as 90
  // and shows as 9. The test needs the rotation to start at 0.
  const int32_t expected[] = {-9, -18, 9, 0};  // -90, -180, -270, then back to 0
  for (int32_t value : expected) {
    // No menu item comes with the event, so the tag alone has to pick the action.
    DispatchEvent(TEvent::Make(EVENT_MENU_ACTION, nullptr, 705));
    Pump();
    EXPECT_EQ(slider->Value(), value) << ViewRotation;
  }
  EXPECT_EQ(ViewRotation, 0);
}

TEST_F(ToolbarShell, TheSwapKeySwapsThePaintingColoursOnEveryLayerKind) {
  auto splines = ActiveLayersGroup->AddNewSplinesLayer(0);
  ASSERT_EQ(layer->AddMaskLayer(0), 0);
  ASSERT_TRUE(layer->Mask);
  // Taken from the shortcut itself, so the test follows the key if it is reassigned.
  const int32_t key = SwapColorsShortcut->keyCode;
  struct Case {
    const char* name;
    TLayerElement* element;
    // Plain numbers copied before the first swap, so the expected values cannot change along with
    // the TColor objects.
    int32_t primary, secondary;  // before the swap
  };
  const int32_t black = TColor::Create(0, 0, 0, 1.0f).RGBA;
  const int32_t transparent = TColor::Create(0, 0, 0, 0.0f).RGBA;
  // The splines layer comes after the mask, so its row also proves that leaving the mask gave the
  // user's colours back.
  const Case cases[] = {
      {"colour layer", layer.get(), primary->RGBA, secondary->RGBA},
      {"mask", layer->Mask.get(), black, transparent},
      {"splines layer", splines.get(), primary->RGBA, secondary->RGBA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Select(c.element);
    ASSERT_EQ(PrimaryColor->RGBA, c.primary);
    ASSERT_EQ(SecondaryColor->RGBA, c.secondary);
    Hit(key);
    EXPECT_EQ(PrimaryColor->RGBA, c.secondary);
    EXPECT_EQ(SecondaryColor->RGBA, c.primary);
    // The second swap returns to the start, which the next row relies on.
    Hit(key);
    EXPECT_EQ(PrimaryColor->RGBA, c.primary);
  }
  // Swapped on the mask, the user's colours still come back as they were.
  Select(layer->Mask.get());
  Hit(key);
  EXPECT_EQ(PrimaryColor->RGBA, transparent);
  Select(layer.get());
  EXPECT_EQ(PrimaryColor->RGBA, primary->RGBA);
  EXPECT_EQ(SecondaryColor->RGBA, secondary->RGBA);
}

TEST_F(ToolbarShell, FunctionKeysAndEscapeChangeNothing) {
  auto splines = ActiveLayersGroup->AddNewSplinesLayer(0);
  // Constructing one takes a snapshot of the globals through the default initialisers, and the
  // defaulted comparison goes member by member. The shared pointers compare by identity, so
  // replacing a tool with an equal one counts as a change.
  struct TState {
    int32_t constraint = DirectionConstraintMode;
    TSuperRulerRef ruler = ActiveRuler;
    std::shared_ptr<TTool> tool = ActiveTool;
    std::shared_ptr<TToolEngine> engine = ActiveToolEngine, splinesEngine = ActiveSplinesEngine;
    std::vector<int32_t> flags = {ViewFlippedHorizontally,
                                  ViewFlippedVertically,
                                  ShowBoardAreasFrames,
                                  ShowBoardGuidesForPanels,
                                  ShowPanelsGuides,
                                  ShowPanelsOuterFrame,
                                  ShowGrid,
                                  SnapEnabled};
    std::string viewTool = ViewToolMode;
    int32_t zoom = ActiveBoard->zoom, rotation = ViewRotation;
    // A null GGbrush gives 0 instead of being dereferenced, and && folds the look to 0 or 1.
    int32_t blocking = GGToolbar->GGbrush && Look(GGToolbar->GGbrush->IBstrokeBlocker);
    bool operator==(const TState&) const = default;
  };
  // F5 to F11, then Escape.
  const int32_t keys[] = {116, 117, 118, 119, 120, 121, 122, 27};
  for (TLayerElement* element :
       {static_cast<TLayerElement*>(layer.get()), static_cast<TLayerElement*>(splines.get())}) {
    Select(element);
    // Read after Select, so only the keys are measured.
    const int32_t undoId = NextUndoStateId;
    for (int32_t key : keys) {
      const TState before;
      Hit(key);
      EXPECT_TRUE(TState() == before) << key;
    }
    EXPECT_EQ(NextUndoStateId, undoId);
  }
  // No command presses a ruler or constraint toggle.
  for (const TCommand& row : RegisteredCommands())
    EXPECT_EQ(row.name.find("ruler"), std::string::npos) << row.name;
}

TEST_F(ToolbarShell, QuittingOnAMaskSavesTheUsersColours) {
  ASSERT_EQ(layer->AddMaskLayer(0), 0);
  Select(layer->Mask.get());
  ASSERT_EQ(PrimaryColor->RGBA, TColor::Create(0, 0, 0, 1.0f).RGBA);
  // In the tests quitting ends in an exception instead of ending the process; the configuration
  // has been written by then.
  try {
    QuitApplication();
  } catch (const TProcessEnded&) {
  }
  // Colours unlike the saved ones, so a match can only come from loading. They are new objects, so
  // loading cannot alter those the fixture holds.
  PrimaryColor = std::make_shared<TColor>(TColor::Create(1, 2, 3, 1.0f));
  SecondaryColor = std::make_shared<TColor>(TColor::Create(4, 5, 6, 1.0f));
  LoadCurrentValues();
  EXPECT_EQ(PrimaryColor->RGBA, primary->RGBA);
  EXPECT_EQ(SecondaryColor->RGBA, secondary->RGBA);
}

}  // namespace
