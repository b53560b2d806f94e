// The toolbar on a real board: which sections and side windows each
// selection and tool shows, the painting colours put aside on alpha-only
// layers, the zoom list, the rotation slider, the view toggles and their
// menu ticks, and the sections that ignore clicks.
#include "widgets/toolbar/toolbar.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board_fixture.h"
#include "brushes/digitizer.h"
#include "brushes/other_tool_settings.h"
#include "brushes/painting_colors.h"
#include "brushes/tool_settings.h"
#include "document/records/undo_manager.h"
#include "document/snap_system.h"
#include "foundation/input_state.h"
#include "platform/gui_test_driver.h"
#include "platform/system.h"
#include "tools/brush_engine.h"
#include "tools/eye_dropper_engine.h"
#include "tools/tool_engine.h"
#include "tools/tools_module.h"
#include "vector/text/text.h"
#include "vector/vector_test_setup.h"
#include "widgets/base/commands.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/ui_colors.h"
#include "widgets/base/widgets_hooks.h"
#include "widgets/controls/image_button.h"
#include "widgets/toolbar/toolbar_module.h"
#include "widgets_test_setup.h"

namespace {

// Gives -1 for a null gadget or one that is not a TImageButton, because the cast then yields null.
// An absent button so fails a comparison with a real state instead of crashing the test.
int32_t Look(const TGadgetRef& gadget) {
  auto button = std::dynamic_pointer_cast<TImageButton>(gadget);
  return button ? button->state : -1;
}

// A null gadget counts as not shown, so a section or window that was never made reads the same as
// a hidden one.
bool Shown(const TGadgetRef& gadget) {
  return gadget && !gadget->Hidden();
}

// Fixture that swaps the toolbar's globals (windows, tool, colours, view flags) for its own and
// puts them back afterwards. The old values are read by the initializers of `saved` when the
// fixture object is built, which is before SetUp overwrites them. A test that touches another
// global needs a field in TSaved and a line in TearDown, or its change leaks into the next test.
class Toolbar : public WidgetTest {
 protected:
  // Builds from the bottom up: the modules and the board first, then the windows, then the toolbar
  // inside `main`, and last the elements to select. The ASSERTs end only SetUp; the test body is
  // then skipped, but TearDown still runs and has to cope with members that were not filled.
  void SetUp() override {
    WidgetTest::SetUp();
    InitToolsModule();
    InitToolbarModule();
    boards.Start();
    main = CreateWindow("Main", 0, 0, 1000, 120, nullptr, WINDOW_CLIENTCOORDS);
    // The two windows that depend on the selection start hidden, so a test sees the toolbar open
    // them. The elements and tools windows start visible, because the first click on their
    // switches is expected to hide them.
    ColorsWindow =
        CreateWindow("Colors", 0, 150, 130, 200, nullptr, WINDOW_CLIENTCOORDS | WINDOW_HIDDEN);
    PresetsWindow =
        CreateWindow("Presets", 200, 150, 160, 200, nullptr, WINDOW_CLIENTCOORDS | WINDOW_HIDDEN);
    TreeViewWindow = CreateWindow("Elements", 400, 150, 160, 200, nullptr, WINDOW_CLIENTCOORDS);
    ToolsWindow = CreateWindow("Tools", 600, 150, 160, 200, nullptr, WINDOW_CLIENTCOORDS);
    GGToolbar = TGGToolbar::Make(0, 0, main->ClientWidth(), 30, main.get());
    // Make leaves the group hidden, so it has to be shown before the tests can work with its
    // buttons.
    GGToolbar->Group->Show();
    // Records each menu tick as (tag, checked) in call order. The lambda holds `this`, so it must
    // not be called once the fixture is gone.
    TickViewMenuHook = [this](int32_t tag, int32_t checked) { ticks.emplace_back(tag, checked); };
    brush = std::make_shared<TBrushTool>();
    eraser = std::make_shared<TEraserTool>();
    bucket = std::make_shared<TBucketTool>();
    ActiveTool = brush;
    // Two opaque colours that differ from each other and from black and transparent, so a swap, a
    // put-aside or a restore can be told from the RGBA alone.
    PrimaryColor = std::make_shared<TColor>(TColor::Create(200, 10, 20, 1.0f));
    SecondaryColor = std::make_shared<TColor>(TColor::Create(10, 200, 20, 1.0f));

    panel = boards.board->AddPanel(100, 100, 300, 200, 0);
    ASSERT_TRUE(panel);
    auto group = panel->AddLayersGroup(0, 0);
    layer = group->AddNewBitmapLayer(0);
    splines = group->AddNewSplinesLayer(0);
    // The second group is made with 1 as its last argument, and its bitmap layer is expected to be
    // alpha-only (PF_A8). It serves as the alpha-only layer that is not a mask.
    auto hires = panel->AddLayersGroup(0, 1);
    hiresLayer = hires->AddNewBitmapLayer(0);
    ASSERT_TRUE(layer && splines && hiresLayer);
    ASSERT_EQ(hiresLayer->format, PF_A8);
    ASSERT_EQ(layer->AddMaskLayer(0), 0);
    ASSERT_TRUE(layer->Mask);
    text = std::make_shared<TText>();
    // Taken last, so the ids used up while building the panel and layers do not count against
    // ExpectNoUndo.
    undoId = NextUndoStateId;
  }
  // Frees the windows through the globals before putting the saved ones back; in the other order
  // it would free the windows that were there before the test. The null check covers a SetUp that
  // stopped early.
  void TearDown() override {
    for (TGadgetRef* window : {&main, &ColorsWindow, &PresetsWindow, &TreeViewWindow, &ToolsWindow})
      if (*window) (*window)->Free();
    ColorsWindow = saved.colors;
    PresetsWindow = saved.presets;
    TreeViewWindow = saved.tree;
    ToolsWindow = saved.tools;
    GGToolbar = saved.toolbar;
    ActiveTool = saved.tool;
    PrimaryColor = saved.primary;
    SecondaryColor = saved.secondary;
    AlphaOnlyLayerSelected = 0;
    ResetToolbarHooks();
    ResetWidgetsHooks();
    // The view mode, flips, mirror factors and rotation go back to fixed neutral values, not to
    // saved ones. A flip flag and its mirror factor have to be reset together, as 0 goes with 1
    // and 1 with -1.
    ViewToolMode = "none";
    ViewFlippedHorizontally = ViewFlippedVertically = 0;
    ViewMirrorFactorX = ViewMirrorFactorY = 1;
    ViewRotation = 0;
    ShowBoardAreasFrames = saved.areas;
    ShowBoardGuidesForPanels = saved.guidesForPanels;
    ShowPanelsGuides = saved.panelsGuides;
    ShowPanelsOuterFrame = saved.outerFrame;
    ShowGrid = saved.grid;
    SnapEnabled = saved.snap;
    BrushEngine->smoothing = saved.smoothing;
    BrushEngine->strokeBlocking = saved.blocking;
    // The references to the text, layers and panel are dropped before the board fixture stops, so
    // the test holds no element of a board that is being taken down.
    ActiveText = nullptr;
    text = nullptr;
    layer = splines = hiresLayer = nullptr;
    panel = nullptr;
    boards.Stop();
    WidgetTest::TearDown();
  }

  // Changes the selection and then refreshes the toolbar at once, so expectations can follow
  // without pumping events. The tool in ActiveTool at this moment decides what is shown, so set it
  // first. Null selects nothing.
  void Select(TLayerElement* element) {
    ChangeSelectedElementB(element);
    GGToolbar->UpdateGadgets();
  }
  // A full click at (4, 4), followed by a pump so the resulting events are handled before the
  // caller checks anything. The ASSERT leaves only this helper: with a null button the calling
  // test is marked failed but goes on.
  void Press(const TGadgetRef& button) {
    ASSERT_TRUE(button);
    SimulateMousePress(button.get(), 1, 4, 4);
    SimulateMouseRelease(button.get(), 1, 4, 4);
    Pump();
  }
  // Checks two things: no undo state is held, and the id counter has not moved since the end of
  // SetUp. Changes to the view, the selection or the tool must not become undo steps.
  void ExpectNoUndo() const {
    EXPECT_FALSE(UndoManager->LastState);
    EXPECT_EQ(NextUndoStateId, undoId);
  }

  // Each default initializer copies a global at construction, so the struct needs no code of its
  // own to take the snapshot.
  struct TSaved {
    TGadgetRef colors = ColorsWindow, presets = PresetsWindow, tree = TreeViewWindow,
               tools = ToolsWindow;
    std::shared_ptr<TGGToolbar> toolbar = GGToolbar;
    std::shared_ptr<TTool> tool = ActiveTool;
    TColorRef primary = PrimaryColor, secondary = SecondaryColor;
    int32_t areas = ShowBoardAreasFrames, guidesForPanels = ShowBoardGuidesForPanels,
            panelsGuides = ShowPanelsGuides, outerFrame = ShowPanelsOuterFrame, grid = ShowGrid,
            snap = SnapEnabled;
    // BrushEngine may still be null when the fixture is constructed; 1 and 0 are then what
    // TearDown writes to the engine that exists by that time.
    int32_t smoothing = BrushEngine ? BrushEngine->smoothing : 1;
    int32_t blocking = BrushEngine ? BrushEngine->strokeBlocking : 0;
  } saved;
  TBoardFixture boards;
  TGadgetRef main;
  std::vector<std::pair<int32_t, int32_t>> ticks;
  std::shared_ptr<TBrushTool> brush;
  std::shared_ptr<TEraserTool> eraser;
  std::shared_ptr<TBucketTool> bucket;
  std::shared_ptr<TPicturePanel> panel;
  std::shared_ptr<TBitmapLayer> layer, splines, hiresLayer;
  std::shared_ptr<TText> text;
  int32_t undoId = 0;
};

// Makes a second toolbar, since SetUp has already shown the fixture's one. The panel and colour
// sections share x = 563, the view section's width, which works because no selection shows both.
// The brush section starts 80 further on, at 643, and the switches are placed from the window's
// right edge.
TEST_F(Toolbar, MadeHiddenWithItsSectionsInARow) {
  auto toolbar = TGGToolbar::Make(0, 0, main->ClientWidth(), 30, main.get());
  EXPECT_TRUE(toolbar->Group->Hidden());
  EXPECT_EQ(toolbar->GGview->Group->Width(), 563);
  EXPECT_EQ(toolbar->GGpanel->Group->X(), 563);
  EXPECT_EQ(toolbar->GGcolor->Group->X(), 563);
  EXPECT_EQ(toolbar->GGbrush->Group->X(), 563 + 80);
  EXPECT_EQ(toolbar->GGbrush->Group->Width(), 294);
  EXPECT_EQ(toolbar->GGswitches->Group->X(), main->ClientWidth() - 250);
  for (const TGadgetRef& hidden :
       {toolbar->GGcolor->Group, toolbar->GGbrush->Group, toolbar->GGspline->Group})
    EXPECT_TRUE(hidden->Hidden());
  // The rulers' and constraints' toggles are never made.
  for (const TGadgetRef& none :
       {toolbar->GGbrush->IBlinearRuler, toolbar->GGbrush->IBbezierRuler,
        toolbar->GGbrush->IBellipseRuler, toolbar->GGbrush->IBstraightLines,
        toolbar->GGspline->IBangleConstraint, toolbar->GGspline->IBperspectiveConstraint})
    EXPECT_FALSE(none);
  // These flags say whether the user wants the window, not whether it is visible: they start at 1
  // while the sections are still hidden.
  EXPECT_EQ(toolbar->GGcolor->showColorsWindow, 1);
  EXPECT_EQ(toolbar->GGbrush->showBrushPresetsWindow, 1);
  toolbar->Group->Free();
}

// Runs every selection with every tool on the same toolbar, without resetting between cases. Each
// case therefore also checks that whatever the previous one showed is hidden again.
TEST_F(Toolbar, SectionsAndSideWindowsFollowTheSelectionAndTheTool) {
  // The order of the fields is the order of the digits in the table: five sections, then the two
  // side windows. For the mask with the brush, {1, 0, 1, 1, 0, 0, 1} means the view, colour and
  // brush sections and the Presets window, but no Colors window.
  struct Shows {
    bool view, panel, color, brush, spline, colors, presets;
  };
  struct Case {
    const char* name;
    std::function<void()> select;
    Shows brushTool, bucketTool;  // the eraser shows what the brush shows
  };
  const Shows nothing{};
  // The order matters. "No board" comes straight after a case with much on show, and the colour
  // layer returns after the hi-res layer to prove that the Colors window opens again. The bucket's
  // column differs from the brush's only in the brush section and the Presets window.
  const std::vector<Case> cases = {
      {"colour layer", [&] { Select(layer.get()); }, {1, 0, 1, 1, 0, 1, 1}, {1, 0, 1, 0, 0, 1, 0}},
      {"no board",
       [&] {
         // The board is missing only during the update and is put back at once for the later
         // cases. The expectations read what that update left behind.
         ActiveBoard = nullptr;
         GGToolbar->UpdateGadgets();
         ActiveBoard = boards.board;
       },
       nothing, nothing},
      {"mask", [&] { Select(layer->Mask.get()); }, {1, 0, 1, 1, 0, 0, 1}, {1, 0, 1, 0, 0, 0, 0}},
      {"panel", [&] { Select(panel.get()); }, {1, 1, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0}},
      {"hi-res layer",
       [&] { Select(hiresLayer.get()); },
       {1, 0, 1, 1, 0, 0, 1},
       {1, 0, 1, 0, 0, 0, 0}},
      {"colour layer again",
       [&] { Select(layer.get()); },
       {1, 0, 1, 1, 0, 1, 1},
       {1, 0, 1, 0, 0, 1, 0}},
      {"splines layer",
       [&] { Select(splines.get()); },
       {1, 0, 1, 0, 1, 0, 0},
       {1, 0, 1, 0, 1, 0, 0}},
      {"text",
       [&] {
         // Select takes a layer element, so the text is put into the globals by hand, after the
         // layer selection has been cleared.
         ChangeSelectedElementB(nullptr);
         ActiveText = text;
         SelectedElement = text;
         GGToolbar->UpdateGadgets();
       },
       {1, 0, 0, 0, 0, 0, 0},
       {1, 0, 0, 0, 0, 0, 0}},
      {"nothing selected", [&] { Select(nullptr); }, nothing, nothing},
  };
  const std::pair<const char*, std::shared_ptr<TTool>> tools[] = {
      {"brush", brush}, {"eraser", eraser}, {"bucket", bucket}};
  for (const auto& [toolName, tool] : tools) {
    // Set before the cases run, because the update inside each select() reads the active tool.
    ActiveTool = tool;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " with the " + toolName);
      c.select();
      // Only the bucket has a column of its own; the brush and the eraser are both held to
      // brushTool.
      const Shows& e = tool == bucket ? c.bucketTool : c.brushTool;
      const TGGToolbar& t = *GGToolbar;
      EXPECT_EQ(Shown(t.GGview->Group), e.view);
      EXPECT_EQ(Shown(t.GGpanel->Group), e.panel);
      EXPECT_EQ(Shown(t.GGcolor->Group), e.color);
      EXPECT_EQ(Shown(t.GGbrush->Group), e.brush);
      EXPECT_EQ(Shown(t.GGspline->Group), e.spline);
      EXPECT_EQ(Shown(ColorsWindow), e.colors);
      EXPECT_EQ(Shown(PresetsWindow), e.presets);
      // The switches are expected in every case, even without a board or a selection, so the user
      // can always bring the windows back.
      EXPECT_TRUE(Shown(t.GGswitches->Group));
    }
  }
  // Switched off, the windows stay hidden where they would show.
  GGToolbar->GGcolor->showColorsWindow = 0;
  GGToolbar->GGbrush->showBrushPresetsWindow = 0;
  ActiveTool = brush;
  Select(layer.get());
  EXPECT_FALSE(Shown(ColorsWindow));
  EXPECT_FALSE(Shown(PresetsWindow));
  EXPECT_TRUE(Shown(GGToolbar->GGbrush->Group));
  ExpectNoUndo();
}

// On an alpha-only layer the user's two colours are put aside and painting goes on with black and
// transparent. These must be copies, because tools change the painting colour in place and would
// otherwise alter the interface's shared ColorBlack and ColorTransparent.
TEST_F(Toolbar, AlphaOnlyLayersPaintWithCopiesOfBlackAndTransparent) {
  const TColorRef primary = PrimaryColor, secondary = SecondaryColor;
  // Values, not references, so a later in-place change to the shared colours would be noticed.
  const int32_t black = ColorBlack->RGBA, transparent = ColorTransparent->RGBA;
  struct Step {
    const char* name;
    std::function<TLayerElement*()> element;
    bool aside;
  };
  auto mask = [&] { return static_cast<TLayerElement*>(layer->Mask.get()); };
  // The state carries over from step to step. The second alpha layer must not put colours aside
  // again, or black and transparent would replace the user's colours in the store. The panel
  // neither stores nor restores, and the second visit to the mask shows that the store can be used
  // again after a restore.
  const std::vector<Step> steps = {
      {"mask", mask, true},
      {"a second alpha layer", [&] { return hiresLayer.get(); }, true},
      {"the panel keeps them aside", [&] { return panel.get(); }, true},
      {"colour layer", [&] { return layer.get(); }, false},
      {"mask again", mask, true},
      {"splines layer", [&] { return splines.get(); }, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    Select(s.element());
    if (s.aside) {
      EXPECT_EQ(PrimaryColor->RGBA, black);
      EXPECT_EQ(SecondaryColor->RGBA, transparent);
      // Compares the objects, not their values: an equal RGBA is wanted, a shared object is not.
      EXPECT_NE(PrimaryColor, ColorBlack);
      EXPECT_NE(SecondaryColor, ColorTransparent);
      ASSERT_TRUE(GGToolbar->GGcolor->StoredPrimaryColor);
      EXPECT_EQ(GGToolbar->GGcolor->StoredPrimaryColor->RGBA, primary->RGBA);
      EXPECT_EQ(GGToolbar->GGcolor->StoredSecondaryColor->RGBA, secondary->RGBA);
    } else {
      EXPECT_EQ(PrimaryColor->RGBA, primary->RGBA);
      EXPECT_EQ(SecondaryColor->RGBA, secondary->RGBA);
      // Empty stored references go with the user's colours being in use, the counterpart of the
      // filled ones above.
      EXPECT_FALSE(GGToolbar->GGcolor->StoredPrimaryColor);
      EXPECT_FALSE(GGToolbar->GGcolor->StoredSecondaryColor);
    }
  }

  // The eye dropper off the mask's pixels makes the primary colour
  // transparent in place: the interface's black is left alone.
  Select(layer->Mask.get());
  // A fresh digitizer stands in for the shared one, 5000 left of and above the panel's bitmap
  // origin, far outside the 300 by 200 panel. The old one goes back after the pick.
  auto digitizer = std::exchange(Digitazer, std::make_shared<TDigitazer>());
  Digitazer->x = panel->xBitmapGrid - 5000;
  Digitazer->y = panel->yBitmapGrid - 5000;
  const TColorRef painting = PrimaryColor;
  // Picking from the layer, not the page.
  const int32_t source = std::exchange(EyeDropperToolSettings->source, 0);
  EyeDropperEngine->Init(EyeDropperToolSettings, layer->Mask);
  // The stored time is put a second back and the button held down, so that a single Logic call
  // makes the pick without the test waiting.
  EyeDropperEngine->timeStored = Millisecs() - 1000;
  Mouse.b1 = 1;
  EyeDropperEngine->Logic();
  Mouse.b1 = 0;
  Digitazer = digitizer;
  EyeDropperToolSettings->source = source;
  // The same object with its A at 0 proves the change was made in place, which is the case the
  // copies exist for.
  EXPECT_EQ(PrimaryColor, painting);
  EXPECT_EQ(PrimaryColor->A, 0);
  EXPECT_EQ(ColorBlack->RGBA, black);
  // TColor keeps `alpha` beside the packed RGBA, so both are checked for the shared black.
  EXPECT_EQ(ColorBlack->alpha, 1.0f);
  // The picked transparency stays with the discarded copy; leaving the mask brings back the stored
  // colour, not the altered one.
  Select(layer.get());
  EXPECT_EQ(PrimaryColor->RGBA, primary->RGBA);

  // Quit gives the user's colours back for saving.
  Select(layer->Mask.get());
  // Called while the mask is still selected, so the restore has to work without a change of
  // selection.
  GGToolbar->GGcolor->RestoreStoredColors();
  EXPECT_EQ(PrimaryColor->RGBA, primary->RGBA);
  EXPECT_EQ(SecondaryColor->RGBA, secondary->RGBA);
  ExpectNoUndo();
}

// The list is the current zoom followed by the fixed steps without that zoom. 100 is itself a
// step, so it moves to the front and leaves 9 items; 47 is not, so all nine steps follow it and
// make 10.
TEST_F(Toolbar, TheZoomListHasTheZoomFirstAndEveryOtherStep) {
  Select(layer.get());
  const TGadgetRef& combo = GGToolbar->GGview->CBzoom;
  auto items = [&] {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < combo->CountItems(); i++) texts.push_back(combo->ItemText(i));
    return texts;
  };
  struct Case {
    int32_t zoom;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {100, {"100%", "12%", "18%", "25%", "35%", "50%", "75%", "200%", "400%"}},
      {47, {"47%", "12%", "18%", "25%", "35%", "50%", "75%", "100%", "200%", "400%"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    ActiveBoard->zoom = c.zoom;
    GGToolbar->UpdateGadgets();
    EXPECT_EQ(items(), c.items);
    EXPECT_EQ(combo->SelectedItem(), 0);
  }
  // Choosing "100%" at 47 zooms the board to 100.
  SimulateChooseItem(combo.get(), 7);
  Pump();
  EXPECT_EQ(ActiveBoard->zoom, 100);
  EXPECT_DOUBLE_EQ(ActiveBoard->scale, 1.0);
  // An item that reads no zoom leaves the board as it is.
  combo->AddItem("none");
  SimulateChooseItem(combo.get(), combo->CountItems() - 1);
  Pump();
  EXPECT_EQ(ActiveBoard->zoom, 100);
  EXPECT_DOUBLE_EQ(ActiveBoard->scale, 1.0);
  // Zoom in and out step the board and the list follows.
  Press(GGToolbar->GGview->IBzoomIn);
  EXPECT_EQ(ActiveBoard->zoom, 200);
  EXPECT_EQ(combo->ItemText(0), "200%");
  Press(GGToolbar->GGview->IBzoomOut);
  EXPECT_EQ(ActiveBoard->zoom, 100);
  EXPECT_EQ(combo->ItemText(0), "100%");
}

// The slider counts in tens, and the rotation is first folded by 360 into the range -180 to 180.
// So -270 becomes 90 and shows 9, while 185 becomes -175 and shows -17, the fraction being cut off
// towards zero.
TEST_F(Toolbar, TheRotationSliderShowsTheFoldedRotation) {
  Select(layer.get());
  const TGadgetRef& slider = GGToolbar->GGview->SRotate;
  const std::pair<int32_t, int32_t> cases[] = {{0, 0},    {-90, -9},  {-180, -18}, {-270, 9},
                                               {170, 17}, {185, -17}, {-185, 17}};
  for (const auto& [rotation, value] : cases) {
    ViewRotation = rotation;
    GGToolbar->UpdateGadgets();
    EXPECT_EQ(slider->Value(), value) << rotation;
  }
  // The way back multiplies by ten: -5 on the slider is a rotation of -50.
  SimulateSliderMove(slider.get(), -5);
  Pump();
  EXPECT_EQ(ViewRotation, -50);
  Press(GGToolbar->GGview->IBresetRotate);
  EXPECT_EQ(ViewRotation, 0);
  EXPECT_EQ(slider->Value(), 0);
}

// Each toggle has a flag, a button and a menu item that must agree, whichever side starts the
// change. A click changes the flag and updates the other two; the menu changes the flag itself and
// leaves the rest to the sync function.
TEST_F(Toolbar, ViewTogglesTickTheirMenuItemsAndFollowTheFlags) {
  Select(layer.get());
  using V = TGGUview;
  // The button is a pointer to a member and the flag a pointer to the global, so one loop can
  // serve all seven toggles and read their live values.
  struct Case {
    TGadgetRef V::*button;
    int32_t* flag;
    int32_t tag;
    int32_t (*sync)();
  };
  const Case cases[] = {
      {&V::IBflipHorizontally, &ViewFlippedHorizontally, 707, SyncFlipHorizontallyToggle},
      {&V::IBflipVertically, &ViewFlippedVertically, 708, SyncFlipVerticallyToggle},
      {&V::IBshowBoardAreasFrames, &ShowBoardAreasFrames, 709, SyncBoardAreasFramesToggle},
      {&V::IBshowBoardGuidesForPanels, &ShowBoardGuidesForPanels, 710,
       SyncBoardGuidesForPanelsToggle},
      {&V::IBshowPanelsGuides, &ShowPanelsGuides, 711, SyncPanelsGuidesToggle},
      {&V::IBshowPanelsOuterFrame, &ShowPanelsOuterFrame, 712, SyncPanelsOuterFrameToggle},
      {&V::IBshowGrid, &ShowGrid, 713, SyncGridToggle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // The section is dereferenced first because shared_ptr has no ->* operator.
    const TGadgetRef& button = (*GGToolbar->GGview).*c.button;
    const int32_t before = *c.flag;
    // The flag may start as 0 or 1, so expectations are relative: from 1 the first click gives 0
    // and the second 1 again. This holds only while the flags stay 0 or 1.
    for (int32_t click = 1; click <= 2; click++) {
      ticks.clear();
      Press(button);
      const int32_t now = click == 1 ? 1 - before : before;
      EXPECT_EQ(*c.flag, now);
      // Exactly one tick per click; a handler that also went through another ticking path would
      // show up here as two.
      ASSERT_EQ(ticks.size(), 1u);
      EXPECT_EQ(ticks[0], std::make_pair(c.tag, now));
      EXPECT_EQ(Look(button), now == 1 ? TImageButton::ACTIVE : TImageButton::NORMAL);
    }
    // The View menu changes the flag and calls the sync function.
    *c.flag = 1 - *c.flag;
    ticks.clear();
    c.sync();
    EXPECT_EQ(Look(button), *c.flag == 1 ? TImageButton::ACTIVE : TImageButton::NORMAL);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0], std::make_pair(c.tag, *c.flag));
    *c.flag = before;
    // Synced once more after the flag is put back, so the button matches it again before the next
    // row.
    c.sync();
  }
  // A flip twice is the view unflipped.
  Press(GGToolbar->GGview->IBflipHorizontally);
  EXPECT_EQ(ViewMirrorFactorX, -1.0f);
  Press(GGToolbar->GGview->IBflipHorizontally);
  EXPECT_EQ(ViewFlippedHorizontally, 0);
  EXPECT_EQ(ViewMirrorFactorX, 1.0f);
  ExpectNoUndo();
}

TEST_F(Toolbar, SnapPanAndTheBrushSectionsControls) {
  // The snap button belongs to the panel section, which shows only while a panel is selected; the
  // brush controls further down need the brush and a colour layer instead.
  Select(panel.get());
  const int32_t snap = SnapEnabled;
  Press(GGToolbar->GGpanel->IBsnap);
  EXPECT_EQ(SnapEnabled, 1 - snap);
  EXPECT_EQ(Look(GGToolbar->GGpanel->IBsnap), SnapEnabled == 1 ? TImageButton::ACTIVE : 0);
  Press(GGToolbar->GGpanel->IBsnap);
  EXPECT_EQ(SnapEnabled, snap);

  Press(GGToolbar->GGview->IBpan);
  EXPECT_EQ(ViewToolMode, "pan");
  EXPECT_EQ(Look(GGToolbar->GGview->IBpan), TImageButton::ACTIVE);
  Press(GGToolbar->GGview->IBpan);
  EXPECT_EQ(ViewToolMode, "none");
  EXPECT_EQ(Look(GGToolbar->GGview->IBpan), TImageButton::NORMAL);

  ActiveTool = brush;
  Select(layer.get());
  const TGGUbrush& b = *GGToolbar->GGbrush;
  SimulateSliderMove(b.Ssmoothing.get(), 3);
  Pump();
  EXPECT_EQ(BrushEngine->smoothing, 3);
  const int32_t blocking = BrushEngine->strokeBlocking;
  Press(b.IBstrokeBlocker);
  EXPECT_EQ(BrushEngine->strokeBlocking, 1 - blocking);
  EXPECT_EQ(Look(b.IBstrokeBlocker), BrushEngine->strokeBlocking == 1 ? 1 : 0);
  // The window must follow the click by itself, as the test does not call UpdateGadgets here.
  Press(b.IBshowBrushPresetsWindow);
  EXPECT_EQ(b.showBrushPresetsWindow, 0);
  EXPECT_FALSE(Shown(PresetsWindow));
  Press(b.IBshowBrushPresetsWindow);
  EXPECT_EQ(b.showBrushPresetsWindow, 1);
  EXPECT_TRUE(Shown(PresetsWindow));
  // The section shows the engine's values.
  BrushEngine->SetSmoothing(1);
  BrushEngine->strokeBlocking = 0;
  GGToolbar->UpdateGadgets();
  EXPECT_EQ(b.Ssmoothing->Value(), 1);
  EXPECT_EQ(Look(b.IBstrokeBlocker), TImageButton::NORMAL);
}

// Round 0 hides the windows that SetUp made visible and round 1 shows them again. Unlike the view
// toggles, the layers button is expected to look normal in both rounds, so its look says nothing
// about the window.
TEST_F(Toolbar, SwitchesShowAndHideTheirWindows) {
  const TGGUswitches& s = *GGToolbar->GGswitches;
  for (int32_t round = 0; round < 2; round++) {
    Press(s.IBshowLayersWindow);
    EXPECT_EQ(s.showLayersWindow, round == 0 ? 0 : 1);
    EXPECT_EQ(Shown(TreeViewWindow), round == 1);
    Press(s.IBshowToolsWindow);
    EXPECT_EQ(s.showToolsWindow, round == 0 ? 0 : 1);
    EXPECT_EQ(Shown(ToolsWindow), round == 1);
    EXPECT_EQ(Look(s.IBshowLayersWindow), TImageButton::NORMAL);
  }
}

TEST_F(Toolbar, IgnoredClicks) {
  // No board: the view section does nothing.
  Select(layer.get());
  // Removed without an update, so the view section is still on show and the clicks reach its
  // buttons. The click handling itself has to notice that there is no board.
  ActiveBoard = nullptr;
  const int32_t flipped = ViewFlippedHorizontally, grid = ShowGrid;
  Press(GGToolbar->GGview->IBflipHorizontally);
  Press(GGToolbar->GGview->IBshowGrid);
  Press(GGToolbar->GGview->IBpan);
  EXPECT_EQ(ViewFlippedHorizontally, flipped);
  EXPECT_EQ(ShowGrid, grid);
  EXPECT_EQ(ViewToolMode, "none");
  EXPECT_TRUE(ticks.empty());
  ActiveBoard = boards.board;

  // On a mask the colour section's switch and squares do nothing.
  Select(layer->Mask.get());
  // Hidden explicitly, so the check below depends on the click and not on what the selection did
  // to the window.
  ColorsWindow->Hide();
  const TGGUcolor& c = *GGToolbar->GGcolor;
  Press(c.IBshowColorPalleteWindow);
  EXPECT_EQ(c.showColorsWindow, 1);
  EXPECT_FALSE(Shown(ColorsWindow));
  std::vector<int32_t> states;
  // Writes to a local vector, so the hook is valid only while this test body runs.
  SetWindowStateHook = [&](int32_t state) { states.push_back(state); };
  SimulateMousePress(c.SelectedColorMarker->MainArea.get(), 1, 2, 8);
  Pump();
  EXPECT_TRUE(states.empty());
  // On a colour layer the swap opens nothing, whatever was clicked on the
  // mask; a square opens the colour picker.
  Select(layer.get());
  // Read after the colour layer is selected: on the mask PrimaryColor was the black copy, not the
  // user's colour.
  const TColorRef primary = PrimaryColor;
  SimulateMousePress(c.SelectedColorMarker->Bswap.get(), 1, 2, 2);
  Pump();
  // The same object has moved over, so the swap exchanges references and does not copy values.
  EXPECT_EQ(SecondaryColor, primary);
  EXPECT_TRUE(states.empty());
  SimulateMousePress(c.SelectedColorMarker->MainArea.get(), 1, 2, 8);
  Pump();
  // One entry only: the earlier clicks on the mask were dropped, not kept until the picker was
  // allowed.
  EXPECT_EQ(states, std::vector<int32_t>{TWindowsManagerState::COLOR_PICKER});
  Press(c.IBshowColorPalleteWindow);
  EXPECT_EQ(c.showColorsWindow, 0);
  EXPECT_FALSE(Shown(ColorsWindow));
}

// Ties each command name to the very button it stands for. A button added to the toolbar is
// checked only once it has a row here.
TEST_F(Toolbar, EveryButtonIsACommand) {
  Select(layer.get());
  const std::pair<const char*, TGadgetRef> rows[] = {
      {"toolbar.view.pan", GGToolbar->GGview->IBpan},
      {"toolbar.view.zoom-in", GGToolbar->GGview->IBzoomIn},
      {"toolbar.view.zoom-out", GGToolbar->GGview->IBzoomOut},
      {"toolbar.view.reset-rotation", GGToolbar->GGview->IBresetRotate},
      {"toolbar.view.flip-horizontally", GGToolbar->GGview->IBflipHorizontally},
      {"toolbar.view.flip-vertically", GGToolbar->GGview->IBflipVertically},
      {"toolbar.view.board-areas-frames", GGToolbar->GGview->IBshowBoardAreasFrames},
      {"toolbar.view.board-guides-for-panels", GGToolbar->GGview->IBshowBoardGuidesForPanels},
      {"toolbar.view.panels-guides", GGToolbar->GGview->IBshowPanelsGuides},
      {"toolbar.view.panels-outer-frame", GGToolbar->GGview->IBshowPanelsOuterFrame},
      {"toolbar.view.grid", GGToolbar->GGview->IBshowGrid},
      {"toolbar.panel.snap", GGToolbar->GGpanel->IBsnap},
      {"toolbar.color.colors-window", GGToolbar->GGcolor->IBshowColorPalleteWindow},
      {"toolbar.color.swap", GGToolbar->GGcolor->SelectedColorMarker->Bswap},
      {"toolbar.brush.line-blocking", GGToolbar->GGbrush->IBstrokeBlocker},
      {"toolbar.brush.presets-window", GGToolbar->GGbrush->IBshowBrushPresetsWindow},
      {"toolbar.switches.elements-window", GGToolbar->GGswitches->IBshowLayersWindow},
      {"toolbar.switches.tools-window", GGToolbar->GGswitches->IBshowToolsWindow},
  };
  for (const auto& [name, button] : rows) {
    const TCommand* row = FindCommand(name);
    ASSERT_TRUE(row) << name;
    // `gadget` is a callable that may be empty, so it is tested before it is called to fetch the
    // button.
    ASSERT_TRUE(row->gadget) << name;
    EXPECT_EQ(row->gadget(), button) << name;
  }
  // A run does what a click does.
  const int32_t grid = ShowGrid;
  // As with a click, the effect is checked only after a pump.
  RunCommand("toolbar.view.grid");
  Pump();
  EXPECT_EQ(ShowGrid, 1 - grid);
  const TColorRef primary = PrimaryColor, secondary = SecondaryColor;
  RunCommand("toolbar.color.swap");
  Pump();
  EXPECT_EQ(PrimaryColor, secondary);
  EXPECT_EQ(SecondaryColor, primary);
}

}  // namespace
