// The shapes the user left the tool windows in come back as they were,
// whatever the main window's maximise does meanwhile, and the program writes
// them back unchanged when nothing was moved. Each row builds the program
// in a test process of its own: the shapes are read once, as it is built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings/user_configuration.h"
#include "app/windows/main_window_layout.h"
#include "app_test_setup.h"
#include "platform/files.h"
#include "platform/gui_test_driver.h"
#include "platform/stream.h"
#include "widgets/base/interface_windows.h"
#include "widgets/base/window_shape.h"
#include "widgets/toolbar/colors_window.h"

// Found by the argument's namespace, the global one.
static void PrintTo(const TScreenRect& r, std::ostream* os) {
  *os << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}

namespace {

struct TSavedShape {
  const char* name;
  TScreenRect shape;
};

struct TSavedShapesCase {
  const char* name;
  std::vector<TSavedShape> shapes;
};

void PrintTo(const TSavedShapesCase& c, std::ostream* os) {
  *os << c.name;
}

TGadgetRef WindowNamed(const std::string& name) {
  if (name == "ColorsWindow") return ColorsWindow;
  if (name == "PresetsWindow") return PresetsWindow;
  if (name == "TreeViewWindow") return TreeViewWindow;
  return ToolsWindow;
}

std::vector<std::string> FileLines(const std::string& path) {
  std::vector<std::string> lines;
  TStreamRef stream = OpenReadStream(path);
  if (!stream) return lines;
  while (!stream->Eof()) lines.push_back(stream->ReadLine());
  stream->Close();
  return lines;
}

class SavedWindowShapes : public ::testing::TestWithParam<TSavedShapesCase> {
 protected:
  void SetUp() override {
    PrepareTestProgram();
    // The shapes are read once, when the program is built, and the tests
    // after this one would find the side windows where it put them.
    if (App || ::testing::UnitTest::GetInstance()->test_to_run_count() > 1)
      GTEST_SKIP() << "runs only in a test process of its own, as CTest runs it";
    // Every window in the file, in the order the program writes them.
    std::vector<TSavedShape> all = {{"ColorsWindow", {0, 20, 130, TGGcolors::hWithSwatches}},
                                    {"TreeViewWindow", {550, 40, 250, 300}},
                                    {"ToolsWindow", {550, 340, 250, 200}},
                                    {"PresetsWindow", {390, 40, 160, 200}}};
    for (const TSavedShape& row : GetParam().shapes)
      for (TSavedShape& shape : all)
        if (std::string(shape.name) == row.name) shape.shape = row.shape;
    ASSERT_TRUE(SaveFileAtomically(WindowShapesPath(), [&](TStream& s) {
      bool ok = s.WriteLine("windows shapes");
      for (const TSavedShape& saved : all) {
        ok = s.WriteLine(saved.name) && ok;
        for (int32_t v : {saved.shape.x, saved.shape.y, saved.shape.w, saved.shape.h})
          ok = s.WriteLine(std::to_string(v)) && ok;
      }
      return ok;
    }));
    written = FileLines(WindowShapesPath());
    saved = all;
    BuildTestApplication();
    // As a colour layer brings them.
    ColorsWindow->Show();
    PresetsWindow->Show();
    Pump();
  }

  static void Pump() {
    ProcessToolkitEvents();
    while (QueuedEventCount() > 0) DispatchEvent(PollEvent());
  }

  void ExpectSavedShapes(const char* when) {
    for (const TSavedShape& s : saved) {
      const TGadgetRef window = WindowNamed(s.name);
      EXPECT_EQ((TScreenRect{window->X(), window->Y(), window->Width(), window->Height()}), s.shape)
          << s.name << ", " << when;
    }
  }

  std::vector<TSavedShape> saved;
  std::vector<std::string> written;
};

TEST_P(SavedWindowShapes, ComeBackAndAreWrittenBackUnchanged) {
  // The main window as it is made, before a window manager's maximise lands.
  const TWindowPlace made = MainWindowPlace(DesktopWidth(), DesktopHeight());
  ExpectSavedShapes("made");
  SimulateWindowRestored(MainWindow.get());
  MainWindow->SetShape(made.x, made.y, made.w, made.h);
  Pump();
  const int32_t unmaximised = WindowClientArea(MainWindow.get()).h;
  // A slow window manager frames the side windows meanwhile.
  for (const TSavedShape& s : saved)
    EmitEvent(TEvent::Make(EVENT_WINDOW_MOVE, WindowNamed(s.name)));
  Pump();
  ExpectSavedShapes("before the maximise");
  MaximizeWindow(MainWindow.get());
  Pump();
  ASSERT_GT(WindowClientArea(MainWindow.get()).h, unmaximised);
  ExpectSavedShapes("maximised");

  ASSERT_EQ(SaveWindowsShapes(), 0);
  EXPECT_EQ(FileLines(WindowShapesPath()), written);
}

// The offscreen screen is 800 x 800; the main window is made 640 x 640
// (its client area, bars included), and maximised its client area is some
// 750 high.
INSTANTIATE_TEST_SUITE_P(
    Rows, SavedWindowShapes,
    ::testing::Values(TSavedShapesCase{"as_made", {}},
                      TSavedShapesCase{"elements_taller_than_the_unmaximised_client_area",
                                       {{"TreeViewWindow", {550, 40, 250, 700}}}},
                      TSavedShapesCase{"elements_taller_than_the_maximised_client_area",
                                       {{"TreeViewWindow", {550, 5, 250, 790}}}},
                      TSavedShapesCase{"tools_moved_and_elements_taller",
                                       {{"TreeViewWindow", {550, 40, 250, 700}},
                                        {"ToolsWindow", {300, 100, 250, 150}}}},
                      TSavedShapesCase{
                          "presets_and_tools_taller_colors_moved",
                          {{"PresetsWindow", {390, 20, 160, 760}},
                           {"ToolsWindow", {550, 30, 250, 740}},
                           {"ColorsWindow", {40, 10, 130, TGGcolors::hWithSwatches}}}}),
    [](const ::testing::TestParamInfo<TSavedShapesCase>& info) { return info.param.name; });

// A window the window system has yet to put where the program asked (a busy
// window manager framing it late has shown it elsewhere meanwhile) is saved
// as asked at quit: where it stands then is none the user chose.
class ShapesWhileAWindowIsPlaced : public SavedWindowShapes {};

TEST_P(ShapesWhileAWindowIsPlaced, AreSavedAsAsked) {
  TGadget* elements = TreeViewWindow.get();
  TScreenRect asked;
  // Standing as saved first, then shown again, and told elsewhere before it
  // stands on the screen.
  ASSERT_TRUE(ProcessToolkitEventsUntil([&] { return !WindowPlacementPending(elements, asked); }));
  elements->Hide();
  Pump();
  SimulateFrameWithheld(elements, true);
  elements->Show();
  SimulateWindowReportedAt(elements, 7, 9);
  Pump();
  ASSERT_NE(elements->X(), 550);
  ASSERT_TRUE(WindowPlacementPending(elements, asked));

  ASSERT_EQ(SaveWindowsShapes(), 0);
  EXPECT_EQ(FileLines(WindowShapesPath()), written);

  // Framed at last, it stands as saved.
  SimulateFrameWithheld(elements, false);
  ASSERT_TRUE(ProcessToolkitEventsUntil([&] { return !WindowPlacementPending(elements, asked); }));
  ExpectSavedShapes("framed");
}

INSTANTIATE_TEST_SUITE_P(Rows, ShapesWhileAWindowIsPlaced,
                         ::testing::Values(TSavedShapesCase{"as_made", {}}),
                         [](const ::testing::TestParamInfo<TSavedShapesCase>& info) {
                           return info.param.name;
                         });

// The Colors window is saved by its client area; brought back onto the
// screen from a shape that left it, its frame, title bar included, lies on
// the screen too once the window manager has framed it, and a quit saves it
// so.
class ColorsSavedOffTheScreen : public SavedWindowShapes {};

TEST_P(ColorsSavedOffTheScreen, ComeBackWithTheirFrameOnTheScreen) {
  TGadget* colors = ColorsWindow.get();
  TScreenRect asked;
  ASSERT_TRUE(ProcessToolkitEventsUntil([&] { return !WindowPlacementPending(colors, asked); }));
  const std::vector<TScreenRect> areas = ScreenAreas();
  ASSERT_FALSE(areas.empty());
  const TScreenRect& area = areas.front();
  const TScreenRect frame{colors->X(), colors->Y(), WindowOuterWidth(colors),
                          WindowOuterHeight(colors)};
  ASSERT_GT(frame.w, colors->Width());
  EXPECT_EQ(FitShapeOnScreens(frame, areas), frame);
  EXPECT_EQ(frame.x + frame.w, area.x + area.w);
  EXPECT_EQ(colors->Width(), 130);
  EXPECT_EQ(colors->Height(), TGGcolors::hWithSwatches);

  ASSERT_EQ(SaveWindowsShapes(), 0);
  const std::vector<std::string> lines = FileLines(WindowShapesPath());
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[1], "ColorsWindow");
  EXPECT_EQ(lines[2], std::to_string(frame.x));
  EXPECT_EQ(lines[3], std::to_string(frame.y));
}

// The offscreen screen is 800 x 800.
INSTANTIATE_TEST_SUITE_P(
    Rows, ColorsSavedOffTheScreen,
    ::testing::Values(TSavedShapesCase{
        "right_and_below", {{"ColorsWindow", {700, 30, 130, TGGcolors::hWithSwatches}}}}),
    [](const ::testing::TestParamInfo<TSavedShapesCase>& info) { return info.param.name; });

// The Colors window saved lower than the screen leaves room for it (as on a
// screen lower than the last one): pulled up onto the screen, it stays
// clear of the main window's menu bar and toolbar, reaches down to the
// screen's bottom edge, and scrolls what the screen has no room for.
class ColorsSavedTooLow : public SavedWindowShapes {};

TEST_P(ColorsSavedTooLow, StayClearOfTheMenuBarAndTheToolbar) {
  TGadget* colors = ColorsWindow.get();
  TScreenRect kept;
  ASSERT_TRUE(ProcessToolkitEventsUntil([&] {
    Pump();
    return !WindowPlacementPending(colors, kept);
  }));
  const std::vector<TScreenRect> areas = ScreenAreas();
  ASSERT_EQ(areas.size(), 1u);
  const TScreenRect& area = areas.front();
  const int32_t toolbarBottom = WindowClientArea(MainWindow.get()).y + ToolbarHeight;
  const TScreenRect frame{colors->X(), colors->Y(), WindowOuterWidth(colors),
                          WindowOuterHeight(colors)};
  EXPECT_EQ(frame.y, toolbarBottom);
  EXPECT_EQ(frame.y + frame.h, area.y + area.h);
  EXPECT_EQ(FitShapeOnScreens(frame, areas), frame);
  // Its content keeps its layout.
  EXPECT_EQ(colors->Width(), 130);
  EXPECT_EQ(colors->Height(), TGGcolors::hWithSwatches);
  EXPECT_LT(frame.h, TGGcolors::hWithSwatches);
}

// The offscreen screen is 800 x 800.
INSTANTIATE_TEST_SUITE_P(
    Rows, ColorsSavedTooLow,
    ::testing::Values(TSavedShapesCase{
        "below", {{"ColorsWindow", {40, 300, 130, TGGcolors::hWithSwatches}}}}),
    [](const ::testing::TestParamInfo<TSavedShapesCase>& info) { return info.param.name; });

}  // namespace
