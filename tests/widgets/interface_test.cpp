// The GUI base module's globals: event ids, interface colours, images and icon
// sets (from the embedded copies when there is no data folder), the status
// text, the side windows and the saved window shapes.
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "brushes/painting_colors.h"
#include "foundation/foundation_hooks.h"
#include "foundation/paths.h"
#include "foundation/resources.h"
#include "foundation/user_folders.h"
#include "platform/files.h"
#include "platform/gui_windows.h"
#include "platform/stream.h"
#include "raster/raster_services.h"
#include "widgets/base/interface_globals.h"
#include "widgets/base/interface_images.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/side_windows.h"
#include "widgets/base/status_text.h"
#include "widgets/base/ui_colors.h"
#include "widgets/base/window_shape.h"
#include "widgets_test_setup.h"

namespace {

class Interface : public WidgetTest {};

TEST_F(Interface, EventIdsColoursAndLists) {
  // The two ids are checked against the start of the user range and against each other, not
  // against fixed numbers.
  EXPECT_GE(EventRunLogic, int32_t(EVENT_USER_FIRST));
  EXPECT_EQ(EventColorChanged, EventRunLogic + 1);
  EXPECT_EQ(UserEventDescription(EventRunLogic), "event run logic");
  EXPECT_EQ(UserEventDescription(EventColorChanged), "event color changed");
  ASSERT_TRUE(SmallGuiFont);
  EXPECT_EQ(SmallGuiFont->size, 11);
  EXPECT_TRUE(BlendModes.empty());
  auto helper = TBlendModeHelper::Make("multiply", 1);
  EXPECT_EQ(helper->nameID, "multiply");
  EXPECT_EQ(helper->value, 1);

  ASSERT_EQ(UiColors.size(), 18u);
  // The list is ordered by id without gaps: index 0 holds id 1, and index 17 holds id 18.
  for (size_t i = 0; i < UiColors.size(); i++) EXPECT_EQ(UiColors[i]->id, int32_t(i + 1));
  struct {
    // A reference to the global itself, so the table adds no owner of the colour.
    const TColorRef& color;
    int32_t id, r, g, b;
    float alpha;
  } const named[] = {
      {ColorGray, 1, 128, 128, 128, 1},      {ColorGridDefault, 2, 0, 0, 128, 0.3f},
      {ColorGreen, 3, 0, 128, 0, 1},         {ColorWhite, 4, 255, 255, 255, 1},
      {ColorBlack, 5, 0, 0, 0, 1},           {ColorDarkRed, 6, 96, 0, 0, 1},
      {ColorDarkGray, 8, 69, 69, 69, 1},     {ColorRed, 9, 195, 0, 0, 1},
      {ColorMediumRed, 10, 160, 0, 0, 1},    {ColorTransparent, 0, 0, 0, 0, 0},
      {ColorLightGray, 0, 210, 210, 210, 1}, {WorkspaceBackgroundColor, 0, 128, 128, 128, 1},
  };
  // Entries with id 0 are not part of UiColors, whose ids run from 1 to 18. They are reachable
  // only through their own globals.
  for (const auto& n : named) {
    EXPECT_EQ(n.color->id, n.id);
    EXPECT_EQ(n.color->R, n.r);
    EXPECT_EQ(n.color->G, n.g);
    EXPECT_EQ(n.color->B, n.b);
    EXPECT_FLOAT_EQ(n.color->alpha, n.alpha);
  }
  // Index 6 is id 7, the one id up to 10 that the table above leaves out.
  EXPECT_EQ(UiColors[6]->R, 128);
  // Ids 11 to 18 hold the same value as id 1, the mid grey.
  for (size_t i = 10; i < 18; i++) EXPECT_EQ(UiColors[i]->RGBA, UiColors[0]->RGBA);

  EXPECT_EQ(SplinesFillColor->RGBA, TColor::Create(255, 255, 200, 1).RGBA);
  EXPECT_EQ(TextColor->RGBA, TColor::Create(0, 0, 0, 1).RGBA);
  // A power of two is returned unchanged (64), anything above goes up to the next one (65 gives
  // 128), and zero or a negative number gives 1.
  for (auto [n, power] : {std::pair{0, 1}, {1, 1}, {64, 64}, {65, 128}, {-3, 1}})
    EXPECT_EQ(NextPowerOfTwo(n), power);
}

TEST_F(Interface, ImagesLoadFromTheEmbeddedCopiesAndSetsCutTheirOwnCell) {
  // The working directory belongs to the whole process, so it is remembered here and put back
  // before the folder is deleted.
  char here[PATH_MAX];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  // mkdtemp replaces the X characters in place, so this must be a writable array and not a pointer
  // to a literal.
  char pattern[] = "/tmp/quillora-widgets-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  ASSERT_EQ(chdir(pattern), 0);  // no "data/" folder here
  // From here until the directory is changed back only EXPECT is used. A failed ASSERT would leave
  // the function early, with the process still inside the temporary folder.
  EXPECT_EQ(PathExists("data/graphics/i_tools.png"), 0);
  LoadInterfaceImages();
  // Loaded separately, because the checks below need the uncut strips to take the expected cells
  // from.
  TPixmapRef tools = LoadInterfacePixmap("i_tools.png");
  TPixmapRef eye = LoadInterfacePixmap("i_eye.png");
  ASSERT_EQ(chdir(here), 0);
  DeleteFolder(pattern, true);

  struct {
    const char* name;
    const TPixmapRef& pixmap;
    int32_t w, h;
  } const images[] = {
      {"i_mouse_over", PixmapMouseOver, 24, 24},
      {"i_active", PixmapActive, 24, 24},
      {"i_mouse_overB", PixmapMouseOverB, 18, 18},
      {"i_activeB", PixmapActiveB, 18, 18},
      {"i_view", PixmapView, 480, 24},
      {"i_vertical_spacer", PixmapVerticalSpacer, 2, 26},
      {"i_color_black", PixmapColorBlack, 17, 17},
      {"i_color_transparent", PixmapColorTransparent, 17, 17},
      {"i_arrow_downA", PixmapArrowDownA, 12, 11},
      {"i_close", PixmapClose, 12, 11},
      {"i_clipping", PixmapClipping, 12, 12},
      {"i_rulers_markers", PixmapRulersMarkers, 66, 11},
      {"i_rulers_markersB", PixmapRulersMarkersB, 150, 15},
      {"i_resize_window", PixmapResizeWindow, 12, 12},
  };
  for (const auto& image : images) {
    // A missing image has to stop the test here, since the next lines dereference it.
    ASSERT_TRUE(image.pixmap) << image.name;
    EXPECT_EQ(image.pixmap->format, PF_RGBA8888) << image.name;
    EXPECT_EQ(image.pixmap->width, image.w) << image.name;
    EXPECT_EQ(image.pixmap->height, image.h) << image.name;
  }
  ASSERT_TRUE(IconStripTreeView);
  EXPECT_EQ(IconStripTreeView->size, 12);
  EXPECT_EQ(IconStripTreeView->icons.size(), 10u);

  // Every set of a strip holds its own cell, over the right backgrounds.
  const auto sameBytes = [](const TPixmapRef& a, const TPixmapRef& b) {
    // Two missing pixmaps count as different, so a set that was never filled cannot pass. The size
    // check also keeps the loops inside both pixmaps.
    if (!a || !b || a->width != b->width || a->height != b->height) return false;
    for (int32_t y = 0; y < a->height; y++)
      for (int32_t x = 0; x < a->width; x++)
        if (a->ReadPixel(x, y) != b->ReadPixel(x, y)) return false;
    return true;
  };
  // The set at index k must come from cell k of the strip: Normal is the bare cell, while
  // MouseOver and Active have the same cell pasted over their backgrounds.
  for (size_t k = 0; k < IconsTools.size(); k++) {
    TPixmapRef cell = CopyStripCell(tools, int32_t(k), 24);
    EXPECT_TRUE(sameBytes(IconsTools[k]->Normal, cell)) << k;
    EXPECT_TRUE(sameBytes(IconsTools[k]->MouseOver, PasteIconPixmap(PixmapMouseOver, cell))) << k;
    EXPECT_TRUE(sameBytes(IconsTools[k]->Active, PasteIconPixmap(PixmapActive, cell))) << k;
    // Neighbouring sets must differ, which also shows that the strip itself does not hold the same
    // picture in adjacent cells.
    if (k > 0) {
      EXPECT_FALSE(sameBytes(IconsTools[k]->Normal, IconsTools[k - 1]->Normal)) << k;
    }
  }
  // Only the first set of each group is tested for presence; the widths below look at one chosen
  // element of each.
  for (const auto* sets : {&IconsTransformTools[0], &IconsLock[0], &IconsArrows[0]})
    EXPECT_TRUE(*sets);
  EXPECT_EQ(IconsTransformTools[8]->Normal->width, 24);
  EXPECT_EQ(IconsLock[3]->Normal->width, 24);
  EXPECT_EQ(IconsArrows[3]->Normal->width, 24);
  EXPECT_EQ(IconsResetTool->Normal->width, 24);
  EXPECT_EQ(IconsSourceLayer->Normal->width, 24);
  EXPECT_EQ(IconsSwatches[2]->Normal->width, 18);
  // Swatch icons are 18 pixels wide, so their background is the 18 by 18 B image and not the 24 by
  // 24 one.
  EXPECT_TRUE(sameBytes(IconsSwatches[1]->Active,
                        PasteIconPixmap(PixmapActiveB, IconsSwatches[1]->Normal)));
  // The eye strip has 16 pixel cells, and the greyed look is its third.
  EXPECT_TRUE(sameBytes(IconsEye->Greyed, CopyStripCell(eye, 2, 16)));
  // Compared by reference: hovering over the eye shows the very same pixmap.
  EXPECT_EQ(IconsEye->MouseOver, IconsEye->Normal);
}

TEST_F(Interface, StatusTextGoesToTheMainWindowOnlyWhenItChanges) {
  // The status setters take no window argument and write to this global, so it has to be set
  // first.
  MainWindow = CreateWindow("Main", 0, 0, 400, 300, nullptr,
                            WINDOW_TITLEBAR | WINDOW_STATUS | WINDOW_CLIENTCOORDS);
  SetStatusTextLeft("Loading...");
  SetStatusTextCenter("Move the frame spline.");
  SetStatusTextRight("1000 x 800");
  // The three parts are kept apart and joined with tabs in the order left, centre, right.
  EXPECT_EQ(StatusText(MainWindow.get()), "Loading...\tMove the frame spline.\t1000 x 800");
  // The same text again leaves the status bar alone: a text put there by
  // someone else stays until a part really changes.
  SetStatusText(MainWindow.get(), "other\t\t");
  SetStatusTextCenter("Move the frame spline.");
  EXPECT_EQ(StatusText(MainWindow.get()), "Loading...\tMove the frame spline.\t1000 x 800");
  SetStatusTextLeft("");
  // An emptied part still keeps its tab, so the centre and right texts stay in their own fields.
  EXPECT_EQ(StatusText(MainWindow.get()), "\tMove the frame spline.\t1000 x 800");
  SetStatusTextCenter("");
  SetStatusTextRight("");
  // The setters must also cope with having no main window, as the next two calls show.
  MainWindow = nullptr;
  SetStatusTextLeft("no window");  // nothing to show it on
  // With this, all three parts were last set to empty, so no text is left set for a later test.
  SetStatusTextLeft("");
}

TEST_F(Interface, SideWindowsComeBackInFrontAndHiddenOnesStayHidden) {
  MainWindow = window;
  TreeViewWindow =
      CreateWindow("Elements", 0, 0, 100, 100, window.get(), WINDOW_TITLEBAR | WINDOW_TOOL);
  // Created hidden, so it can be seen whether the refresh wrongly shows a window that was hidden
  // before.
  ToolsWindow = CreateWindow("Tools", 0, 0, 100, 100, window.get(),
                             WINDOW_TITLEBAR | WINDOW_TOOL | WINDOW_HIDDEN);
  // A side window that does not exist is a valid state for the refresh.
  ColorsWindow = nullptr;
  RefreshSideWindows();
  // The toolkit gets to process what the refresh caused before the visibility is read.
  ProcessToolkitEvents();
  EXPECT_FALSE(TreeViewWindow->Hidden());
  EXPECT_TRUE(ToolsWindow->Hidden());
  // These globals hold references, so without this the windows would stay alive after the test.
  MainWindow = TreeViewWindow = ToolsWindow = nullptr;
}

class WindowShapes : public WidgetTest {};

TEST_F(WindowShapes, RecordsAreTakenOnlyWhenAWindowCanUseThem) {
  // The expected values 1, 2, 3, 4 mean that the record was refused and the shape kept what it
  // had. A negative position is accepted, as with -1920, while the zero width case ends with the
  // defaults.
  struct {
    const char* file;
    int32_t x, y, w, h;
  } const cases[] = {
      {"good.txt", 40, 50, 200, 300},
      {"header_with_blank.txt", 1, 2, 3, 4},  // the whole file ignored: defaults
      {"name_twice.txt", 40, 50, 200, 300},
      {"number_with_text.txt", -12, 7, 200, 300},
      {"record_cut_short.txt", 1, 2, 3, 4},
      {"huge_number.txt", 1, 2, 3, 4},
      {"zero_width.txt", 1, 2, 3, 4},
      {"crlf_no_final_newline.txt", -1920, 0, 200, 300},
  };
  for (const auto& c : cases) {
    TWindowShape shape;
    // Load picks its record by this name, so it has to be set before the call.
    shape.nameID = "ToolsWindow";
    // Four different small numbers, so that a kept default cannot be mistaken for a loaded value
    // or for another field.
    shape.Set(1, 2, 3, 4);
    TStreamRef stream =
        OpenReadStream(std::string(QUILLORA_FIXTURES_DIR) + "/widgets/window_shapes/" + c.file);
    ASSERT_TRUE(stream) << c.file;
    shape.Load(*stream);
    EXPECT_EQ(shape.x, c.x) << c.file;
    EXPECT_EQ(shape.y, c.y) << c.file;
    EXPECT_EQ(shape.w, c.w) << c.file;
    EXPECT_EQ(shape.h, c.h) << c.file;
  }
}

TEST_F(WindowShapes, SavedShapesComeBackFromTheUserFolder) {
  char pattern[] = "/tmp/quillora-shapes-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  // GameCustom is global and is swapped for an object that points into the temporary folder. The
  // old one is put back at the end.
  auto saved = GameCustom;
  GameCustom = std::make_shared<TGameCustom>();
  GameCustom->subPath = std::string(pattern) + "/";
  // Missing file: the defaults.
  auto missing = TWindowShape::Make("ColorsWindow", 10, 60, 130, 600);
  EXPECT_EQ(missing->x, 10);
  EXPECT_EQ(missing->h, 600);
  {
    TStreamRef out = OpenWriteStream(WindowShapesPath());
    ASSERT_TRUE(out);
    // The heading has to be the first line, ahead of the records.
    out->WriteLine("windows shapes");
    auto colors = TWindowShape::Make("ColorsWindow", 0, 0, 0, 0);
    // Set after Make, so the values saved do not depend on what Make found while this file was
    // still being written.
    colors->Set(-5, 7, 131, 601);
    EXPECT_TRUE(colors->Save(*out));
    auto tools = TWindowShape::Make("ToolsWindow", 0, 0, 0, 0);
    tools->Set(100, 200, 90, 400);
    EXPECT_TRUE(tools->Save(*out));
    // Closed before the file is read back, so that the records written have reached it.
    EXPECT_TRUE(out->Close());
  }
  // All four defaults differ from the saved numbers, so a match can only come from the file.
  auto colors = TWindowShape::Make("ColorsWindow", 10, 60, 130, 600);
  EXPECT_EQ(colors->x, -5);
  EXPECT_EQ(colors->y, 7);
  EXPECT_EQ(colors->w, 131);
  EXPECT_EQ(colors->h, 601);
  // The second record is found as well, so the search goes on past a record with another name.
  auto tools = TWindowShape::Make("ToolsWindow", 0, 0, 10, 10);
  EXPECT_EQ(tools->x, 100);
  // The file exists but has no record of this name, so the arguments stay.
  auto presets = TWindowShape::Make("PresetsWindow", 3, 4, 160, 200);
  EXPECT_EQ(presets->x, 3);
  EXPECT_EQ(presets->w, 160);
  GameCustom = saved;
  DeleteFolder(pattern, true);
}

// A place saved at 100 % by the right edge of a 3840-wide screen lies off the
// same screen at 200 %: it comes back onto the screen. The shell's defaults
// are its own business and stay.
TEST_F(WindowShapes, SavedShapesOffEveryScreenComeBackOntoTheNearest) {
  const std::vector<TScreenRect> screens = ScreenAreas();
  ASSERT_FALSE(screens.empty());
  const TScreenRect& screen = screens[0];
  // A record is the name followed by x, y, width and height, one to a line. The height is twice
  // that of the screen, so that shrinking is tested along with moving.
  std::string file = "windows shapes\nToolsWindow\n" + std::to_string(screen.x + 3206) + "\n" +
                     std::to_string(screen.y + 40) + "\n250\n" + std::to_string(screen.h * 2) +
                     "\n";
  TMemoryStream stream(reinterpret_cast<const uint8_t*>(file.data()),
                       static_cast<int64_t>(file.size()));
  TWindowShape tools;
  tools.nameID = "ToolsWindow";
  tools.Load(stream);
  // Load sets this flag when it takes a record, and KeepOnScreen acts on it.
  ASSERT_TRUE(tools.saved);
  tools.KeepOnScreen();
  // The shape is pushed left just until its right edge meets the screen's: on a screen 1920 wide
  // at x 0, 3206 becomes 1920 - 250 = 1670.
  EXPECT_EQ(tools.x, screen.x + screen.w - 250);
  // Once the height is cut to that of the screen, the top edge is the only place where it fits.
  EXPECT_EQ(tools.y, screen.y);
  EXPECT_EQ(tools.w, 250);
  EXPECT_EQ(tools.h, screen.h);

  TWindowShape fallback;
  // Set alone does not mark the shape as saved, so KeepOnScreen leaves it where it is, even off
  // the screen.
  fallback.Set(screen.x + 3206, 40, 250, 300);
  fallback.KeepOnScreen();
  EXPECT_EQ(fallback.x, screen.x + 3206);
}

// Brought up onto the screen, a saved shape keeps clear of the main window's
// menu bar and toolbar, shrunk to the room below them.
TEST_F(WindowShapes, SavedShapesBroughtUpKeepClearOfTheBars) {
  const std::vector<TScreenRect> screens = ScreenAreas();
  ASSERT_FALSE(screens.empty());
  const TScreenRect& screen = screens[0];
  // The bars take the full width and the top 80 pixels of the screen.
  const TScreenRect bars{screen.x, screen.y, screen.w, 80};
  TWindowShape tools;
  // As tall as the screen and starting 200 pixels down, it hangs over the bottom edge by 200.
  tools.Set(screen.x + 40, screen.y + 200, 250, screen.h);
  // Set by hand because nothing was loaded; without it KeepOnScreen would change nothing.
  tools.saved = true;
  tools.KeepOnScreen(bars, 50);
  EXPECT_EQ(tools.x, screen.x + 40);
  EXPECT_EQ(tools.y, screen.y + 80);
  EXPECT_EQ(tools.w, 250);
  // On a screen 1080 high at y 0, the shape starts at 80 and is 1000 high, so it still ends at the
  // bottom edge. The x position and the width already fit and are kept.
  EXPECT_EQ(tools.h, screen.h - 80);
}

}  // namespace
