// The windows the application makes: where they go, which are shown after
// construction, and the window-state manager that makes the dialogs modal.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/files/board_activation.h"
#include "app/settings/user_configuration.h"
#include "app/windows/dialog_windows.h"
#include "app/windows/main_window_layout.h"
#include "app/windows/side_window_places.h"
#include "app/windows/windows_manager.h"
#include "app_test_setup.h"
#include "brushes/other_tool_settings.h"
#include "brushes/tool_settings.h"
#include "document/active_elements.h"
#include "document/bitmap_layer.h"
#include "document/document_hooks.h"
#include "document/layer_mask.h"
#include "document/view_state.h"
#include "foundation/input_state.h"
#include "panels/dialogs/board_setup.h"
#include "panels/dialogs/grid_setup.h"
#include "panels/dialogs/pose_constructor.h"
#include "panels/dialogs/splash_window.h"
#include "panels/panels_hooks.h"
#include "platform/files.h"
#include "platform/gui_windows.h"
#include "tools/tool_engine.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/window_shape.h"
#include "widgets/toolbar/colors_window.h"
#include "widgets/toolbar/toolbar.h"
#include "widgets/toolboxes/bitmap_layer_toolbox.h"
#include "widgets/toolboxes/element_toolboxes.h"

void PrintTo(const TWindowPlace& p, std::ostream* os) {
  *os << "{" << p.x << ", " << p.y << ", " << p.w << ", " << p.h << "}";
}

void PrintTo(const TDialogPlace& p, std::ostream* os) {
  *os << "{" << p.title << ", " << p.x << ", " << p.y << ", " << p.w << ", " << p.h << "}";
}

namespace {

// A dialog content that counts its refreshes.
class TCountingGridSetup : public TGGgridSetup {
 public:
  int32_t updates = 0;
  int32_t UpdateGadgets() override {
    updates++;
    return 0;
  }
};

class TCountingGroup : public TGadgetsGroup {
 public:
  int32_t updates = 0;
  int32_t UpdateGadgets() override {
    updates++;
    return 0;
  }
};

std::vector<TGadgetRef> Dialogs() {
  return {BrushEditorWindow,    GridWindow,
          BoardSetupWindow,     BoardTextureWindow,
          ColorPickerWindow,    PoseConstructorWindow,
          TextWindow,           ResizeBoardWindow,
          HueSaturationWindow,  BrightnessContrastWindow,
          PresetsManagerWindow, BrushImagesManagerWindow,
          NewNameWindow,        EnterNameWindow,
          ExportImageWindow,    SettingsWindow,
          AboutWindow,          KeyboardShortcutsWindow};
}

}  // namespace

TEST(MainWindowLayout, EightyPercentOfTheDesktopCentred) {
  EXPECT_EQ(MainWindowPlace(1920, 1080), (TWindowPlace{192, 108, 1536, 864}));
  EXPECT_EQ(MainWindowPlace(1366, 768), (TWindowPlace{137, 77, 1092, 614}));
}

TEST(MainWindowLayout, SideWindowsByDefault) {
  // A client area at (10, 20) of the desktop, 1900 pixels wide, with a
  // canvas area 1001 pixels high.
  EXPECT_EQ(ColorsWindowDefault(10, 20), (TWindowPlace{10, 80, 130, 600}));
  EXPECT_EQ(PresetsWindowDefault(10, 20, 1900, 1001), (TWindowPlace{1500, 50, 160, 400}));
  const TWindowPlace elements = ElementsWindowDefault(10, 20, 1900, 1001);
  EXPECT_EQ(elements, (TWindowPlace{1660, 50, 250, 600}));
  EXPECT_EQ(ToolsWindowDefault(elements, 1001), (TWindowPlace{1660, 650, 250, 401}));
}

// The places are reckoned from the main window's client area, wherever the
// title bar, the frame and the menu bar put it: the toolbar's strip at its
// top stays clear, Elements and Tools fill the canvas area's height at its
// right edge, and a client area that reaches past the screen brings the
// right-hand windows back onto it together.
TEST(MainWindowLayout, SideWindowDefaultsStandByTheClientArea) {
  const std::vector<TScreenRect> screen = {{0, 0, 1920, 1080}};
  struct TCase {
    const char* what;
    TScreenRect client;  // its height: the toolbar's 30 and the canvas area's 800 or 1000
    std::vector<TScreenRect> areas;
    TWindowPlace colors, presets, elements, tools;
  };
  const TCase cases[] = {
      {"the 80 % window: a frame, a title bar and a menu bar above the client area",
       {193, 150, 1534, 830},
       screen,
       {193, 210, 130, 600},
       {1317, 180, 160, 320},
       {1477, 180, 250, 480},
       {1477, 660, 250, 320}},
      {"maximised at the screen's edges, a title bar and a menu bar above",
       {0, 41, 1920, 1030},
       screen,
       {0, 101, 130, 600},
       {1510, 71, 160, 400},
       {1670, 71, 250, 600},
       {1670, 671, 250, 400}},
      {"a client area a pixel past the screen's top left corner",
       {-1, -1, 1920, 1030},
       screen,
       {0, 59, 130, 600},
       {1509, 29, 160, 400},
       {1669, 29, 250, 600},
       {1669, 629, 250, 400}},
      {"a client area past the screen's right and bottom edges",
       {200, 141, 1920, 1030},
       screen,
       {200, 201, 130, 600},
       {1510, 80, 160, 400},
       {1670, 80, 250, 600},
       {1670, 680, 250, 400}},
      {"no screen to go by",
       {200, 141, 1920, 1030},
       {},
       {200, 201, 130, 600},
       {1710, 171, 160, 400},
       {1870, 171, 250, 600},
       {1870, 771, 250, 400}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TSideWindowDefaults places =
        SideWindowDefaultsOnScreen(c.client, c.client.h - ToolbarHeight, c.areas);
    EXPECT_EQ(places.colors, c.colors);
    EXPECT_EQ(places.presets, c.presets);
    EXPECT_EQ(places.elements, c.elements);
    EXPECT_EQ(places.tools, c.tools);
  }
}

TEST(MainWindowLayout, DialogPlacesFollowTheMainWindow) {
  const std::vector<TDialogPlace> expected = {
      {"Brush Editor", 205, 37, 585, 750},
      {"Grid", 200, 150, 300, 150},
      {"Board Setup", 100, 100, 480, 590},
      {"Board Texture", 250, 225, 360, 180},
      {"Color Picker", 250, 225, 415, 200},
      {"Pose Constructor", 30, 37, 940, 825},
      {"Text", 155, 100, 380, 370},
      {"Resize Board", 350, 250, 300, 150},
      {"Hue and Saturation", 300, 240, 400, 180},
      {"Brightness and Contrast", 300, 250, 400, 150},
      {"Presets Manager", 300, 135, 400, 495},
      {"Brush Images Manager", 245, 300, 510, 300},
      {"New Name", 325, 270, 350, 90},
      {"Enter Name", 310, 256, 380, 130},
      {"Export Image", 325, 130, 350, 510},
      {"Settings", 325, 183, 400, 370},
      {"About", 375, 216, 250, 250},
      {"Keyboard Shortcuts", 100, 33, 800, 800},
  };
  EXPECT_EQ(DialogPlaces(0, 0, 1000, 900), expected);
  // Offsets add on; a dialog larger than the main window divides toward 0.
  EXPECT_EQ(DialogPlaces(7, 9, 500, 600)[5],
            (TDialogPlace{"Pose Constructor", -213, -103, 940, 825}));
}

TEST(MainWindowLayout, ASavedShapeWinsOverTheDefault) {
  PrepareTestProgram();
  // The shapes are read while the program is built, once per process.
  if (App) GTEST_SKIP() << "the program was built by an earlier test of this process";
  ASSERT_TRUE(SaveFileAtomically(WindowShapesPath(), [](TStream& s) {
    for (const char* line : {"windows shapes", "TreeViewWindow", "40", "50", "260", "300"})
      s.WriteLine(line);
    return true;
  }));
  BuildTestApplication();
  EXPECT_EQ(TreeViewWindowShape->x, 40);
  EXPECT_EQ(TreeViewWindowShape->y, 50);
  EXPECT_EQ(TreeViewWindowShape->w, 260);
  EXPECT_EQ(TreeViewWindowShape->h, 300);
  // The shape is the framed window's, as it was saved.
  EXPECT_EQ(TreeViewWindow->X(), 40);
  EXPECT_EQ(TreeViewWindow->Y(), 50);
  EXPECT_EQ(TreeViewWindow->Width(), 260);
  EXPECT_EQ(TreeViewWindow->Height(), 300);
  // The Tools window goes under the Elements window where that now is.
  EXPECT_EQ(ToolsWindowShape->x, 40);
  EXPECT_EQ(ToolsWindowShape->y, 350);
  EXPECT_EQ(ToolsWindow->Y(), 350);
}

// Places saved at 100 % on a wide screen lie past the right edge of the same
// screen at 200 %: the window comes back onto the screen, keeping its height
// and its distance from the top.
TEST(MainWindowLayout, ASavedShapeOffEveryScreenComesBackOntoIt) {
  // The shapes are read once, when the application is built.
  if (App) GTEST_SKIP() << "the application was built by an earlier test of this process";
  PrepareTestProgram();
  ASSERT_TRUE(SaveFileAtomically(WindowShapesPath(), [](TStream& s) {
    for (const char* line : {"windows shapes", "TreeViewWindow", "3206", "50", "260", "300"})
      s.WriteLine(line);
    return true;
  }));
  BuildTestApplication();
  const std::vector<TScreenRect> screens = ScreenAreas();
  ASSERT_EQ(screens.size(), 1u);
  const TScreenRect& screen = screens[0];
  EXPECT_EQ(TreeViewWindowShape->x, screen.x + screen.w - 260);
  EXPECT_EQ(TreeViewWindowShape->y, 50);
  EXPECT_EQ(TreeViewWindowShape->w, 260);
  EXPECT_EQ(TreeViewWindowShape->h, 300);
  EXPECT_EQ(TreeViewWindow->X(), TreeViewWindowShape->x);
  EXPECT_EQ(TreeViewWindow->Height(), 300);
}

TEST_F(AppTest, ConstructionShowsTheToolbarElementsAndTools) {
  EXPECT_FALSE(MainWindow->Hidden());
  EXPECT_FALSE(GGToolbar->Group->Hidden());
  EXPECT_FALSE(TreeViewWindow->Hidden());
  EXPECT_FALSE(ToolsWindow->Hidden());
  EXPECT_TRUE(ColorsWindow->Hidden());
  EXPECT_TRUE(PresetsWindow->Hidden());
  for (const TGadgetRef& dialog : Dialogs()) EXPECT_TRUE(dialog->Hidden()) << dialog->Text();
  EXPECT_EQ(SplashWindow, nullptr);
  EXPECT_EQ(MainWindow->Text(), "Quillora");
  EXPECT_EQ(WindowsManager->state, TWindowsManager::NORMAL);
  EXPECT_EQ(Canvas->Width(), CanvasArea->ClientWidth());
  EXPECT_EQ(CanvasArea->Y(), ToolbarHeight);
}

// The new board's colour layer brings the Colors and Presets windows once
// Board Setup has closed: a window manager stacks a window shown while a
// dialog has the keyboard below that dialog, and marks it as wanting the
// user's attention.
TEST_F(AppTest, NewBoardsSideWindowsShowOnceBoardSetupHasClosed) {
  ASSERT_TRUE(ColorsWindow->Hidden());
  ASSERT_TRUE(PresetsWindow->Hidden());
  // Noted after the layer is chosen and after the board opens, either of
  // which may show them.
  std::vector<std::string> shownBesideSetup;
  const auto note = [&] {
    for (const auto& [name, side] : {std::pair{"Colors", ColorsWindow}, {"Presets", PresetsWindow}})
      if (!side->Hidden() && !BoardSetupWindow->Hidden()) shownBesideSetup.push_back(name);
  };
  const auto choose = ChangeSelectedElementHook;
  const auto open = OpenActiveBoardHook;
  ChangeSelectedElementHook = [&](TLayerElement* element) {
    choose(element);
    note();
  };
  OpenActiveBoardHook = [&] {
    open();
    note();
  };
  NewBoard();
  ChangeSelectedElementHook = choose;
  OpenActiveBoardHook = open;
  EXPECT_FALSE(ColorsWindow->Hidden());
  EXPECT_FALSE(PresetsWindow->Hidden());
  EXPECT_EQ(shownBesideSetup, std::vector<std::string>{});
}

// The side windows' shapes are outer sizes: by default their frames meet
// and none lies over another or off the screen, and the shapes saved at the
// end are those they were made with.
TEST_F(AppTest, SideWindowFramesMeetWithoutOverlapping) {
  PresetsWindow->Show();
  ProcessToolkitEvents();
  const TGadgetRef sides[] = {PresetsWindow, TreeViewWindow, ToolsWindow};
  // The windows are framed: without a frame this would prove nothing.
  ASSERT_LT(TreeViewWindow->ClientHeight(), TreeViewWindow->Height());
  const std::vector<TScreenRect> screens = ScreenAreas();
  ASSERT_EQ(screens.size(), 1u);
  const TScreenRect& screen = screens[0];
  for (const TGadgetRef& a : sides) {
    SCOPED_TRACE(a->Text());
    EXPECT_GE(a->X(), screen.x);
    EXPECT_GE(a->Y(), screen.y);
    EXPECT_LE(a->X() + a->Width(), screen.x + screen.w);
    EXPECT_LE(a->Y() + a->Height(), screen.y + screen.h);
    for (const TGadgetRef& b : sides) {
      if (a == b) continue;
      const bool apart = a->X() + a->Width() <= b->X() || b->X() + b->Width() <= a->X() ||
                         a->Y() + a->Height() <= b->Y() || b->Y() + b->Height() <= a->Y();
      EXPECT_TRUE(apart) << "over " << b->Text();
    }
  }
  EXPECT_EQ(TreeViewWindow->Width(), SideWindowWidth);
  EXPECT_EQ(ToolsWindow->Y(), TreeViewWindow->Y() + TreeViewWindow->Height());
  EXPECT_EQ(PresetsWindow->X() + PresetsWindow->Width(), TreeViewWindow->X());

  const TWindowShape made[] = {*PresetsWindowShape, *TreeViewWindowShape, *ToolsWindowShape};
  ASSERT_EQ(SaveWindowsShapes(), 0);
  for (const TWindowShape& shape : made) {
    SCOPED_TRACE(shape.nameID);
    const auto saved = TWindowShape::Make(shape.nameID, 0, 0, 0, 0);
    EXPECT_EQ(saved->x, shape.x);
    EXPECT_EQ(saved->y, shape.y);
    EXPECT_EQ(saved->w, shape.w);
    EXPECT_EQ(saved->h, shape.h);
  }
  PresetsWindow->Hide();
}

namespace {

// The side windows stand by the main window's client area as the window
// system reports it: Presets and Elements under the toolbar against its
// right edge, Tools under Elements down to the canvas area's bottom, Colors
// at its left edge below the toolbar (right under it where the screen is
// too low for it).
void ExpectSideWindowsByTheClientArea() {
  const TScreenRect client = WindowClientArea(MainWindow.get());
  const int32_t toolbarBottom = client.y + ToolbarHeight;
  EXPECT_EQ(TreeViewWindow->X() + TreeViewWindow->Width(), client.x + client.w);
  EXPECT_EQ(TreeViewWindow->Y(), toolbarBottom);
  EXPECT_EQ(PresetsWindow->X() + PresetsWindow->Width(), TreeViewWindow->X());
  EXPECT_EQ(PresetsWindow->Y(), toolbarBottom);
  EXPECT_EQ(ToolsWindow->X(), TreeViewWindow->X());
  EXPECT_EQ(ToolsWindow->Y(), TreeViewWindow->Y() + TreeViewWindow->Height());
  EXPECT_EQ(ToolsWindow->Y() + ToolsWindow->Height(), toolbarBottom + CanvasArea->ClientHeight());
  EXPECT_EQ(ColorsWindow->X(), client.x);
  EXPECT_GE(ColorsWindow->Y(), toolbarBottom);
  // Its height is its content's, the swatches shown or folded away.
  EXPECT_EQ(ColorsWindow->Height(),
            ShowColorsSwatches == 1 ? TGGcolors::hWithSwatches : TGGcolors::hNoSwatches);
}

std::vector<TScreenRect> SideWindowShapes() {
  std::vector<TScreenRect> shapes;
  for (const TGadgetRef& window : {ColorsWindow, PresetsWindow, TreeViewWindow, ToolsWindow})
    shapes.push_back({window->X(), window->Y(), window->Width(), window->Height()});
  return shapes;
}

}  // namespace

// A frame, a title bar and the menu bar lie above the client area.
TEST_F(AppTest, SideWindowsStandByTheClientAreaUnderTheToolbar) {
  ASSERT_GT(WindowClientArea(MainWindow.get()).y, MainWindow->Y());
  ExpectSideWindowsByTheClientArea();
}

// A window manager may maximise the main window only after start-up placed
// the side windows by the window as it was made: they follow the maximised
// window's client area. Once the maximise has landed, or once the user has
// moved a side window, none moves with the main window any more.
TEST_F(AppTest, SideWindowsFollowAMaximiseThatLandsLate) {
  const TWindowPlace made = MainWindowPlace(DesktopWidth(), DesktopHeight());
  auto startWithTheMaximiseToCome = [&] {
    SimulateWindowRestored(MainWindow.get());
    MainWindow->SetShape(made.x, made.y, made.w, made.h);
    Pump();
    PlaceSideWindowsByDefault();
  };
  auto maximise = [] {
    MaximizeWindow(MainWindow.get());
    Pump();
  };
  startWithTheMaximiseToCome();
  ExpectSideWindowsByTheClientArea();
  const TScreenRect small = WindowClientArea(MainWindow.get());
  maximise();
  ASSERT_NE(WindowClientArea(MainWindow.get()), small);
  ExpectSideWindowsByTheClientArea();

  std::vector<TScreenRect> before = SideWindowShapes();
  SimulateWindowRestored(MainWindow.get());
  Pump();
  ASSERT_EQ(WindowClientArea(MainWindow.get()), small);
  EXPECT_EQ(SideWindowShapes(), before) << "restored";
  maximise();
  EXPECT_EQ(SideWindowShapes(), before) << "maximised again";

  // The user moves Elements once it stands where placed.
  startWithTheMaximiseToCome();
  TScreenRect kept;
  ASSERT_TRUE(ProcessToolkitEventsUntil(
      [&] { return !WindowPlacementPending(TreeViewWindow.get(), kept); }));
  SimulateWindowReportedAt(TreeViewWindow.get(), kept.x - 40, kept.y + 20);
  Pump();
  ASSERT_TRUE(WindowShapedByUser(TreeViewWindow.get()));
  before = SideWindowShapes();
  maximise();
  EXPECT_EQ(SideWindowShapes(), before) << "Elements moved";
  // The side windows may still grow as high as the client area has come to.
  const int32_t high = WindowClientArea(MainWindow.get()).h;
  ASSERT_GT(high, small.h);
  ToolsWindow->SetShape(ToolsWindow->X(), ToolsWindow->Y(), ToolsWindow->Width(), high);
  EXPECT_EQ(ToolsWindow->Height(), high);

  // A move that ends on the very place Elements was given leaves it there.
  startWithTheMaximiseToCome();
  ASSERT_TRUE(ProcessToolkitEventsUntil(
      [&] { return !WindowPlacementPending(TreeViewWindow.get(), kept); }));
  const TScreenRect given = kept;
  SimulateWindowReportedAt(TreeViewWindow.get(), given.x - 40, given.y + 20);
  Pump();
  // The report places the window's client, the shape counts its frame.
  WindowPlacementPending(TreeViewWindow.get(), kept);
  const int32_t dx = given.x - 40 - kept.x, dy = given.y + 20 - kept.y;
  SimulateWindowReportedAt(TreeViewWindow.get(), given.x + dx, given.y + dy);
  Pump();
  WindowPlacementPending(TreeViewWindow.get(), kept);
  ASSERT_EQ(kept, given);
  ASSERT_TRUE(WindowShapedByUser(TreeViewWindow.get()));
  maximise();
  ExpectSideWindowsByTheClientArea();
  PlaceSideWindowsByDefault();
}

// A window manager may maximise the main window in a frame larger than the
// screen's work area, its borders off the screen (icewm): maximised as its
// state says, the side windows then stay where they are when the user
// restores the window.
TEST_F(AppTest, AMaximiseInAFrameLargerThanTheScreenLands) {
  const TWindowPlace made = MainWindowPlace(DesktopWidth(), DesktopHeight());
  SimulateWindowRestored(MainWindow.get());
  MainWindow->SetShape(made.x, made.y, made.w, made.h);
  Pump();
  PlaceSideWindowsByDefault();
  SimulateFrameSides(MainWindow.get(), 5, 30, 5, 5);
  MaximizeWindow(MainWindow.get());
  Pump();
  const std::vector<TScreenRect> areas = ScreenAreas();
  ASSERT_FALSE(areas.empty());
  ASSERT_GT(WindowOuterWidth(MainWindow.get()), areas[0].w);
  ExpectSideWindowsByTheClientArea();
  const std::vector<TScreenRect> before = SideWindowShapes();
  SimulateWindowRestored(MainWindow.get());
  Pump();
  EXPECT_EQ(SideWindowShapes(), before);
  SimulateOwnFrame(MainWindow.get());
}

// Whatever a window manager does to the shown side windows before the
// maximise lands, their arrangement follows the maximised window's client
// area: a frame it gives late, or its own first place for a window.
struct TManagerCase {
  const char* name;
  std::function<void(TGadget*)> before, after;
};

void PrintTo(const TManagerCase& c, std::ostream* os) {
  *os << c.name;
}

class SideWindowsFollowAMaximise : public AppTest,
                                   public ::testing::WithParamInterface<TManagerCase> {};

TEST_P(SideWindowsFollowAMaximise, WhateverTheWindowManagerDoesToThem) {
  const TWindowPlace made = MainWindowPlace(DesktopWidth(), DesktopHeight());
  SimulateWindowRestored(MainWindow.get());
  MainWindow->SetShape(made.x, made.y, made.w, made.h);
  Pump();
  PlaceSideWindowsByDefault();
  Pump();
  const std::vector<TGadget*> shown = {TreeViewWindow.get(), ToolsWindow.get()};
  for (TGadget* window : shown) GetParam().before(window);
  Pump();
  MaximizeWindow(MainWindow.get());
  Pump();
  for (TGadget* window : shown) GetParam().after(window);
  TScreenRect kept;
  ASSERT_TRUE(ProcessToolkitEventsUntil([&] {
    Pump();
    return !WindowPlacementPending(TreeViewWindow.get(), kept) &&
           !WindowPlacementPending(ToolsWindow.get(), kept);
  }));
  ExpectSideWindowsByTheClientArea();
  for (TGadget* window : shown) SimulateOwnFrame(window);
}

// The side windows shown are hidden, then shown again while the window
// manager has yet to frame them.
void ShowAgainUnframed(TGadget* w) {
  w->Hide();
  ProcessToolkitEvents();
  SimulateFrameWithheld(w, true);
  w->Show();
  ProcessToolkitEvents();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SideWindowsFollowAMaximise,
    ::testing::Values(TManagerCase{"framed_late", ShowAgainUnframed,
                                   [](TGadget* w) { SimulateFrameWithheld(w, false); }},
                      TManagerCase{"put_elsewhere_first",
                                   [](TGadget* w) {
                                     ShowAgainUnframed(w);
                                     SimulateWindowReportedAt(w, 20, 30);
                                   },
                                   [](TGadget* w) { SimulateFrameWithheld(w, false); }}),
    [](const ::testing::TestParamInfo<TManagerCase>& info) { return info.param.name; });

// A window manager sizes Elements for the frame it is putting around it
// before the program has fitted the window to that frame: the limit the
// main window's client area sets meanwhile still lets Elements be as high
// as the shape it keeps. Taken from the size it stood at, the limit shrank
// the window by its frame once the frame was fitted.
TEST_F(AppTest, ASideWindowBeingFramedMayStillBeAsHighAsItsShape) {
  TGadget* elements = TreeViewWindow.get();
  const TScreenRect stood = {elements->X(), elements->Y(), elements->Width(), elements->Height()};
  ShowAgainUnframed(elements);
  const int32_t low = WindowClientArea(MainWindow.get()).h / 2;
  const int32_t tall = low + 100;
  elements->SetShape(elements->X(), 20, elements->Width(), tall);
  Pump();
  SimulateWindowReportedSize(elements, elements->Width() - 2, tall - 13);
  Pump();
  EXPECT_EQ(SideWindowMaxHeight(elements, low), tall);
  SimulateFrameWithheld(elements, false);
  Pump();
  // Where it stood, for the tests after this one.
  SimulateOwnFrame(elements);
  elements->SetShape(stood.x, stood.y, stood.w, stood.h);
  Pump();
}

TEST_F(AppTest, SameStateTwiceRefreshesOnce) {
  auto counting = std::make_shared<TCountingGridSetup>();
  const auto original = GGgridSetup;
  GGgridSetup = counting;
  WindowsManager->SetState(TWindowsManager::GRID_SETUP);
  WindowsManager->SetState(TWindowsManager::GRID_SETUP);
  EXPECT_EQ(counting->updates, 1);
  EXPECT_FALSE(GridWindow->Hidden());
  WindowsManager->SetState(TWindowsManager::NORMAL);
  EXPECT_TRUE(GridWindow->Hidden());
  GGgridSetup = original;
}

TEST_F(AppTest, PickerFromBoardSetupSitsBesideItAndReturnsToIt) {
  WindowsManager->SetState(TWindowsManager::BOARD_SETUP);
  auto owner = std::make_shared<TCountingGroup>();
  WindowsManagerState.ColorPickerOwner = owner;
  WindowsManager->SetState(TWindowsManager::COLOR_PICKER);
  EXPECT_FALSE(ColorPickerWindow->Hidden());
  // Beside it, as far as the screen has room.
  TGadget* picker = ColorPickerWindow.get();
  TScreenRect kept;
  ASSERT_TRUE(ProcessToolkitEventsUntil([&] { return !WindowPlacementPending(picker, kept); }));
  const TScreenRect beside{BoardSetupWindow->X() + WindowOuterWidth(BoardSetupWindow.get()) + 10,
                           BoardSetupWindow->Y() + WindowOuterHeight(BoardSetupWindow.get()) / 2,
                           WindowOuterWidth(picker), WindowOuterHeight(picker)};
  EXPECT_EQ(
      (TScreenRect{picker->X(), picker->Y(), WindowOuterWidth(picker), WindowOuterHeight(picker)}),
      FitShapeOnScreens(beside, ScreenAreas()));
  EXPECT_TRUE(BoardSetupWindow->Disabled());
  // Its close box returns to the dialog below.
  EmitEvent(TEvent::Make(EVENT_WINDOW_CLOSE, ColorPickerWindow));
  Pump();
  EXPECT_EQ(WindowsManager->state, TWindowsManager::BOARD_SETUP);
  EXPECT_TRUE(ColorPickerWindow->Hidden());
  EXPECT_FALSE(BoardSetupWindow->Disabled());
  EXPECT_EQ(WindowsManagerState.ColorPickerOwner, owner);
  EXPECT_EQ(owner->updates, 0);
  WindowsManager->SetState(TWindowsManager::NORMAL);
  WindowsManagerState.ColorPickerOwner = nullptr;
}

TEST_F(AppTest, PickerFromAnElementsPanelRefreshesAndClearsItsOwner) {
  auto owner = std::make_shared<TCountingGroup>();
  WindowsManagerState.ColorPickerOwner = owner;
  WindowsManager->SetState(TWindowsManager::COLOR_PICKER);
  EmitEvent(TEvent::Make(EVENT_WINDOW_CLOSE, ColorPickerWindow));
  Pump();
  EXPECT_EQ(WindowsManager->state, TWindowsManager::NORMAL);
  EXPECT_TRUE(ColorPickerWindow->Hidden());
  EXPECT_EQ(owner->updates, 1);
  EXPECT_EQ(WindowsManagerState.ColorPickerOwner, nullptr);
}

TEST_F(AppTest, ColourAdjustmentsOnlyForTheSelectedBitmapLayer) {
  for (const auto& [state, window] :
       {std::pair{TWindowsManager::CHANGE_HSL, HueSaturationWindow},
        std::pair{TWindowsManager::CHANGE_BRIGHTNESS, BrightnessContrastWindow}}) {
    SCOPED_TRACE(state);
    auto layer = std::make_shared<TBitmapLayer>();
    auto mask = TMask::Make(layer.get());
    ActiveMask = mask;
    SelectedElement = mask;
    WindowsManager->SetState(state);
    EXPECT_EQ(WindowsManager->state, TWindowsManager::NORMAL);
    EXPECT_TRUE(window->Hidden());
    EXPECT_FALSE(MainWindow->Disabled());
    ActiveMask = nullptr;
    ActiveBitmapLayer = layer;
    SelectedElement = layer;
    WindowsManager->SetState(state);
    EXPECT_EQ(WindowsManager->state, state);
    EXPECT_FALSE(window->Hidden());
    WindowsManager->SetState(TWindowsManager::NORMAL);
    ClearActiveElements();
  }
}

TEST_F(AppTest, EachDialogStateEnablesOnlyItsDialogAndPresets) {
  const std::pair<int32_t, TGadgetRef> states[] = {
      {TWindowsManager::BOARD_SETUP, BoardSetupWindow},
      {TWindowsManager::GRID_SETUP, GridWindow},
      {TWindowsManager::COLOR_PICKER, ColorPickerWindow},
      {TWindowsManager::BRUSH_EDITOR, BrushEditorWindow},
      {TWindowsManager::POSE_CONSTRUCTOR, PoseConstructorWindow},
      {TWindowsManager::ENTER_TEXT, TextWindow},
      {TWindowsManager::RESIZE_BOARD, ResizeBoardWindow},
      {TWindowsManager::CHANGE_BRIGHTNESS, BrightnessContrastWindow},
      {TWindowsManager::PRESETS_MANAGER, PresetsManagerWindow},
      {TWindowsManager::BRUSH_MANAGER, BrushImagesManagerWindow},
      {TWindowsManager::RENAME, NewNameWindow},
      {TWindowsManager::ENTER_NAME, EnterNameWindow},
      {TWindowsManager::EXPORT, ExportImageWindow},
      {TWindowsManager::SETTINGS, SettingsWindow},
      {TWindowsManager::ABOUT, AboutWindow},
      {TWindowsManager::BOARD_TEXTURE, BoardTextureWindow},
      {TWindowsManager::DEFINE_SHORTCUTS, KeyboardShortcutsWindow},
  };
  // The managed windows: all but Presets and the Pose Constructor, which
  // only its own state enables (and which is hidden in every other).
  std::vector<TGadgetRef> all;
  for (const TGadgetRef& window : Dialogs())
    if (window != PoseConstructorWindow) all.push_back(window);
  for (const TGadgetRef& window : {MainWindow, TreeViewWindow, ToolsWindow, ColorsWindow})
    all.push_back(window);
  // Brightness/Contrast opens on a selected colour layer only, the brush
  // editor with a brush to edit.
  auto layer = std::make_shared<TBitmapLayer>();
  ActiveBitmapLayer = layer;
  SelectedElement = layer;
  const TGadgetsGroupRef toolbox = ActiveToolbox;
  const std::shared_ptr<TTool> tool = ActiveTool;
  ActiveToolbox = GGbitmapLayer;
  ActiveTool = CurrentBrushTool;
  for (const auto& [state, dialog] : states) {
    WindowsManager->SetState(TWindowsManager::NORMAL);
    WindowsManager->SetState(state);
    EXPECT_EQ(WindowsManager->state, state);
    EXPECT_FALSE(dialog->Hidden()) << dialog->Text();
    for (const TGadgetRef& window : all)
      EXPECT_EQ(window->Disabled(), window != dialog) << state << ": " << window->Text();
    if (dialog != PoseConstructorWindow) {
      EXPECT_TRUE(PoseConstructorWindow->Hidden()) << state;
    }
    EXPECT_FALSE(PresetsWindow->Disabled()) << state;
  }
  WindowsManager->SetState(TWindowsManager::NORMAL);
  for (const TGadgetRef& window : Dialogs()) EXPECT_TRUE(window->Hidden()) << window->Text();
  for (const TGadgetRef& window : {MainWindow, TreeViewWindow, ToolsWindow, ColorsWindow})
    EXPECT_FALSE(window->Disabled()) << window->Text();
  // A state with no dialog is only recorded.
  WindowsManager->SetState(TWindowsManager::NEW_FONT);
  EXPECT_EQ(WindowsManager->state, TWindowsManager::NEW_FONT);
  for (const TGadgetRef& window : {MainWindow, TreeViewWindow, ToolsWindow, ColorsWindow})
    EXPECT_FALSE(window->Disabled()) << window->Text();
  WindowsManager->SetState(TWindowsManager::NORMAL);
  // No brush in use (the bucket): the editor stays closed.
  ActiveTool = BucketToolSettings;
  WindowsManager->SetState(TWindowsManager::BRUSH_EDITOR);
  EXPECT_EQ(WindowsManager->state, TWindowsManager::NORMAL);
  EXPECT_TRUE(BrushEditorWindow->Hidden());
  ActiveToolbox = toolbox;
  ActiveTool = tool;
  ClearActiveElements();
}

namespace {
// Calls `look` on every scroll panel of the program's windows with the title
// of its window. The tool option groups share one place: each panel is
// looked at shown alone, the gadgets holding it that were hidden shown
// without their siblings, and its window enabled for the while (a dialog
// is disabled but in its own state).
void ForEachScrollPanelShown(const std::function<void(TGadget*, const std::string&)>& look) {
  std::function<void(TGadget*, const std::string&)> visit = [&](TGadget* gadget,
                                                                const std::string& window) {
    const std::string& title = gadget->kind == GADGET_WINDOW ? gadget->Text() : window;
    if (gadget->kind == GADGET_SCROLLPANEL) {
      std::vector<TGadget*> shown, hidden;
      TGadget* window = nullptr;
      for (TGadget* g = gadget; g; g = g->parent) {
        if (!window && g->kind == GADGET_WINDOW) window = g;
        if (!g->Hidden()) continue;
        g->Show();
        shown.push_back(g);
        for (const TGadgetRef& sibling : g->parent ? g->parent->kids : std::vector<TGadgetRef>{}) {
          if (sibling.get() == g || sibling->Hidden()) continue;
          sibling->Hide();
          hidden.push_back(sibling.get());
        }
      }
      const bool disabled = window->Disabled();
      if (disabled) window->Enable();
      ProcessToolkitEvents();
      look(gadget, title);
      if (disabled) window->Disable();
      for (TGadget* g : shown) g->Hide();
      for (TGadget* g : hidden) g->Show();
    }
    for (const TGadgetRef& kid : gadget->kids) visit(kid.get(), title);
  };
  for (const TGadgetRef& window : AllWindows())
    if (!window->parent) visit(window.get(), window->Text());
  ProcessToolkitEvents();
}

}  // namespace

// Nothing the program scrolls is wider than its view at the size its
// window opens at, so no scrolled panel shows a horizontal bar.
TEST_F(AppTest, NoScrolledPanelScrollsSideways) {
  int32_t panels = 0;
  ForEachScrollPanelShown([&](TGadget* scroll, const std::string& window) {
    panels++;
    EXPECT_FALSE(ScrollBarShown(scroll, SLIDER_HORIZONTAL))
        << window << ": a client of " << scroll->ScrollClient()->Width() << " in "
        << scroll->Width();
  });
  EXPECT_GE(panels, 12);
}

namespace {
// The gadgets shown in a scroll panel's content, its client first, with
// where they lie in their window.
struct TShownGadget {
  TGadget* gadget;
  int32_t x, y;
};

void ShownGadgets(TGadget* gadget, std::vector<TShownGadget>& shown) {
  TShownGadget g{gadget, 0, 0};
  if (!GadgetOriginInWindow(gadget, g.x, g.y)) return;
  shown.push_back(g);
  for (const TGadgetRef& kid : gadget->kids) {
    TGadget* target = kid->Target();
    if (target && !target->Hidden()) ShownGadgets(target, shown);
  }
}

bool Holds(const TGadget* holder, const TGadget* gadget) {
  for (const TGadget* g = gadget; g; g = g->parent)
    if (g == holder) return true;
  return false;
}

// A point of the panel, in its own pixels, where the pointer is over it
// alone: in the scroll panel's view clear of its bar and in the window, and
// over no other gadget of the content but those holding the panel. False
// when there is none.
bool PointOverPanelAlone(const TShownGadget& panel, const std::vector<TShownGadget>& content,
                         TGadget* scroll, int32_t& x, int32_t& y) {
  constexpr int32_t BarWidth = 24;
  int32_t vx = 0, vy = 0;
  if (!GadgetOriginInWindow(scroll, vx, vy)) return false;
  TGadget* window = scroll;
  while (window->kind != GADGET_WINDOW) window = window->parent;
  const int32_t right = std::min(window->ClientWidth(), vx + scroll->Width() - BarWidth);
  const int32_t bottom = std::min(window->ClientHeight(), vy + scroll->Height());
  const auto over = [](const TShownGadget& g, int32_t wx, int32_t wy) {
    return wx >= g.x && wx < g.x + g.gadget->Width() && wy >= g.y && wy < g.y + g.gadget->Height();
  };
  for (y = 1; y < panel.gadget->Height(); y += 3) {
    for (x = 1; x < panel.gadget->Width(); x += 3) {
      const int32_t wx = panel.x + x, wy = panel.y + y;
      if (wx < vx || wx >= right || wy < vy || wy >= bottom) continue;
      bool alone = true;
      for (const TShownGadget& other : content)
        alone = alone && (Holds(other.gadget, panel.gadget) || !over(other, wx, wy));
      if (alone) return true;
    }
  }
  return false;
}

}  // namespace

// The wheel turned over the content of a scrolled panel, over any panel of
// the program's own widgets in it, moves the content down when it is higher
// than its view (as a short window or a long list makes it), and moves
// nothing when it fits. The brush grids hold the brushes once their dialogs
// have opened, the Elements window a board's rows once there is one.
TEST_F(AppTest, TheWheelScrollsEveryScrolledPanelThatOverflows) {
  const TGadgetsGroupRef toolbox = ActiveToolbox;
  const std::shared_ptr<TTool> tool = ActiveTool;
  ActiveToolbox = GGbitmapLayer;
  ActiveTool = CurrentBrushTool;
  for (const int32_t state : {TWindowsManager::BRUSH_EDITOR, TWindowsManager::BRUSH_MANAGER}) {
    WindowsManager->SetState(state);
    ASSERT_EQ(WindowsManager->state, state);
    WindowsManager->SetState(TWindowsManager::NORMAL);
  }
  ActiveToolbox = toolbox;
  ActiveTool = tool;
  NewBoard();  // rows in the Elements window
  int32_t scrolls = 0, wheels = 0;
  ForEachScrollPanelShown([&](TGadget* scroll, const std::string& window) {
    scrolls++;
    const int32_t x = scroll->X(), y = scroll->Y(), w = scroll->Width(), h = scroll->Height();
    const int32_t content = scroll->ScrollClient()->Height();
    ASSERT_GT(content, 10) << window;
    for (const bool overflows : {true, false}) {
      SCOPED_TRACE(testing::Message() << window << ": content " << content << " high"
                                      << (overflows ? " in a view 10 less" : ""));
      scroll->SetShape(x, y, w, overflows ? std::min(h, content - 10) : content);
      ProcessToolkitEvents();
      ASSERT_EQ(ScrollBarShown(scroll, SLIDER_VERTICAL), overflows);
      std::vector<TShownGadget> shown;
      ShownGadgets(scroll->ScrollClient().get(), shown);
      for (const TShownGadget& panel : shown) {
        int32_t px = 0, py = 0;
        if (panel.gadget->kind != GADGET_PANEL ||
            !PointOverPanelAlone(panel, shown, scroll, px, py))
          continue;
        SCOPED_TRACE(testing::Message()
                     << "a panel at (" << panel.x << ", " << panel.y << ") of the window");
        scroll->ScrollTo(0, 0);
        SimulateWheel(panel.gadget, px, py, -120);  // towards the user
        Pump();
        EXPECT_EQ(scroll->ScrollY() > 0, overflows);
        wheels++;
      }
    }
    scroll->SetShape(x, y, w, h);
    scroll->ScrollTo(0, 0);
  });
  CloseActiveBoard();
  EXPECT_GE(scrolls, 12);
  EXPECT_GE(wheels, 2 * scrolls);
}

namespace {
// The pose constructor closes itself: a name it refuses keeps it open with
// the pose being made.
TEST_F(AppTest, ARefusedPoseNameKeepsTheConstructorOpen) {
  WindowsManager->SetState(TWindowsManager::POSE_CONSTRUCTOR);
  SimulateClick(GGPoseConstructor->Bnew.get());
  Pump();
  ASSERT_TRUE(GGPoseConstructor->Pose);
  GGPoseConstructor->TFname->SetText("a/b");
  Responder->records.clear();
  SimulateClick(GGPoseConstructor->Bok.get());
  Pump();
  EXPECT_EQ(WindowsManager->state, TWindowsManager::POSE_CONSTRUCTOR);
  ASSERT_EQ(Responder->records.size(), 1u);
  EXPECT_EQ(Responder->records[0].text, "The name is not valid!");
  EXPECT_TRUE(GGPoseConstructor->Pose);
  // Its canvas is drawn unturned and unflipped whatever the board's view
  // does, and the pointer over it is read the same way.
  const int32_t rotation = ViewRotation, flipped = ViewFlippedHorizontally;
  ViewRotation = 90;
  ViewFlippedHorizontally = 1;
  SimulateMouseMove(GGPoseConstructor->PECanvas.get(), 30, 40);
  Pump();
  EXPECT_EQ(Mouse.xP, 30);
  EXPECT_EQ(Mouse.yP, 40);
  ViewRotation = rotation;
  ViewFlippedHorizontally = flipped;
  SimulateClick(GGPoseConstructor->Bcancel.get());
  Pump();
  EXPECT_EQ(WindowsManager->state, TWindowsManager::NORMAL);
}

}  // namespace
